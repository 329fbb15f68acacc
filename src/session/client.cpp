#include "session/client.h"

namespace zandorel {

Client::Client(const Ports& p) : ports(p) {}

}  // namespace zandorel
