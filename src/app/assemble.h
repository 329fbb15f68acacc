// The composition root of the table client: every module plugs its handlers, input and hooks into
// a client here, so that lower modules never call up.
#pragma once
#include "session/client.h"

namespace zandorel {

// Installs every module on a freshly made client. Run once, before the load handler.
void AssembleClient(Client& c);

}  // namespace zandorel
