/*
 * Builds the client with the session's own handlers for the login answer and the two timers, and
 * runs timer ticks by control name.
 */
#include "session/client.h"

#include "session/dispatcher.h"
#include "session/round_reset.h"
#include "session/transport.h"

namespace zandorel {

// The lambdas capture `this`, which is why the client cannot be copied.
Client::Client(const Ports& p) : ports(p) {
  messages.enterResult = [this](const wire::from_server::EnterResult& m) { OnEnterResult(*this, m); };
  timers["TimerBong"] = [this] { PumpTick(*this); };
  timers["TimerKeepAlive"] = [this] { KeepAliveTick(*this); };
}

void FireTimer(Client& c, const std::string& name) {
  // A name whose entry holds an empty function also does nothing.
  if (auto it = c.timers.find(name); it != c.timers.end() && it->second) it->second();
}

}  // namespace zandorel
