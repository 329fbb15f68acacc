// The ports of the core, implemented with Qt and POSIX for the real program.
#pragma once
#include <QObject>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <memory>
#include <set>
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
  // After any change of state, once the call that caused it has returned.
  std::function<void()> onStateChanged;

 private:
  void StateChanged();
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
  // Runs before a wait that handles events.
  std::function<void()> beforeWait;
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

class SoundPlayer;

// The sound device on Qt Multimedia. The device itself runs on a thread of its own (SoundPlayer);
// every call here only posts to it and returns, so the table never waits on the device. Every play
// the core asks for is recorded in the automation log while it records, with the attenuation set
// after it.
class QtSound : public SoundPort {
 public:
  // The files of these folders are decoded ahead when the device opens.
  QtSound(AutomationLog& log, std::vector<std::string> preloadFolders);
  ~QtSound() override;
  bool Open() override;
  bool Play(const std::string& path, bool loop) override;
  bool Stop() override;
  bool SetVolume(int hundredthsOfDecibel) override;
  // The player on its thread, once the device is open (tests and benchmarks watch its signals).
  SoundPlayer* Player() { return player_; }

 private:
  AutomationLog& log_;
  std::vector<std::string> folders_;
  QThread thread_;
  SoundPlayer* player_ = nullptr;  // lives on thread_, deleted there
  std::set<std::string> playable_;  // files whose header was found good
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
