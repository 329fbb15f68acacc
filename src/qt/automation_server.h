// The automation port: one command a line on a Unix-domain socket, one line of JSON back.
#pragma once
#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>

namespace zandorel {

class AutomationServer : public QObject {
  Q_OBJECT
 public:
  explicit AutomationServer(std::function<std::string(const std::string&)> handle, QObject* parent = nullptr);
  bool Listen(const std::string& path);

 private:
  std::function<std::string(const std::string&)> handle_;
  QLocalServer server_;
};

}  // namespace zandorel
