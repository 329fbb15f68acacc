// The Play message: which physical card is sent for which position of a reading, and what each wild
// card stands for.
#pragma once
#include <array>
#include <cstdint>

#include "rules/card_code.h"
#include "rules/classify.h"
#include "wire/from_client.h"

namespace zandorel {

// Cards about to be played: the natural cards first, then the wild cards, each in hand order, with
// the picture elements that show them.
struct Selection {
  std::int16_t count = 0;
  std::int16_t wildCount = 0;
  std::array<CardCode, kMaxPlayCards> cards{};
  std::array<std::int16_t, kMaxPlayCards> imageIndex{};

  std::span<const CardCode> Cards() const { return {cards.data(), std::size_t(count)}; }
};

// The cards of the given slots, natural cards first and wild cards after them, as classification
// expects (at most 20 are taken).
Selection MakeSelection(std::span<const HandSlot> slots);

// For each position of the reading, the index into the selection of the card sent there: the first
// unused card of that own rank, else the next unused wild card; -1 when neither is left.
std::array<std::int8_t, kMaxPlayCards> AssignCards(const Reading& reading, const Selection& sel);

// The Play packet (type 7, sub-code 2) for the reading, sent from the seat with `seatMask`: card ids
// in reading order from byte 20, one four-byte record per wild card from byte 40.
Packet BuildPlayPacket(const Reading& reading, const Selection& sel, std::uint8_t seatMask);

}  // namespace zandorel
