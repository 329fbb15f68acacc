/*
 * Exercises ParseOptions, which turns a list of command-line words into an optional options value
 * and writes a message into the error string when it refuses. One test sets every recognised flag
 * on top of the four required ones and checks that each value lands in its field, along with the
 * defaults used when a flag is absent. The other test feeds a list of unusable inputs and expects
 * each one to be refused with a non-empty message.
 */
#include "server/options.h"

#include <gtest/gtest.h>

namespace zandorel::server {
namespace {

// These four flags appear in every accepted command line in these tests; the first bad case drops
// the secret file and must be refused.
const std::vector<std::string> kRequired = {"--port", "0", "--http-port", "8080", "--data", "d", "--secret-file", "s"};

// Appends the extra words after the required ones, so each case spells out only what it adds.
std::vector<std::string> With(std::vector<std::string> extra) {
  std::vector<std::string> args = kRequired;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(Options, ReadsTheCommandLine) {
  std::string error;
  const auto o = ParseOptions(With({"--turn-seconds", "15", "--bot-delay", "0.5", "--wild", "off", "--seed", "99",
                                    "--stake", "50", "--start-gold", "700", "--grace", "10", "--bid-seconds", "3",
                                    "--deal-file", "deals.txt", "--bot-chat", "on", "--max-db-pages", "64"}),
                              error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->config.port, 0);
  EXPECT_EQ(o->config.httpPort, 8080);
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_EQ(o->secretFile, "s");
  EXPECT_EQ(o->config.table.turnSeconds, 15);
  EXPECT_DOUBLE_EQ(o->config.table.botDelay, 0.5);
  EXPECT_FALSE(o->config.table.wild);
  EXPECT_TRUE(o->seeded);
  EXPECT_EQ(o->config.seed, 99u);
  EXPECT_EQ(o->config.table.roomStake, 50);
  EXPECT_EQ(o->config.startGold, 700);
  EXPECT_DOUBLE_EQ(o->config.table.graceSeconds, 10);
  EXPECT_EQ(o->config.table.bidSeconds, 3);
  // No host flag is given, so this is the default address.
  EXPECT_EQ(o->config.host, "127.0.0.1");
  EXPECT_EQ(o->dealFile, "deals.txt");
  EXPECT_TRUE(ParseOptions(kRequired, error)->dealFile.empty()) << "shuffled deals by default";
  EXPECT_TRUE(o->config.table.botChat);
  EXPECT_EQ(o->maxDbPages, 64);
  EXPECT_EQ(ParseOptions(kRequired, error)->maxDbPages, 0) << "SQLite's own limit by default";
  std::string error2;
  // With({}) is exactly kRequired, so this repeats the default check for bot chat with a fresh
  // error string.
  EXPECT_FALSE(ParseOptions(With({}), error2)->config.table.botChat) << "bots keep quiet unless asked";
}

TEST(Options, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "0", "--http-port", "1", "--data", "d"},  // no secret file
      With({"--port"}),
      With({"--port", "65536"}),
      With({"--turn-seconds", "0"}),
      With({"--turn-seconds", "20s"}),
      With({"--bot-delay", "-1"}),
      With({"--bot-delay", "nan"}),
      With({"--wild", "yes"}),
      With({"--bot-chat", "yes"}),
      With({"--stake", "0"}),
      With({"--colour", "red"}),
      With({"--deal-file", ""}),
      With({"--max-db-pages", "0"}),
  };
  // Every case must fail and leave a message; args.back() is printed so a case that slips through
  // shows its last word.
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zandorel::server
