// Many rounds in a row: the real client at a bot table of the real server, on one-second turns and
// clocks fifty times as fast, leaves every turn to its clock and every next round to its ready
// countdown. From the fifth round to the twentieth it opens no file or socket that it keeps: a
// descriptor left behind each round would show here long before it runs the client out of them.
// (bench/client_soak.sh does the same for hundreds of rounds and follows the memory too.)
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "table_client.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;

std::size_t OpenDescriptors(pid_t pid) {
  std::error_code ec;
  std::size_t n = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
       it.increment(ec))
    ++n;
  return n;
}

TEST(LongEveningEndToEnd, TwentyRoundsOnTheClocksLeaveNoDescriptorBehind) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "5", "--turn-seconds", "1", "--bid-seconds", "1", "--bot-delay", "0.02",
                                    "--start-gold", "1000000000", "--stake", "1"});
  ASSERT_GT(server.port(), 0);
  TableClient alice(server.port(), "alice", {"ZANDOREL_TIMER_SCALE=50"});
  ASSERT_TRUE(alice.SitDownReady()) << server.Log();

  std::size_t atFifth = 0;
  long long rounds = 0;
  const auto end = std::chrono::steady_clock::now() + 100s;
  while (rounds < 20 && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(alice.Running()) << "the client ended after " << rounds << " rounds";
    const long long now = alice.Flag("RoundCount");
    if (now >= 5 && atFifth == 0) atFifth = OpenDescriptors(alice.process().pid());
    rounds = std::max(rounds, now);
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(rounds, 20) << server.Log();
  ASSERT_GT(atFifth, 0u);
  EXPECT_LE(OpenDescriptors(alice.process().pid()), atFifth);
  EXPECT_TRUE(alice.Running());
  EXPECT_EQ(alice.Flag("LoggedIn"), 1) << "the link held all evening";
}

}  // namespace
}  // namespace zandorel::e2e
