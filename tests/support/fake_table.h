// A client core wired to fake ports, on virtual time: tests drive it millisecond by millisecond and
// look at what it sent, posted, showed and navigated.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/assemble.h"
#include "app/load_handler.h"
#include "link/lobby_link.h"
#include "session/client.h"
#include "session/pump_clock.h"
#include "session/transport.h"

namespace zandorel::testing {

// What the fake system throws to end the program; tests catch it where the scenario stops.
struct ProgramEnded {};

struct FakeSocket : SocketPort {
  std::string host;
  int port = 0;
  int state = sock::Closed;
  int connects = 0;
  int closes = 0;
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<std::uint8_t> inbox;
  // Events on the socket, recorded with the time they happened, so tests can check the order of
  // a send against a close.
  std::vector<std::string> events;
  bool connectSucceeds = true;

  void SetRemoteHost(const std::string& h) override { host = h; }
  void SetRemotePort(int p) override { port = p; }
  std::string RemoteHost() const override { return host; }
  int RemotePort() const override { return port; }
  void Connect() override {
    ++connects;
    state = sock::Connecting;
    events.push_back("connect");
  }
  void Close() override {
    ++closes;
    state = sock::Closed;
    events.push_back("close");
  }
  int State() const override { return state; }
  void Send(std::span<const std::uint8_t> bytes) override {
    sent.emplace_back(bytes.begin(), bytes.end());
    events.push_back("send " + std::to_string(bytes.size() > 3 ? bytes[3] : -1));
  }
  std::vector<std::uint8_t> GetData() override {
    std::vector<std::uint8_t> out;
    out.swap(inbox);
    return out;
  }
};

struct FakeWindows : WindowMessagePort {
  bool lobbyExists = true;
  struct Message {
    std::string title;
    bool send;
    std::uint32_t msg;
    std::int32_t wParam;
  };
  std::vector<Message> log;
  bool Exists(const std::string& title) override { return title == kLobbyTitle && lobbyExists; }
  bool Post(const std::string& title, std::uint32_t m, std::int32_t w, std::int32_t) override {
    if (!Exists(title)) return false;
    log.push_back({title, false, m, w});
    return true;
  }
  std::optional<std::int32_t> Send(const std::string& title, std::uint32_t m, std::int32_t w, std::int32_t) override {
    if (!Exists(title)) return std::nullopt;
    log.push_back({title, true, m, w});
    return 0;
  }
  std::vector<std::uint32_t> Posts() const {
    std::vector<std::uint32_t> out;
    for (const auto& m : log)
      if (!m.send) out.push_back(m.msg);
    return out;
  }
  int Restores() const {
    int n = 0;
    for (const auto& m : log) n += m.send && m.msg == wm::SysCommand && std::uint32_t(m.wParam) == wm::ScRestore;
    return n;
  }
};

struct FakeDialogs : DialogPort {
  std::vector<std::pair<std::string, std::string>> shown;  // text, title
  void MessageBox(const std::string& text, const std::string& title) override { shown.emplace_back(text, title); }
};

struct FakeBrowser : BrowserPort {
  std::vector<std::pair<int, std::string>> navigations;
  void Navigate(int panel, const std::string& url) override { navigations.emplace_back(panel, url); }
};

// A sound device that works unless told otherwise, and remembers what it was asked.
struct FakeSound : SoundPort {
  bool opens = true;
  bool fails = false;  // Stop and SetVolume report a device failure
  std::set<std::string> missing;  // files that cannot be played
  struct Play {
    std::string path;
    bool loop;
  };
  std::vector<Play> plays;
  std::vector<int> volumes;
  int stops = 0;
  bool Open() override { return opens; }
  bool Play(const std::string& path, bool loop) override {
    if (missing.count(path)) return false;
    plays.push_back({path, loop});
    return true;
  }
  bool Stop() override {
    ++stops;
    return !fails;
  }
  bool SetVolume(int v) override {
    volumes.push_back(v);
    return !fails;
  }
  // The file names played, without their folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& p : plays) out.push_back(p.path.substr(p.path.rfind('/') + 1));
    return out;
  }
};

struct FakeShell : ShellPort {
  std::vector<std::string> opened;
  void Open(const std::string& target) override { opened.push_back(target); }
};

struct FakeSystem : SystemPort {
  std::string commandLine;
  bool otherInstance = false;
  int screenW = 1280, screenH = 1024;
  OsVersion version{2, 6, 1};
  int ends = 0;
  double seconds = 0;  // time of day
  [[noreturn]] void EndProgram() override {
    ++ends;
    throw ProgramEnded{};
  }
  std::string CommandLine() override { return commandLine; }
  std::string ProgramFolder() override { return "/opt/zandorel/bin"; }
  bool OtherInstanceRunning() override { return otherInstance; }
  int ScreenWidthPixels() override { return screenW; }
  int ScreenHeightPixels() override { return screenH; }
  double SecondsSinceMidnight() override { return seconds; }
  OsVersion Version() override { return version; }
  std::string site = "http://site.test";
  std::string SiteHost() override { return site; }
};

