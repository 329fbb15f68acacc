// The lobby stand-in's working part: its window-message socket, the client process it starts, the
// messages it posts to the client's window, and the log of all of it. The window and the control
// port both drive it.
#pragma once
#include <QObject>
#include <QProcess>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lobby_log.h"
#include "lobby_options.h"
#include "qt/window_messages.h"

namespace zandorel {

// What the window's form holds; read afresh at every start.
struct LaunchForm {
  std::string server;  // HOST:PORT
  std::string account;
  int route = kRouteDirect;
  std::string location;
};

// Credentials read at start-up; never logged or shown.
struct LobbyCredentials {
  std::string secret;                 // issues tickets when no ticket is given
  std::optional<std::string> ticket;  // used as it stands
  std::string proxyPassword;
};

class Lobby : public QObject {
  Q_OBJECT
 public:
  Lobby(const LobbyOptions& options, LobbyCredentials credentials, std::string clientProgram,
        QObject* parent = nullptr);
  ~Lobby() override;

  // Takes the lobby's window title; false with the reason when the client could not reach it.
  bool Listen(std::string* error);

  LaunchForm& Form() { return form_; }
  const LobbyOptions& Options() const { return options_; }
  const std::string& ClientProgram() const { return clientProgram_; }
  LobbyLog& Log() { return log_; }

  struct StartResult {
    bool ok = false;
    std::string error;
    qint64 pid = 0;
  };
  // Issues a ticket and starts the client with the form's values; one client at a time.
  StartResult StartClient();
  bool ClientRunning() const { return process_.state() != QProcess::NotRunning; }
  qint64 ClientPid() const { return process_.processId(); }

  // Posts a message to the client's window, looked up afresh; false (and a note) when it is not there.
  bool PostToClient(std::uint32_t message);

  // Seconds since the epoch; replaceable so that tickets can be checked at a fixed time.
  std::function<std::int64_t()> now;

 signals:
  void restoreRequested();
  void minimizeRequested();
  void clientStateChanged();

 private:
  std::int32_t OnMessage(bool send, std::uint32_t message, std::int32_t wParam);
  void OnClientFinished(int exitCode, QProcess::ExitStatus status);

  LobbyOptions options_;
  LobbyCredentials credentials_;
  std::string clientProgram_;
  LaunchForm form_;
  LobbyLog log_;
  UnixWindowMessages messages_;
  std::unique_ptr<WindowListener> listener_;
  QProcess process_;
};

}  // namespace zandorel
