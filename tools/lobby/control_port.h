// The lobby's control socket for scripts and tests: one command a line, one JSON line in answer.
//   post N   post message N to the client's window     {"ok":true} / {"ok":false,"error":...}
//   start    start the client                          {"ok":true,"pid":N} / {"ok":false,"error":...}
//   log      every log entry so far                    {"entries":[{"time","direction","kind","number","name","line"}]}
//   state    the window and the client                 {"minimized","visible","clientRunning","clientPid"}
#pragma once
#include <QLocalServer>
#include <QObject>
#include <QWidget>
#include <string>

#include "lobby.h"

namespace zandorel {

class ControlPort : public QObject {
  Q_OBJECT
 public:
  ControlPort(Lobby& lobby, QWidget& window, QObject* parent = nullptr);
  ~ControlPort() override;
  bool Listen(const std::string& path, std::string* error);
  // The answer to one command line, without its line end.
  std::string Answer(const std::string& command);

 private:
  void OnConnection();
  Lobby& lobby_;
  QWidget& window_;
  QLocalServer server_;
  std::string path_;
};

}  // namespace zandorel
