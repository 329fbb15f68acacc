// Three clients at one table of the reference server: the harness logs them in with good tickets,
// then the input speaks for any of them (and may open a fourth connection that logs in as one of
// them), so that plays, bids, leaves and re-logins of the three interleave.
#include "records.h"
#include "server_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  RunInput([&](ServerHarness& h) {
    const char* const accounts[] = {"north", "east", "west"};
    for (const char* account : accounts) h.Send(h.Connect(), ServerHarness::Login(account));
    h.Pass(0.1);
    std::size_t spare = 0;  // a fourth connection, opened on demand
    Records in(data, size);
    // Record: [who][length][time][bytes]; who 0..2 is a seated client, 3 the fourth connection.
    while (!in.Done()) {
      const std::uint8_t who = in.Byte() % 4;
      const std::size_t length = in.ChunkLength();
      const std::uint8_t time = in.Byte();
      std::size_t conn = who;
      if (who == 3) {
        if (spare == 0) spare = h.Connect();
        conn = spare;
      }
      h.Send(conn, in.Take(length));
      h.Pass(time * 0.1);
    }
    h.Pass(1);
  });
  return 0;
}
