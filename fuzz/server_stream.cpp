// One client's byte stream on one connection to the reference server: login or re-login (the
// seeds carry tickets signed with the harness's secret), then anything, split into arrivals at any
// point with virtual time passing between them, so that bots join and the table's clocks run.
#include "records.h"
#include "server_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  RunInput([&](ServerHarness& h) {
    const std::size_t conn = h.Connect();
    Records in(data, size);
    // Record: [length][time][bytes]; time × 0.1 s passes after the bytes arrived.
    while (!in.Done()) {
      const std::size_t length = in.ChunkLength();
      const std::uint8_t time = in.Byte();
      h.Send(conn, in.Take(length));
      h.Pass(time * 0.1);
    }
    h.Pass(1);
  });
  return 0;
}