class FakeTable;

struct FakeWait : WaitPort {
  FakeTable* table = nullptr;
  void WaitWithEvents(int ms) override;
  void WaitUntil(const std::function<bool()>& done) override;
  void Sleep(int ms) override;
};

// How the fake runs the model's pump timer `TimerBong`: as the front end does, a one-shot timer set
// by the pump clock after every event and stopped while no tick would find work; or as a plain timer
// that goes off every interval, which is what the pump clock must be indistinguishable from.
enum class PumpMode { Sleeps, EveryTick };

// The table under test. Advance() lets virtual time pass: scheduled events happen and enabled
// timers of the model fire at their intervals.
class FakeTable {
 public:
  FakeSocket socket;
  FakeWindows windows;
  FakeDialogs dialogs;
  FakeWait wait;
  FakeBrowser browser;
  FakeShell shell;
  FakeSound sound;
  FakeSystem system;
  Client c;
  std::int64_t now = 0;
  // How long a connect takes to complete, or nothing when it never does.
  std::optional<int> connectDelayMs = 0;
  PumpMode pumpMode = PumpMode::Sleeps;
  PumpClock pump{c};
  // When the pump timer goes off next (nothing while it sleeps), and how often it has gone off.
  std::optional<std::int64_t> pumpWake;
  std::int64_t pumpWakeups = 0;

  FakeTable() : c(MakePorts()) {
    wait.table = this;
    AssembleClient(c);
    c.forms.ForEach([this](Form& f) {
      f.ForEachControl([this](const std::string& name, int, Control& ctl) {
        if (ctl.kind == ControlKind::Timer) timers_.push_back({name, &ctl, 0});
      });
    });
  }

  static std::string LaunchLine(const std::string& account = "alice", const std::string& ticket = "t1",
                                int route = 0) {
    return account + "$" + ticket + "$127.0.0.1$4000$东区一号桌$" + std::to_string(route) + "$$0$$$";
  }

  // What a run changes: the client's state and model, the fakes and the virtual clock. A table saved
  // once and restored before each run starts every run from the same point without being built
  // again (the fuzz targets). The handlers the modules plugged in are not part of it: they are set
  // once, by the assembly, and point at this table's client.
  struct Saved {
    TableState st;
    Forms forms;
    RulesState rules;
    std::vector<std::string> chatFilter;
    WindowShape lastShape;
    bool windowProcInstalled = false;
    FakeSocket socket;
    FakeWindows windows;
    FakeDialogs dialogs;
    FakeBrowser browser;
    FakeShell shell;
    FakeSound sound;
    FakeSystem system;
    std::int64_t now = 0;
    std::optional<int> connectDelayMs;
    std::vector<int> elapsed;
    std::multimap<std::int64_t, std::function<void()>> scheduled;
    std::int64_t connectStartedAt = 0;
    PumpClock::Position pump;
    std::optional<std::int64_t> pumpWake;
    std::int64_t pumpWakeups = 0;
    bool pumpPassed = true;
  };
  void SaveTo(Saved& s) { Pair(s, [](auto& saved, auto& live) { saved = live; }); }
  void RestoreFrom(Saved& s) { Pair(s, [](auto& saved, auto& live) { live = saved; }); }

  // A screen under 1024 × 768: the table is laid out at the reduced scale.
  void UseSmallScreen() {
    system.screenW = 800;
    system.screenH = 600;
  }

  // Runs the load handler; false when the program ended during start-up.
  bool Start(const std::string& commandLine = LaunchLine()) {
    system.commandLine = commandLine;
    try {
      OnMainFormLoad(c);
    } catch (const ProgramEnded&) {
      return false;
    }
    AfterEvent();
    return true;
  }

  void At(std::int64_t when, std::function<void()> fn) { scheduled_.emplace(when, std::move(fn)); }

