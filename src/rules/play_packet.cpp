/*
 * Turns chosen slots into a Play packet: the selection orders the cards, each reading position is
 * matched to one selected card, and the packet gets card ids by position plus one record per wild
 * card.
 */
#include "rules/play_packet.h"

namespace zandorel {

Selection MakeSelection(std::span<const HandSlot> slots) {
  Selection sel;
  // Two passes keep hand order among the natural cards and among the wild cards; the 20-card cap
  // counts across both passes.
  for (bool wildPass : {false, true})
    for (const HandSlot& s : slots) {
      if (IsWild(s.card) != wildPass || sel.count >= kMaxPlayCards) continue;
      sel.cards[std::size_t(sel.count)] = s.card;
      sel.imageIndex[std::size_t(sel.count)] = s.imageIndex;
      ++sel.count;
      if (wildPass) ++sel.wildCount;
    }
  return sel;
}

std::array<std::int8_t, kMaxPlayCards> AssignCards(const Reading& reading, const Selection& sel) {
  std::array<std::int8_t, kMaxPlayCards> assigned;
  assigned.fill(-1);
  std::array<bool, kMaxPlayCards> used{};
  auto firstUnused = [&](auto fits) -> int {
    for (int i = 0; i < sel.count; ++i)
      if (!used[std::size_t(i)] && fits(sel.cards[std::size_t(i)])) return i;
    return -1;
  };
  for (int t = 0; t < sel.count && t < kMaxPlayCards; ++t) {
    int r = reading.ranks[std::size_t(t)];
    // A card of the exact own rank is preferred, so a wild card fills only positions with no such
    // card left; reading 5,5,5 with selection [5, W, W] maps to 0, 1, 2.
    int i = firstUnused([r](CardCode c) { return RankOf(c) == r; });
    if (i < 0) i = firstUnused([](CardCode c) { return IsWild(c); });
    if (i < 0) continue;
    used[std::size_t(i)] = true;
    assigned[std::size_t(t)] = std::int8_t(i);
  }
  return assigned;
}

Packet BuildPlayPacket(const Reading& reading, const Selection& sel, std::uint8_t seatMask) {
  wire::from_client::Play play;
  play.seatMask = seatMask;
  play.wildCount = std::uint8_t(sel.wildCount);
  play.count = std::uint8_t(sel.count);
  play.pattern = std::uint8_t(reading.pattern);
  const auto assigned = AssignCards(reading, sel);
  std::size_t record = 0;
  for (std::size_t t = 0; t < std::size_t(sel.count); ++t) {
    // Positions left without a card write neither an id nor a wild record.
    if (assigned[t] < 0) continue;
    CardCode card = sel.cards[std::size_t(assigned[t])];
    play.cardIds[t] = std::uint8_t(CardIdOf(card));
    // Wild records follow position order and stop once the wilds array is full.
    if (!IsWild(card) || record >= play.wilds.size()) continue;
    play.wilds[record++] = {std::uint8_t(reading.ranks[t]), std::uint8_t(SuitBitOf(card)), std::uint8_t(RankOf(card)),
                            std::uint8_t(WildFlagOf(card)), std::uint8_t(CardIdOf(card))};
  }
  return wire::from_client::Encode(play);
}

}  // namespace zandorel
