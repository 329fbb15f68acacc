#include "session/client.h"

#include "rules/table_play.h"

namespace zandorel {

Client::Client(const Ports& p) : ports(p) { InstallRulesInput(*this); }

}  // namespace zandorel
