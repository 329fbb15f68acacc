// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that a lobby stopped from outside still
// closes its sockets and ends the client it started.
#pragma once

namespace zandorel {

void QuitOnSignals();

}  // namespace zandorel
