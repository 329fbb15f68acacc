// Window messages between programs on Linux: each window that takes messages listens on a
// Unix-domain socket named by its title in the window folder. A message is a frame of four
// little-endian 32-bit numbers (kind, message, wParam, lParam); a send is answered with one.
#pragma once
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ports.h"

namespace zandorel {

inline constexpr std::uint32_t kFramePost = 1;
inline constexpr std::uint32_t kFrameSend = 2;

// The folder of window sockets, created 0700 when missing; empty when it cannot be used safely.
std::string WindowFolder();

// Finding, posting to and sending to other programs' windows. Every call looks the window up anew.
class UnixWindowMessages : public WindowMessagePort {
 public:
  bool Exists(const std::string& title) override;
  bool Post(const std::string& title, std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
  std::optional<std::int32_t> Send(const std::string& title, std::uint32_t msg, std::int32_t wParam,
                                   std::int32_t lParam) override;
  // Called with every message sent or posted, for the lobby's log.
  std::function<void(const std::string& title, bool send, std::uint32_t msg)> onOutgoing;

 private:
  int Connect(const std::string& title);
};

// A window of this program that takes messages under its title.
class WindowListener : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<std::int32_t(bool send, std::uint32_t msg, std::int32_t wParam, std::int32_t lParam)>;
  WindowListener(std::string title, Handler handler, QObject* parent = nullptr);
  ~WindowListener() override;
  bool Listen();
  void Stop();
  std::string Path() const { return path_; }

 private:
  void OnConnection();
  void ReadFrames(QLocalSocket* s);
  std::string title_;
  Handler handler_;
  QLocalServer server_;
  std::string path_;
  std::set<QLocalSocket*> reading_;  // connections whose frames are being handled
};

}  // namespace zandorel
