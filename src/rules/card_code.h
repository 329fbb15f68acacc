// A card as the client and the server handle it: four bytes, least significant first —
// suit bit, rank, wild flag, card identity.
#pragma once
#include <cstdint>

namespace zandorel {

using CardCode = std::int32_t;

// One place in a seat's hand: the card and the picture element that shows it.
struct HandSlot {
  CardCode card = 0;
  std::int16_t imageIndex = -1;
};

}  // namespace zandorel
