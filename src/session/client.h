// The whole client without its front end: the table state, the model of every window, the ports
// it reaches the world through, and the handlers that later modules plug in.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/ports.h"
#include "session/rules_state.h"
#include "session/table_state.h"
#include "ui/forms.h"
#include "ui/input.h"

namespace zandorel {

// What the resize handler last saw of the table window.
struct WindowShape {
  bool visible = false;
  bool minimized = false;
  double width = 0, height = 0;
  bool operator==(const WindowShape&) const = default;
};

struct Client {
  explicit Client(const Ports& ports);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Ports ports;
  TableState st;
  Forms forms;
  InputRouter input;
  RulesState rules;

  // Handlers of incoming message types that the dispatcher hands whole packets to.
  std::array<std::function<void(const Packet&)>, 256> packetHandlers{};
  // Pump tasks other than the transport's own (blink, countdowns, bubble), by slot.
  std::array<std::function<void()>, kPumpSlots> pumpTasks{};
  // Timer ticks by timer control name ("TimerBong", "TimerKeepAlive", ...).
  std::map<std::string, std::function<void()>> timers;
  // Proxy route: the step run after every batch of bytes while the link is not ready, and the start
  // of a connection through the proxy.
  std::function<void()> proxyStep;
  std::function<void()> startProxy;
  // Start of a reconnect after the link dropped in a round.
  std::function<void()> startReconnect;
  // Sound start-up, run once by the load handler.
  std::vector<std::function<void()>> soundStartup;
  std::vector<std::function<void()>> soundShutdown;
  // Further steps of the table-display reset, one per module that shows per-round things.
  std::vector<std::function<void()>> roundDisplayResets;
  // The table window's resize handler and the window procedure's fallback, set by the lobby link.
  std::function<std::int32_t(std::uint32_t, std::int32_t, std::int32_t)> windowProc;
  bool windowProcInstalled = false;
  WindowShape lastShape;
};

// Runs a timer's tick handler; unknown timers do nothing.
void FireTimer(Client& c, const std::string& name);

}  // namespace zandorel
