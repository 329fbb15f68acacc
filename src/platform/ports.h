// How the core reaches the world. The Qt front end implements these; tests use fakes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zandorel {

// Socket states as the table reads them.
namespace sock {
inline constexpr int Closed = 0;
inline constexpr int Open = 1;
inline constexpr int Connecting = 6;
inline constexpr int Connected = 7;
inline constexpr int Closing = 8;
inline constexpr int Error = 9;
}  // namespace sock

class SocketPort {
 public:
  virtual ~SocketPort() = default;
  virtual void SetRemoteHost(const std::string& host) = 0;
  virtual void SetRemotePort(int port) = 0;
  virtual std::string RemoteHost() const = 0;
  virtual int RemotePort() const = 0;
  virtual void Connect() = 0;
  virtual void Close() = 0;
  virtual int State() const = 0;
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;
  // Everything that has arrived and not been taken yet.
  virtual std::vector<std::uint8_t> GetData() = 0;
};

// Window messages to and from other programs; windows are found by title on every use.
namespace wm {
inline constexpr std::uint32_t SysCommand = 0x112;
inline constexpr std::uint32_t ScRestore = 0xF120;
inline constexpr std::uint32_t ScMinimize = 0xF020;
inline constexpr std::uint32_t ScMove = 0xF012;
}  // namespace wm

class WindowMessagePort {
 public:
  virtual ~WindowMessagePort() = default;
  virtual bool Exists(const std::string& title) = 0;
  // Posts a message; false when no such window.
  virtual bool Post(const std::string& title, std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) = 0;
  // Sends a message and waits for the receiver to handle it; nothing when no such window.
  virtual std::optional<std::int32_t> Send(const std::string& title, std::uint32_t msg, std::int32_t wParam,
                                           std::int32_t lParam) = 0;
};

class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // A modal message box with one OK button.
  virtual void MessageBox(const std::string& text, const std::string& title) = 0;
};

class WaitPort {
 public:
  virtual ~WaitPort() = default;
  // Lets time pass while window, timer and socket events keep being handled.
  virtual void WaitWithEvents(int milliseconds) = 0;
  // Handles events until done() holds.
  virtual void WaitUntil(const std::function<bool()>& done) = 0;
  // Lets time pass without handling any event.
  virtual void Sleep(int milliseconds) = 0;
};

class BrowserPort {
 public:
  virtual ~BrowserPort() = default;
  // panel 1 or 2; the address is always an http or https one (the core sends no other).
  virtual void Navigate(int panel, const std::string& url) = 0;
};

// The sound device: one sound at a time; starting a sound stops the one before it.
class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Opens the default device; false when there is none.
  virtual bool Open() = 0;
  // Plays a WAV file once, or over and over until stopped; false when the file cannot be played.
  virtual bool Play(const std::string& path, bool loop) = 0;
  // Stops the sound and rewinds it; false when the device failed.
  virtual bool Stop() = 0;
  // Attenuation of the sound playing, in hundredths of a decibel: 0 full volume, -3000 30 dB down.
  virtual bool SetVolume(int hundredthsOfDecibel) = 0;
};

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  virtual void Open(const std::string& target) = 0;
};

struct OsVersion {
  int platformId = 0;
  int major = 0;
  int minor = 0;
};

class SystemPort {
 public:
  virtual ~SystemPort() = default;
  // Ends the process at once. Never returns.
  [[noreturn]] virtual void EndProgram() = 0;
  virtual std::string CommandLine() = 0;
  virtual std::string ProgramFolder() = 0;
  virtual bool OtherInstanceRunning() = 0;
  virtual int ScreenWidthPixels() = 0;
  virtual int ScreenHeightPixels() = 0;
  virtual double SecondsSinceMidnight() = 0;
  virtual OsVersion Version() = 0;
  // The operator's web site, for example "http://games.example".
  virtual std::string SiteHost() = 0;
};

// Ports that do nothing: no socket peer, no lobby window, no device. Every port of a client starts
// as one of these, so a client is never left holding a null port.
SocketPort& NullSocket();
WindowMessagePort& NullWindows();
DialogPort& NullDialogs();
WaitPort& NullWait();
BrowserPort& NullBrowser();
SoundPort& NullSound();
ShellPort& NullShell();
SystemPort& NullSystem();

struct Ports {
  SocketPort* socket = &NullSocket();
  WindowMessagePort* windows = &NullWindows();
  DialogPort* dialogs = &NullDialogs();
  WaitPort* wait = &NullWait();
  BrowserPort* browser = &NullBrowser();
  SoundPort* sound = &NullSound();
  ShellPort* shell = &NullShell();
  SystemPort* system = &NullSystem();
};

}  // namespace zandorel
