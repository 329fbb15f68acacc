// The server's byte stream as the table client receives it: split into arrivals at any point,
// through the rings, the pump, the dispatcher and every handler the composition root plugs in,
// with virtual time passing between arrivals.
#include "client_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  Records in(data, size);
  OnConnectedTable([&](FakeTable& t) { DeliverArrivals(t, in); });
  return 0;
}
