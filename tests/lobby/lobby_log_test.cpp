// Naming of the messages in both directions and the lines the log writes.
#include "lobby_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zandorel {
namespace {

// Names depend on the direction: 22 and 771 differ each way, 1024 and 1125 match, and 1126 and
// 1127 are known only from the client. For 0x112 the wParam picks "restore" or "minimise", and any
// other wParam gives the bare name.
TEST(MessageNames, DependOnTheDirection) {
  struct Case {
    Direction direction;
    std::uint32_t number;
    std::int32_t wParam;
    const char* name;
  };
  const auto in = Direction::FromClient;
  const auto out = Direction::ToClient;
  const Case cases[] = {
      {in, 22, 0, "MsgConnecting"},        {out, 22, 0, "MsgRejoin"},
      {in, 771, 0, "MsgLinkUp"},           {out, 771, 0, "MsgStandUp"},
      {in, 1024, 0, "MsgLeave"},           {out, 1024, 0, "MsgLeave"},
      {in, 1125, 0, "MsgRoundBusy"},       {out, 1125, 0, "MsgRoundBusy"},
      {in, 1126, 0, "MsgLoginPending"},    {in, 1127, 0, "MsgRoundStarted"},
      {out, 1126, 0, "unknown"},           {out, 1127, 0, "unknown"},
      {in, 0x112, 0xF120, "WM_SYSCOMMAND restore"},
      {in, 0x112, 0xF020, "WM_SYSCOMMAND minimise"},
      {in, 0x112, 0xF060, "WM_SYSCOMMAND"},
      {in, 0, 0, "unknown"},               {in, 0xF120, 0, "unknown"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageName(c.direction, c.number, c.wParam), c.name) << c.number << " wParam " << c.wParam;
}

TEST(LobbyLog, WritesEveryEntryToTheFileAndToItsListener) {
  // The path carries the process id, so separate runs do not share a file.
  std::string path = "/tmp/zl-log-" + std::to_string(::getpid());
  std::remove(path.c_str());
  // The earlier line must survive, because AppendToFile adds to the file rather than replacing it.
  std::ofstream(path) << "earlier line\n";  // appended to, not replaced
  std::vector<std::string> seen;
  {
    // The injected clock gives every line the same fixed time, so the text below can be compared
    // exactly.
    LobbyLog log([] { return std::string("12:00:01.250"); });
    ASSERT_TRUE(log.AppendToFile(path));
    // The listener receives only each entry's text, the name or the note, and not the full line.
    log.onEntry = [&](const LogEntry& e) { seen.push_back(e.text); };
    log.Message(Direction::FromClient, false, 771, 0);
    // The second argument marks a send when true and a post when false, as the "send" and "post"
    // words in the lines below show.
    log.Message(Direction::FromClient, true, 0x112, 0xF120);
    log.Message(Direction::ToClient, false, 1125, 0);
    log.Note("client ended with exit code 0");
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[1].wParam, 0xF120);
    // Readable before the log is closed: tests and tail -f read it while the lobby runs.
    std::ifstream now(path);
    std::stringstream text;
    text << now.rdbuf();
    EXPECT_NE(text.str().find("client ended"), std::string::npos);
  }
  // Once the log is destroyed, the file holds the earlier line plus one line per entry, each with
  // the time, the direction or "note", the kind, and the number in decimal and hex.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "earlier line\n"
            "12:00:01.250  client->lobby  post  771 (0x303)  MsgLinkUp\n"
            "12:00:01.250  client->lobby  send  274 (0x112)  WM_SYSCOMMAND restore\n"
            "12:00:01.250  lobby->client  post  1125 (0x465)  MsgRoundBusy\n"
            "12:00:01.250  note  client ended with exit code 0\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"MsgLinkUp", "WM_SYSCOMMAND restore", "MsgRoundBusy",
                                            "client ended with exit code 0"}));
  std::remove(path.c_str());
}

TEST(LobbyLog, KeepsOnlyTheNewestEntriesInMemory) {
  LobbyLog log([] { return std::string("t"); });
  // Five entries beyond the cap push out the five oldest, "0" to "4", so "5" comes first.
  for (std::size_t i = 0; i < LobbyLog::kKeptEntries + 5; ++i) log.Note(std::to_string(i));
  ASSERT_EQ(log.Entries().size(), LobbyLog::kKeptEntries);
  EXPECT_EQ(log.Entries().front().text, "5");
  EXPECT_EQ(log.Entries().back().text, std::to_string(LobbyLog::kKeptEntries + 4));
}

TEST(LobbyLog, TimeOfDayHasMilliseconds) {
  std::string t = LocalTimeOfDay();
  // The expected form is HH:MM:SS.mmm, which is 12 characters.
  ASSERT_EQ(t.size(), 12u) << t;
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  EXPECT_EQ(t[8], '.');
}

}  // namespace
}  // namespace zandorel
