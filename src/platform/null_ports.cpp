// The do-nothing ports. The null system has no lobby and no screen to speak of; ending the program
// through it ends the process, as the real one does.
#include <cstdlib>

#include "platform/ports.h"

namespace zandorel {
namespace {

// State is always Closed and no data ever arrives, so polling for a connection never sees one come
// up.
struct Socket final : SocketPort {
  void SetRemoteHost(const std::string&) override {}
  void SetRemotePort(int) override {}
  std::string RemoteHost() const override { return {}; }
  int RemotePort() const override { return 0; }
  void Connect() override {}
  void Close() override {}
  int State() const override { return sock::Closed; }
  void Send(std::span<const std::uint8_t>) override {}
  std::vector<std::uint8_t> GetData() override { return {}; }
};

// No window is ever found, so Post answers false and Send answers nothing.
struct Windows final : WindowMessagePort {
  bool Exists(const std::string&) override { return false; }
  bool Post(const std::string&, std::uint32_t, std::int32_t, std::int32_t) override { return false; }
  std::optional<std::int32_t> Send(const std::string&, std::uint32_t, std::int32_t, std::int32_t) override {
    return std::nullopt;
  }
};

struct Dialogs final : DialogPort {
  void MessageBox(const std::string&, const std::string&) override {}
};

// The waits return at once, and WaitUntil never calls done.
struct Wait final : WaitPort {
  void WaitWithEvents(int) override {}
  void WaitUntil(const std::function<bool()>&) override {}
  void Sleep(int) override {}
};

struct Browser final : BrowserPort {
  void Navigate(int, const std::string&) override {}
};

// Open fails, so InitSound clears VoiceOn, and every other call reports failure too.
struct Sound final : SoundPort {
  bool Open() override { return false; }
  bool Play(const std::string&, bool) override { return false; }
  bool Stop() override { return false; }
  bool SetVolume(int) override { return false; }
};

struct Shell final : ShellPort {
  void Open(const std::string&) override {}
};

// EndProgram leaves through std::exit, which runs static destructors and atexit handlers. The
// screen reads as 1024 by 768 and the program folder as the current directory.
struct System final : SystemPort {
  [[noreturn]] void EndProgram() override { std::exit(0); }
  std::string CommandLine() override { return {}; }
  std::string ProgramFolder() override { return "."; }
  bool OtherInstanceRunning() override { return false; }
  int ScreenWidthPixels() override { return 1024; }
  int ScreenHeightPixels() override { return 768; }
  double SecondsSinceMidnight() override { return 0; }
  OsVersion Version() override { return {}; }
  std::string SiteHost() override { return {}; }
};

}  // namespace

// Each accessor returns one function-local static, built on its first call. Every Ports left at
// its defaults therefore shares these same objects.
SocketPort& NullSocket() {
  static Socket port;
  return port;
}
WindowMessagePort& NullWindows() {
  static Windows port;
  return port;
}
DialogPort& NullDialogs() {
  static Dialogs port;
  return port;
}
WaitPort& NullWait() {
  static Wait port;
  return port;
}
BrowserPort& NullBrowser() {
  static Browser port;
  return port;
}
SoundPort& NullSound() {
  static Sound port;
  return port;
}
ShellPort& NullShell() {
  static Shell port;
  return port;
}
SystemPort& NullSystem() {
  static System port;
  return port;
}

}  // namespace zandorel
