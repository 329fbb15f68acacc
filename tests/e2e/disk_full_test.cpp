// The real server's data folder on a small tmpfs that fills up during play: the write-ahead log
// grows with every settlement until a commit cannot be written. The settlement is void, its players
// are told so, no round starts from then on, a newcomer is turned away, the server keeps answering,
// and the database holds exactly the rounds whose results were shown. The tmpfs lives in a mount
// namespace of this test process (as root, or in a user namespace of its own where the system allows
// one); where neither can be had the test is skipped, and the page-limit test of the server's own
// tests covers the same path.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <fstream>

#include "server/ledger_audit.h"
#include "server/scripted_player.h"
#include "server_process.h"

namespace zandorel::e2e {
namespace {

using server::testing::ScriptedPlayer;
namespace sent = wire::from_server;

bool WriteTo(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out.flush());
}

// A mount namespace of this process's own, as root or as the root of a new user namespace; false
// when the system allows neither.
bool OwnMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!WriteTo("/proc/self/setgroups", "deny") || !WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  // Nothing mounted here reaches the rest of the system.
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST(DiskFull, TheServerVoidsTheRoundItCannotStoreRefusesNewRoundsAndKeepsTheAccounts) {
  if (!OwnMountNamespace()) GTEST_SKIP() << "no mount namespace for a small tmpfs here";
  TempDir dir;
  const std::string data = dir.path() + "/data";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  // Room for the schema, the log's index and a few dozen settlements' pages in the log.
  ASSERT_EQ(mount("tmpfs", data.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700"), 0) << strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{data};

  ServerProcess server(dir.path(), {"--bot-delay", "0.01", "--seed", "7"});
  ASSERT_GT(server.port(), 0) << server.Log();
  ScriptedPlayer carol(server.port(), "carol", kServerSecret);  // sits at a table and never presses start
  carol.Login();
  ASSERT_TRUE(Eventually([&] { carol.React(); return carol.Got<sent::SeatInfo>().size() == 3; }, 10s));
  ScriptedPlayer ann(server.port(), "ann", kServerSecret);
  ann.readyAfterResult = true;
  ann.bidWith = 10;
  ann.Login();
  ASSERT_TRUE(Eventually([&] { ann.React(); return ann.Got<sent::SeatInfo>().size() == 3; }, 10s));
  ann.Ready();
  ASSERT_TRUE(Eventually([&] { ann.React(); return !ann.Got<sent::ForcedExit>().empty(); }, 100s)) << server.Log();
  ASSERT_TRUE(Eventually([&] { carol.React(); return !carol.Got<sent::ForcedExit>().empty(); }, 5s));
  EXPECT_EQ(ann.Got<sent::ForcedExit>().at(0).notice, "服务器无法记录本局结果，本局不计输赢，请稍后再来！");
  EXPECT_EQ(carol.Got<sent::ForcedExit>().at(0).notice, "服务器暂时无法记录成绩，暂停开局，请稍后再来！");
  std::vector<std::int64_t> seen;
  for (const sent::RoundResult& r : ann.Got<sent::RoundResult>()) {
    if (std::all_of(r.rows.begin(), r.rows.end(), [](const auto& row) { return row.total == 0; })) continue;
    for (const auto& row : r.rows)
      if (row.seatMask == ann.mask) seen.push_back(row.finalScore);
  }
  EXPECT_GE(seen.size(), 2u) << "the disk took rounds before it was full";

  ScriptedPlayer dave(server.port(), "dave", kServerSecret);
  dave.Login();
  ASSERT_TRUE(Eventually([&] { dave.React(); return !dave.Got<sent::EnterResult>().empty(); }, 5s));
  EXPECT_EQ(dave.Got<sent::EnterResult>().at(0).result, sent::EnterResult::kGameFailed);
  EXPECT_EQ(server.Ask("tables", "0 tables").rfind("0 tables, 0 players", 0), 0u) << server.Log();
  const std::string log = server.Log();
  EXPECT_NE(log.find("account store: cannot write ("), std::string::npos) << log;
  EXPECT_NE(log.find("is void; no new rounds from now on"), std::string::npos) << log;
  EXPECT_EQ(Occurrences(log, "no new rounds from now on"), 1u);
  server.Stop();

  const auto audit = server::testing::AuditLedger(data + "/accounts.sqlite", 10000);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.rounds, static_cast<int>(seen.size()));
  std::int64_t wealth = 10000;
  for (std::int64_t f : seen) wealth += f;
  EXPECT_EQ(audit.wealth.at("ann"), wealth);
  EXPECT_EQ(audit.wealth.at("carol"), 10000);
}

}  // namespace
}  // namespace zandorel::e2e
