/*
 * Tests fix the ticket format that MakeTicket produces, the outcome CheckTicket reports for each
 * kind of damaged input, and the account names IsValidAccountName accepts. The known-answer test
 * pins the exact output, so a change in how account and expiry are signed fails there even when
 * MakeTicket and CheckTicket still agree. The table test varies one input at a time against a
 * single good ticket, which separates signature failures from structural ones.
 */
#include "server/ticket.h"

#include <gtest/gtest.h>

namespace zandorel::server {
namespace {

// Key for signing and checking in these tests; the "other secret" case swaps it only to force a
// signature mismatch.
constexpr const char* kSecret = "0123456789abcdef-secret";

// A ticket is the decimal expiry, a dot, then 32 lowercase hex digits of the MAC.
TEST(Ticket, MatchesAnIndependentlyComputedMac) {
  // HMAC-SHA256("0123456789abcdef-secret", "alice$2000000000"), first 32 hex digits.
  EXPECT_EQ(MakeTicket(kSecret, "alice", 2000000000), "2000000000.1d9de88e36bbd91c82f15b11fca99f14");
  // The lobby stand-in's own vectors: tickets it issues pass here.
  EXPECT_EQ(MakeTicket("s3cret", "alice", 1700000000), "1700000000.5362e27026278017e344b76befe35fa1");
  EXPECT_EQ(MakeTicket("s3cret", "bob", 2000000000), "2000000000.4238d6f558389b70f7db58c3eb33526a");
}

TEST(Ticket, ChecksSignatureExpiryAndForm) {
  // The good ticket expires at second 2000, and the check is inclusive: now = 2000 still passes
  // and 2001 is Expired.
  const std::string good = MakeTicket(kSecret, "alice", 2000);
  struct Case {
    const char* name;
    std::string secret, account, ticket;
    std::int64_t now;
    TicketCheck expected;
  };
  // Changing the key, the account, the expiry digits or the hex case keeps the form but yields
  // BadSignature, so the expiry is covered by the MAC. Only a structural fault gives Malformed: no
  // dot, a non-digit, empty or overflowing expiry, or an account outside the allowed names. The
  // "3000" case swaps just the four expiry digits and keeps the old MAC.
  const Case cases[] = {
      {"valid", kSecret, "alice", good, 1999, TicketCheck::Valid},
      {"valid at the expiry second", kSecret, "alice", good, 2000, TicketCheck::Valid},
      {"expired", kSecret, "alice", good, 2001, TicketCheck::Expired},
      {"other account", kSecret, "bob", good, 1000, TicketCheck::BadSignature},
      {"other secret", "another-secret-0123", "alice", good, 1000, TicketCheck::BadSignature},
      {"later expiry, same mac", kSecret, "alice", "3000" + good.substr(4), 1000, TicketCheck::BadSignature},
      {"upper-case hex", kSecret, "alice", "2000." + std::string(32, 'A'), 1000, TicketCheck::BadSignature},
      {"mac cut short", kSecret, "alice", good.substr(0, good.size() - 1), 1000, TicketCheck::BadSignature},
      {"no dot", kSecret, "alice", "2000", 1000, TicketCheck::Malformed},
      {"letters in expiry", kSecret, "alice", "20x0." + good.substr(5), 1000, TicketCheck::Malformed},
      {"empty expiry", kSecret, "alice", good.substr(4), 1000, TicketCheck::Malformed},
      {"empty", kSecret, "alice", "", 1000, TicketCheck::Malformed},
      {"huge expiry", kSecret, "alice", "99999999999999999999." + std::string(32, '0'), 1000, TicketCheck::Malformed},
      {"account with a space", kSecret, "al ice", MakeTicket(kSecret, "al ice", 2000), 1000, TicketCheck::Malformed},
  };
  // The streamed case name labels whichever row fails.
  for (const Case& c : cases) EXPECT_EQ(CheckTicket(c.secret, c.account, c.ticket, c.now), c.expected) << c.name;
}

// Names are 1 to 16 characters of ASCII letters, digits and the punctuation shown. A leading
// tilde, whitespace, control and non-ASCII characters are refused, and so is the dollar sign,
// which the first test's comment shows joining account and expiry in the signed text.
TEST(Ticket, AccountNames) {
  EXPECT_TRUE(IsValidAccountName("a"));
  EXPECT_TRUE(IsValidAccountName("Player_01-x"));
  EXPECT_TRUE(IsValidAccountName("john.doe@home"));
  EXPECT_TRUE(IsValidAccountName(std::string(16, 'z')));
  EXPECT_FALSE(IsValidAccountName(""));
  EXPECT_FALSE(IsValidAccountName(std::string(17, 'z')));
  EXPECT_FALSE(IsValidAccountName("~bot1"));
  EXPECT_FALSE(IsValidAccountName("a$b"));
  EXPECT_FALSE(IsValidAccountName("a b"));
  EXPECT_FALSE(IsValidAccountName("a\nb"));
  EXPECT_FALSE(IsValidAccountName("名字"));
}

}  // namespace
}  // namespace zandorel::server
