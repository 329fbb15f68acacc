// Window messages from the lobby to a started table: any message number with any parameters, in
// any order, with time passing between them; some arrive after the login was accepted.
#include "client_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::fuzz;
  Records in(data, size);
  OnConnectedTable([&](FakeTable& t) {
    // Record: [message lo][message hi][wParam × 4][lParam × 4][time]; time 255 delivers the
    // server's acceptance of the login instead of letting time pass.
    while (!in.Done()) {
      const std::uint32_t message = in.Byte() | (std::uint32_t(in.Byte()) << 8);
      const auto wParam = std::int32_t(in.U32());
      const auto lParam = std::int32_t(in.U32());
      const std::uint8_t time = in.Byte();
      if (t.c.windowProc) t.c.windowProc(message, wParam, lParam);
      if (time == 255)
        t.Deliver(zandorel::testing::MakeEnterResult(1));
      else
        t.Advance(time * 10);
    }
    t.Advance(500);
  });
  return 0;
}
