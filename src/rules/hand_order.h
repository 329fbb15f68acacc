// The two orders of a hand: plain (highest card first) and grouped (fours, triples, pairs, singles).
// Only the cards move between slots; each slot keeps its picture element.
#pragma once
#include <functional>
#include <span>

#include "rules/card_code.h"

namespace zandorel {

// Called after the cards of slots i and j (indexes into the given span) were exchanged, so that a
// caller can make state that belongs to the card (the raised look of the own hand) follow it.
using SlotSwapHook = std::function<void(int i, int j)>;

// Highest card first by the key rank, suit bit (wildFirst false) or wild flag, rank, suit bit
// (wildFirst true: wild cards lead, then big joker, small joker, 2s, aces .. 3s).
void SortHandSlots(std::span<HandSlot> slots, bool wildFirst, const SlotSwapHook& onSwap = {});

// Cards of ranks held more often first (a wild card counts as held ten times when wildFirst), ties by
// the same key as SortHandSlots.
void GroupSortHandSlots(std::span<HandSlot> slots, bool wildFirst, const SlotSwapHook& onSwap = {});

}  // namespace zandorel
