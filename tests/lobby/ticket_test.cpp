// Tickets against values computed independently (openssl dgst -sha256 -hmac, Python's hmac).
#include "ticket.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "secret_file.h"

namespace zandorel {
namespace {

// One row per expected ticket: the secret, account and expiry that go in, the full expected
// string, and `what` to name the row in failure output.
struct TicketCase {
  const char* what;
  std::string secret;
  std::string account;
  std::int64_t expiry;
  std::string ticket;
};

// The edge rows matter. The secret with an embedded zero byte is four bytes long, so it must be
// handled by its length and not as C text. A 100-byte secret is longer than the 64-byte SHA-256
// block, which HMAC handles by hashing the key first. Empty secrets, empty accounts and an expiry
// of 0 must still give a ticket. The UTF-8 account goes in as its raw bytes.
TEST(Ticket, MatchesIndependentlyComputedHmac) {
  const TicketCase cases[] = {
      {"plain", "s3cret", "alice", 1700000000, "1700000000.5362e27026278017e344b76befe35fa1"},
      {"other account and time", "s3cret", "bob", 2000000000, "2000000000.4238d6f558389b70f7db58c3eb33526a"},
      {"empty account, expiry 0", "s3cret", "", 0, "0.574bc057c2821666145f23c27c6a6639"},
      {"other secret", "another secret", "alice", 1700000000, "1700000000.f0e4ae63494d767ec4745538f5c73ff2"},
      {"secret with a zero byte", std::string("k\0ey", 4), "alice", 1700000000,
       "1700000000.46b7b99939d1ef575ca219bc17151e58"},
      {"secret longer than a block", std::string(100, 'k'), "alice", 1700000000,
       "1700000000.b09bb28e2f396f101d78184c27d24f21"},
      {"empty secret", "", "alice", 1700000000, "1700000000.b0e18f10c53bf86829783824557d12d8"},
      {"UTF-8 account", "s3cret", "张三", 1700000000, "1700000000.ce302dd88a128dfd8b9ca3a671fd003d"},
  };
  for (const auto& c : cases) EXPECT_EQ(IssueTicket(c.secret, c.account, c.expiry), c.ticket) << c.what;
}

// 1234567890 gives ten decimal digits, plus one for the dot, plus kTicketMacDigits MAC characters.
// Every character after the first eleven must be 0-9 or a-f, so upper-case hex would fail.
TEST(Ticket, IsExpiryDotThirtyTwoLowerCaseHexDigits) {
  std::string t = IssueTicket("s3cret", "alice", 1234567890);
  ASSERT_EQ(t.size(), 10u + 1 + kTicketMacDigits);
  EXPECT_EQ(t.substr(0, 11), "1234567890.");
  for (char c : t.substr(11)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << t;
}

// The file name carries the process id, so separate test processes do not share one file. TearDown
// removes it after each test.
class SecretFileTest : public ::testing::Test {
 protected:
  // Each call rewrites the same path and then sets its mode, so the readableByOthers check sees
  // exactly the mode passed here.
  std::string Write(const std::string& content, mode_t mode = 0600) {
    std::ofstream(path_, std::ios::binary) << content;
    ::chmod(path_.c_str(), mode);
    return path_;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_ = "/tmp/zl-secret-" + std::to_string(::getpid());
};

// Only trailing CR and LF characters are dropped, however many there are. Inner line breaks and
// leading or trailing spaces stay part of the secret.
TEST_F(SecretFileTest, TrailingLineEndsAreNotPartOfTheSecret) {
  const std::pair<std::string, std::string> cases[] = {
      {"s3cret", "s3cret"},         {"s3cret\n", "s3cret"},       {"s3cret\r\n", "s3cret"},
      {"s3cret\n\n", "s3cret"},     {"two words\n", "two words"}, {"line1\nline2\n", "line1\nline2"},
      {" padded \n", " padded "},
  };
  for (const auto& [content, secret] : cases) {
    SecretFile f = ReadSecretFile(Write(content));
    ASSERT_TRUE(f.ok) << content;
    EXPECT_EQ(f.content, secret);
  }
}

// A file that holds nothing once its line ends are stripped is refused with a message, just as a
// path that does not exist is.
TEST_F(SecretFileTest, EmptyOrMissingFileIsRefused) {
  for (const char* content : {"", "\n", "\r\n"}) {
    SecretFile f = ReadSecretFile(Write(content));
    EXPECT_FALSE(f.ok) << content;
    EXPECT_FALSE(f.error.empty());
  }
  EXPECT_FALSE(ReadSecretFile("/tmp/zl-no-such-secret-file").ok);
}

// Any read bit for group or others (0640, 0644) sets readableByOthers; 0600 does not. The flag is
// reported while the file is still read.
TEST_F(SecretFileTest, ReportsAFileOthersCanRead) {
  EXPECT_FALSE(ReadSecretFile(Write("s", 0600)).readableByOthers);
  EXPECT_TRUE(ReadSecretFile(Write("s", 0644)).readableByOthers);
  EXPECT_TRUE(ReadSecretFile(Write("s", 0640)).readableByOthers);
}

}  // namespace
}  // namespace zandorel
