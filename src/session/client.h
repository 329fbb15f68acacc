// The whole client without its front end: the table state, the model of every window, the ports
// it reaches the world through, and the handlers that later modules plug in.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "session/rules_state.h"
#include "session/table_state.h"
#include "ui/forms.h"
#include "ui/input.h"
#include "wire/from_server.h"

namespace zandorel {

// What the resize handler last saw of the table window.
struct WindowShape {
  bool visible = false;
  bool minimized = false;
  double width = 0, height = 0;
  bool operator==(const WindowShape&) const = default;
};

// Handlers of the server's messages, one slot per message. The dispatcher decodes every packet once
// and calls the slot of its type with the decoded message; an empty slot ignores it.
struct ServerMessageHandlers {
  template <class M>
  using Slot = std::function<void(const M&)>;
  Slot<wire::from_server::EnterResult> enterResult;
  Slot<wire::from_server::ReconnectResult> reconnectResult;
  Slot<wire::from_server::SeatInfo> seatInfo;
  Slot<wire::from_server::PlayerReady> playerReady;
  Slot<wire::from_server::PlayerGone> playerGone;
  Slot<wire::from_server::PlayerLeft> playerLeft;
  Slot<wire::from_server::ForcedExit> forcedExit;
  // The deal itself; the session's steps around it run whether or not a module fills this slot.
  Slot<wire::from_server::RoundStart> roundStart;
  Slot<wire::from_server::BidUpdate> bidUpdate;
  Slot<wire::from_server::TurnUpdate> turnUpdate;
  Slot<wire::from_server::RoundResult> roundResult;
  Slot<wire::from_server::ChatLine> chatLine;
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
  // The words the chat filter removes from received lines, in the order it removes them. The front
  // end reads them from the file shipped with the program; empty entries are never kept.
  std::vector<std::string> chatFilter;

  ServerMessageHandlers messages;
  // Pump tasks other than the transport's own (blink, countdowns, bubble), by slot.
  std::array<std::function<void()>, kPumpSlots> pumpTasks{};
  // Whether such a task's next run would change nothing, by slot; a task without one is work
  // whenever it is due. The pump timer sleeps while every armed task is quiet.
  std::array<std::function<bool()>, kPumpSlots> pumpTaskQuiet{};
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