  // One millisecond of virtual time.
  void Step() {
    ++now;
    pumpPassed_ = false;
    bool happened = false;
    BeforeEvent();
    if (socket.state == sock::Connecting && connectDelayMs && now >= connectStartedAt_ + *connectDelayMs)
      socket.state = socket.connectSucceeds ? sock::Connected : sock::Error;
    if (socket.state != sock::Connecting) connectStartedAt_ = now;
    // The real socket reports a change of state (the test's own changes included) as an event.
    if (socket.state != socketSeen_) AfterEvent();
    while (!scheduled_.empty() && scheduled_.begin()->first <= now) {
      auto fn = std::move(scheduled_.begin()->second);
      scheduled_.erase(scheduled_.begin());
      BeforeEvent();
      fn();
      happened = true;
      AfterEvent();
    }
    for (auto& t : timers_) {
      // The pump's slot comes first: the other timers of this millisecond go off after its tick.
      const bool pump = t.ctl == &c.forms.main.TimerBong;
      if (IsSleepingPump(*t.ctl)) {
        SleepingPump(*t.ctl);
        pumpPassed_ = true;
        continue;
      }
      if (!t.ctl->enabled || t.ctl->interval <= 0) {
        t.elapsed = 0;
        continue;
      }
      if (++t.elapsed >= t.ctl->interval) {
        t.elapsed = 0;
        if (pump) ++pumpWakeups;
        BeforeEvent();
        FireTimer(c, t.name);
        happened = true;
        AfterEvent();
      }
    }
    pumpPassed_ = true;
    CheckTableWindowState(c);
    if (happened) AfterEvent();
    // Whatever a test does next comes after this millisecond's tick.
    BeforeEvent();
  }
  // What the front end does before and after every event it hands to the core: the pump clock counts
  // the ticks that fell before it, then sets the pump timer or stops it.
  void BeforeEvent() {
    if (pumpMode == PumpMode::Sleeps) pump.Catch(pumpPassed_ ? now + 1 : now);
  }
  void AfterEvent() {
    socketSeen_ = socket.state;
    if (pumpMode == PumpMode::Sleeps) pumpWake = pump.Next();
  }
  // Waits inside handlers let time pass too, so this runs until the clock reaches the end.
  void Advance(int ms) {
    AfterEvent();  // whatever the test changed since is an event
    std::int64_t end = now + ms;
    while (now < end) {
      Step();
      if (skipQuietSteps) SkipQuietSteps(end);
    }
  }
  // Whether Advance lets the quiet milliseconds pass at once (the same as stepping through them).
  bool skipQuietSteps = true;
  // Advances and reports whether the program ended meanwhile.
  bool AdvanceUntilEnd(int ms) {
    try {
      Advance(ms);
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  // A message from the lobby to the table window; its result.
  std::int32_t Message(std::uint32_t m) {
    BeforeEvent();
    std::int32_t r = c.windowProc(m, 0, 0);
    AfterEvent();
    return r;
  }
  // A person's input, as the view would report it.
  void Input(const std::string& form, const std::string& control, int index, InputKind kind, int key = 0) {
    InputEvent e;
    e.form = form;
    e.control = control;
    e.index = index;
    e.kind = kind;
    e.keyCode = key;
    BeforeEvent();
    c.input.Dispatch(e);
    CheckTableWindowState(c);
    AfterEvent();
  }
  // A character typed into a text box (13 for Enter), as the view reports it.
  void KeyPress(const std::string& form, const std::string& control, int charCode) {
    InputEvent e;
    e.form = form;
    e.control = control;
    e.kind = InputKind::KeyPress;
    e.charCode = charCode;
    c.input.Dispatch(e);
  }

  // Bytes from the server, as one data event.
  void Deliver(const std::vector<std::uint8_t>& bytes) {
    socket.inbox.insert(socket.inbox.end(), bytes.begin(), bytes.end());
    BeforeEvent();
    OnSocketData(c);
    AfterEvent();
  }
  void Deliver(const Packet& p) { Deliver(std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.end())); }

  std::vector<Packet> SentPackets() const {
    std::vector<Packet> out;
    for (const auto& s : socket.sent) {
      Packet p;
      for (std::size_t i = 0; i < kPacketSize && i < s.size(); ++i) p.bytes[i] = s[i];
      out.push_back(p);
    }
    return out;
  }

 private:
  // The pump timer as the front end runs it: on and off with the model's switch (a timer switched on
  // during a millisecond counts that millisecond, as the plain timer does), going off when set.
  void SleepingPump(const Control& timer) {
    if (!timer.enabled || timer.interval <= 0) {
      pump.Stop();
      pumpWake.reset();
      return;
    }
    if (PumpNeedsSetting(timer)) {
      pump.Start(now - 1, timer.interval);
      pumpWake = pump.Next();
    }
    if (pumpWake && *pumpWake <= now) {
      ++pumpWakeups;
      pump.Tick();
      pumpPassed_ = true;
      AfterEvent();
    }
  }
  // Whether the timer is the pump's and the pump sleeps: its clock, not its slot, counts its ticks.
  bool IsSleepingPump(const Control& timer) const {
    return pumpMode == PumpMode::Sleeps && &timer == &c.forms.main.TimerBong;
  }
  // Whether the sleeping pump must be started, or set again, for the timer's period.
  bool PumpNeedsSetting(const Control& timer) const {
    return !pump.Running() || pump.Period() != timer.interval;
  }
  Ports MakePorts() {
    Ports p;
    p.socket = &socket;
    p.windows = &windows;
    p.dialogs = &dialogs;
    p.wait = &wait;
    p.browser = &browser;
    p.shell = &shell;
    p.sound = &sound;
    p.system = &system;
    return p;
  }
  // Lets pass at once, up to `end`, the milliseconds in which a step would do nothing but count the
  // timers on: no timer falls due, nothing scheduled, no connect completes, and the table window has
  // the shape the last step left it in (so that the resize check has nothing to see). A sleeping
  // pump's ticks count as timers only up to the one it wakes for; the ticks it sleeps through are
  // counted by its clock, as each step's end would have counted them.
  void SkipQuietSteps(std::int64_t end) {
    const MainForm& m = c.forms.main;
    if (!(WindowShape{m.visible, m.minimized, m.width, m.height} == c.lastShape)) return;
    std::int64_t quiet = end - now;
    if (!scheduled_.empty()) quiet = std::min(quiet, scheduled_.begin()->first - now - 1);
    if (socket.state == sock::Connecting && connectDelayMs)
      quiet = std::min<std::int64_t>(quiet, connectStartedAt_ + *connectDelayMs - now - 1);
    const Control& pumpTimer = c.forms.main.TimerBong;
    if (IsSleepingPump(pumpTimer) && pumpTimer.enabled && pumpTimer.interval > 0) {
      // A pump the next step would start or set again is not skipped past.
      if (PumpNeedsSetting(pumpTimer)) return;
      if (pumpWake) quiet = std::min<std::int64_t>(quiet, *pumpWake - now - 1);
    }
    for (const auto& t : timers_)
      if (t.ctl->enabled && t.ctl->interval > 0 && !IsSleepingPump(*t.ctl))
        quiet = std::min<std::int64_t>(quiet, t.ctl->interval - t.elapsed - 1);
    if (quiet <= 0) return;
    now += quiet;
    if (socket.state != sock::Connecting) connectStartedAt_ = now;
    // The sleeping pump's timer keeps no count of its own (its clock does), as in a step.
    for (auto& t : timers_) {
      if (IsSleepingPump(*t.ctl)) continue;
      t.elapsed = t.ctl->enabled && t.ctl->interval > 0 ? t.elapsed + int(quiet) : 0;
    }
    // What the end of each step skipped would have done.
    BeforeEvent();
  }
  // Each part of a saved point with the part of this table it stands for.
  template <class F>
  void Pair(Saved& s, F f) {
    f(s.st, c.st);
    f(s.forms, c.forms);
    f(s.rules, c.rules);
    f(s.chatFilter, c.chatFilter);
    f(s.lastShape, c.lastShape);
    f(s.windowProcInstalled, c.windowProcInstalled);
    f(s.socket, socket);
    f(s.windows, windows);
    f(s.dialogs, dialogs);
    f(s.browser, browser);
    f(s.shell, shell);
    f(s.sound, sound);
    f(s.system, system);
    f(s.now, now);
    f(s.connectDelayMs, connectDelayMs);
    s.elapsed.resize(timers_.size());
    for (std::size_t i = 0; i < timers_.size(); ++i) f(s.elapsed[i], timers_[i].elapsed);
    f(s.scheduled, scheduled_);
    f(s.connectStartedAt, connectStartedAt_);
    PumpClock::Position at = pump.Where();
    f(s.pump, at);
    pump.PutBack(at);
    f(s.pumpWake, pumpWake);
    f(s.pumpWakeups, pumpWakeups);
    f(s.pumpPassed, pumpPassed_);
  }
  struct TimerSlot {
    std::string name;
    Control* ctl;
    int elapsed;
  };
  std::vector<TimerSlot> timers_;
  std::multimap<std::int64_t, std::function<void()>> scheduled_;
  std::int64_t connectStartedAt_ = 0;
  // Whether this millisecond's pump tick is behind us: an event after it is counted after it.
  bool pumpPassed_ = true;
  int socketSeen_ = sock::Closed;
};

inline void FakeWait::WaitWithEvents(int ms) { table->Advance(ms); }
inline void FakeWait::WaitUntil(const std::function<bool()>& done) {
  table->AfterEvent();
  // A wait that never ends is a fault of the scenario; ten virtual minutes stand for never.
  for (int i = 0; i < 600000 && !done(); ++i) table->Step();
  if (!done()) throw std::runtime_error("wait never ended");
}
inline void FakeWait::Sleep(int ms) { table->now += ms; }

inline Packet MakeEnterResult(std::uint8_t result, std::uint8_t turnSeconds = 15, const std::string& advert = "") {
  return wire::from_server::Encode(wire::from_server::EnterResult{turnSeconds, result, advert});
}

}  // namespace zandorel::testing
