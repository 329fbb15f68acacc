// Ruling on a play: the claimed cards must be in the seat's hand, the wild cards must say what they
// stand for, the rules engine must list the claimed reading, and it must beat the play on the table.
#pragma once
#include <optional>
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

// Removes the played cards from the hand.
void RemoveCards(std::vector<CardCode>& hand, const std::vector<PlayedCard>& cards);

}  // namespace zandorel::server
