// The ports of the core, implemented with Qt and POSIX for the real program.
#pragma once
#include <QObject>
#include <QTcpSocket>
#include <functional>
#include <string>

#include "platform/ports.h"
#include "automation/automation.h"

namespace zandorel {

class QtSocket : public QObject, public SocketPort {
  Q_OBJECT
 public:
  QtSocket();
  void SetRemoteHost(const std::string& host) override { host_ = host; }
  void SetRemotePort(int port) override { port_ = port; }
  std::string RemoteHost() const override { return host_; }
  int RemotePort() const override { return port_; }
  void Connect() override;
  void Close() override;
  int State() const override;
  void Send(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> GetData() override;

  std::function<void()> onData;
  std::function<void()> onClose;

 private:
  QTcpSocket socket_;
  std::string host_;
  int port_ = 0;
  bool failed_ = false;
};

class QtDialogs : public DialogPort {
 public:
  explicit QtDialogs(AutomationLog& log, bool automated) : log_(log), automated_(automated) {}
  void MessageBox(const std::string& text, const std::string& title) override;
  std::function<void()> beforeShow;  // lets the view catch up before a modal box

 private:
  AutomationLog& log_;
  bool automated_;
};

class QtWait : public WaitPort {
 public:
  void WaitWithEvents(int milliseconds) override;
  void WaitUntil(const std::function<bool()>& done) override;
  void Sleep(int milliseconds) override;
};

class QtBrowser : public BrowserPort {
 public:
  explicit QtBrowser(AutomationLog& log) : log_(log) {}
  void Navigate(int panel, const std::string& url) override;
  std::function<void(int panel, const std::string& url)> onNavigate;

 private:
  AutomationLog& log_;
};

class QtShell : public ShellPort {
 public:
  QtShell(AutomationLog& log, bool automated) : log_(log), automated_(automated) {}
  void Open(const std::string& target) override;

 private:
  AutomationLog& log_;
  bool automated_;
};

class QtSystem : public SystemPort {
 public:
  QtSystem(std::string commandLine, std::string programFolder)
      : commandLine_(std::move(commandLine)), programFolder_(std::move(programFolder)) {}
  [[noreturn]] void EndProgram() override;
  std::string CommandLine() override { return commandLine_; }
  std::string ProgramFolder() override { return programFolder_; }
  bool OtherInstanceRunning() override;
  int ScreenWidthPixels() override;
  int ScreenHeightPixels() override;
  double SecondsSinceMidnight() override;
  OsVersion Version() override;
  std::string SiteHost() override;
  std::function<void()> beforeEnd;

 private:
  std::string commandLine_;
  std::string programFolder_;
  int lockFd_ = -1;
};

}  // namespace zandorel
