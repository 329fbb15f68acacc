// Ruling on a play: the claimed cards must be in the seat's hand, the wild cards must say what they
// stand for, the rules engine must list the claimed reading, and it must beat the play on the table.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rules/classify.h"
#include "server/messages.h"

namespace zandorel::server {

struct AcceptedPlay {
  Reading reading;                // in the claimed order
  std::vector<PlayedCard> cards;  // in the same order
};

// `last` is the play to beat, or nothing when the seat leads.
std::optional<AcceptedPlay> CheckPlay(const std::vector<CardCode>& hand, const PlayClaim& claim, const WildRules& wild,
                                      const Reading* last);

// The claim a player would send for `ranks` (a reading's ranks in play order) from `hand`: for each
// rank the first unused natural card of it, else the next unused wild card standing for it.
std::optional<PlayClaim> ClaimFor(const std::vector<CardCode>& hand, int pattern, std::span<const std::int16_t> ranks);

// The cards in the order classification takes them: natural cards first, then the wild cards.
std::vector<CardCode> NaturalsFirst(const std::vector<CardCode>& cards);

// A claim seen through spans, as the ruling reads it.
struct ClaimView {
  bool pass = false;
  int pattern = 0;
  std::span<const int> ids;
  std::span<const int> wildRanks;
  std::span<const int> wildIds;
};

// A hand indexed for the claims a bot tries: the places of the natural cards of each rank and of the
// wild cards, as bit masks. Usable when the hand holds at most 64 cards, every card id once and only
// ranks below 18 (as every hand the server deals).
struct HandIndex {
  explicit HandIndex(std::span<const CardCode> cards);
  static constexpr int kRanks = 18;
  std::span<const CardCode> hand;
  bool usable = false;
  std::array<std::uint64_t, kRanks + 1> naturals{};  // by rank; the last element is spare
  std::uint64_t wilds = 0;
};

// A claim of up to 20 cards in fixed arrays, for the bots, which try many claims before they send
// one: filling and ruling on it allocates nothing.
struct FixedClaim {
  int pattern = 0;
  int count = 0;
  int wildCount = 0;
  // Only the first `count` (`wildCount`) entries are set: the arrays are left unfilled, for speed.
  std::array<int, kMaxPlayCards> ids;
  std::array<int, kMaxPlayCards> wildRanks;
  std::array<int, kMaxPlayCards> wildIds;
  std::array<std::uint8_t, kMaxPlayCards> picked;  // the place in the hand of each card claimed

  // As ClaimFor: false when the hand lacks the cards. The hand must be usable and the ranks at most 20.
  bool Fill(const HandIndex& hand, int pattern, std::span<const std::int16_t> ranks);
  ClaimView View() const;
  PlayClaim ToClaim() const;
};

// Whether CheckPlay accepts a claim filled from the usable hand, without building the accepted play
// (the cards are known by their places, so they are not looked up by id).
// The accepted reading (as CheckPlay's) goes to `reading` when given.
bool Accepts(const HandIndex& hand, const FixedClaim& claim, const WildRules& wild, const Reading* last,
             Reading* reading = nullptr);

// Removes the played cards from the hand.
void RemoveCards(std::vector<CardCode>& hand, const std::vector<PlayedCard>& cards);

}  // namespace zandorel::server
