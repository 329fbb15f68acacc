/*
 * Translates between the wire library's message structs and the server's own records: a seat mask
 * to a seat index, a client Play into an unverified PlayClaim, played cards into the values a
 * TurnUpdate carries, and a Profile into a SeatInfo. The functions share no state. ClaimOf's
 * result is what the play ruling later checks, and TurnUpdateOf runs each card through ShownCard.
 */
#include "server/messages.h"

#include <algorithm>

namespace zandorel::server {

std::optional<int> SeatOfMask(std::uint8_t mask) {
  // Only the low four bits count, so 0x12 still maps to seat 1, while 3 (two seats) or 0 gives
  // nothing.
  switch (mask & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return std::nullopt;
  }
}

std::optional<PlayClaim> ClaimOf(const received::Play& play) {
  PlayClaim claim;
  if (play.pass) {
    claim.pass = true;
    return claim;
  }
  claim.pattern = play.pattern;
  // Count, wild count and the pattern range 1..12 are checked before anything is copied; for
  // example, count 3 with wildCount 4 is refused.
  if (play.count < 1 || play.wildCount > play.count || claim.pattern < 1 || claim.pattern > 12) return std::nullopt;
  // The ids keep the client's order, which is the reading order the ruling relies on.
  claim.ids.assign(play.cardIds.begin(), play.cardIds.begin() + play.count);
  for (std::size_t i = 0; i < play.wildCount; ++i) {
    claim.wildRanks.push_back(play.wilds[i].standsFor);
    claim.wildIds.push_back(play.wilds[i].cardId);
  }
  return claim;
}

CardCode ShownCard(const PlayedCard& played) {
  const CardCode c = played.card;
  int suitByte = SuitBitOf(c) & 0x0F;
  // A wild card standing for rank 5 with suit bits 0x02 gets the low byte 0x52; a natural card
  // keeps only its four suit bits.
  if (IsWild(c)) suitByte |= (played.standsFor & 0x0F) << 4;
  // Only the lowest byte of the code is replaced; the higher bytes pass through unchanged.
  return static_cast<CardCode>((static_cast<std::uint32_t>(c) & ~0xFFu) | static_cast<std::uint32_t>(suitByte));
}

sent::SeatInfo SeatInfoOf(const Profile& profile, std::uint8_t receiverMask, std::uint8_t seatMask, bool ready) {
  sent::SeatInfo m;
  m.receiverMask = receiverMask;
  m.nickname = profile.nickname;
  m.face = profile.face;
  m.sex = profile.sex;
  m.region = profile.region;
  // Negative balances are sent as zero, while the level below is still computed from the raw
  // points.
  m.points = static_cast<std::uint64_t>(std::max<std::int64_t>(0, profile.points));
  m.credit = static_cast<std::uint64_t>(std::max<std::int64_t>(0, profile.credit));
  m.wealth = static_cast<std::uint64_t>(std::max<std::int64_t>(0, profile.wealth));
  m.levelName = LevelName(LevelOf(profile.points));
  m.logins = profile.logins;
  m.disconnects = profile.disconnects;
  m.wins = profile.wins;
  m.losses = profile.losses;
  m.account = profile.account;
  m.tag = profile.tag;
  m.ready = ready;
  m.voiceCodeA = profile.voiceA;
  m.voiceCodeB = profile.voiceB;
  m.seatMask = seatMask;
  return m;
}

sent::TurnUpdate TurnUpdateOf(std::uint8_t actorMask, std::uint8_t nextMask, bool trickOver, int pattern,
                             const std::vector<PlayedCard>& cards) {
  sent::TurnUpdate m;
  m.actorMask = actorMask;
  m.nextMask = nextMask;
  m.trickOver = trickOver;
  // No more cards than the message's fixed array holds; any extra are dropped, and a play with no
  // cards sends pattern 0 whatever pattern was passed.
  m.count = static_cast<std::uint8_t>(std::min<std::size_t>(cards.size(), m.cards.size()));
  m.pattern = m.count > 0 ? static_cast<std::uint8_t>(pattern) : 0;
  for (std::size_t i = 0; i < m.count; ++i) m.cards[i] = ShownCard(cards[i]);
  return m;
}

}  // namespace zandorel::server
