// A proxy's replies on the proxy route: the handshake judged on whatever arrives, a byte at a time
// or all at once, and what follows the opened route taken as the server's stream.
#include "client_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  // User and password set, so that the proxy may ask for them.
  static ReusedTable reused([](FakeTable& t) { return t.Start("alice$t1$127.0.0.1$4000$东区一号桌$5$10.1.2.3$1080$bob$s3cret$"); });
  const ReusedTable::Lease t = reused.Fresh();
  if (!t) return 0;
  Records in(data, size);
  RunTable([&] { DeliverArrivals(*t, in); });
  return 0;
}
