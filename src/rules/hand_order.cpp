/*
 * Orders a hand in place by swapping only the slots' cards, through one exchange sort that the
 * plain and grouped orders each drive with their own comparison. Each swap is reported to the
 * optional hook.
 */
#include "rules/hand_order.h"

namespace zandorel {
namespace {

// With wildFirst the mask also keeps bits 16 to 23 of the code, so those bits outrank the rest of
// the key; without it they are ignored.
int SortKey(CardCode c, bool wildFirst) { return c & (wildFirst ? 0xFFFFFF : 0xFFFF); }

// Exchange sort over the slots' cards: slot i and j swap when before(i, j) says j belongs in front.
template <class Before>
void ExchangeSort(std::span<HandSlot> slots, const SlotSwapHook& onSwap, Before before) {
  for (std::size_t i = 0; i + 1 < slots.size(); ++i)
    for (std::size_t j = i + 1; j < slots.size(); ++j)
      if (before(slots[j].card, slots[i].card)) {
        std::swap(slots[i].card, slots[j].card);
        if (onSwap) onSwap(int(i), int(j));
      }
}

}  // namespace

void SortHandSlots(std::span<HandSlot> slots, bool wildFirst, const SlotSwapHook& onSwap) {
  ExchangeSort(slots, onSwap, [&](CardCode a, CardCode b) { return SortKey(a, wildFirst) > SortKey(b, wildFirst); });
}

void GroupSortHandSlots(std::span<HandSlot> slots, bool wildFirst, const SlotSwapHook& onSwap) {
  std::array<int, 256> counts{};
  for (const HandSlot& s : slots)
    if (!(wildFirst && IsWild(s.card))) ++counts[std::size_t(RankOf(s.card))];
  // Example: three 5s and two 9s give the 5s 3 and the 9s 2, so the 5s sort first despite their
  // lower rank.
  auto held = [&](CardCode c) { return wildFirst && IsWild(c) ? 10 : counts[std::size_t(RankOf(c))]; };
  ExchangeSort(slots, onSwap, [&](CardCode a, CardCode b) {
    if (held(a) != held(b)) return held(a) > held(b);
    return SortKey(a, wildFirst) > SortKey(b, wildFirst);
  });
}

}  // namespace zandorel
