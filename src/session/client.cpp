#include "session/client.h"

#include "flow/table_buttons.h"
#include "link/exit_confirm.h"
#include "link/lobby_link.h"
#include "rules/table_play.h"
#include "ui/table_keys.h"
#include "session/dispatcher.h"
#include "session/round_reset.h"
#include "session/transport.h"

namespace zandorel {

Client::Client(const Ports& p) : ports(p) {
  messages.enterResult = [this](const wire::from_server::EnterResult& m) { OnEnterResult(*this, m); };
  timers["TimerBong"] = [this] { PumpTick(*this); };
  timers["TimerKeepAlive"] = [this] { KeepAliveTick(*this); };
  windowProc = [this](std::uint32_t message, std::int32_t w, std::int32_t l) {
    return LobbyWindowProc(*this, message, w, l);
  };
  InstallExitInput(*this);
  InstallTableButtonInput(*this);
  InstallTableKeys(*this);
  InstallRulesInput(*this);
  InstallRulesReport(*this);
}

void FireTimer(Client& c, const std::string& name) {
  if (auto it = c.timers.find(name); it != c.timers.end() && it->second) it->second();
}

}  // namespace zandorel
