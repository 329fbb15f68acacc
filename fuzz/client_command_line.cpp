// The launch command line: the whole start-up on it (fields, login packet, route, connection),
// then a moment of the pump.
#include "client_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  const ReusedTable::Lease lease = BuiltTable();
  FakeTable& t = *lease;
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (!t.Start(line)) return 0;
  RunTable([&] { t.Advance(300); });
  return 0;
}
