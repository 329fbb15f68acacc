/*
 * Turns seat mask bytes into seat indexes, and into positions relative to the own seat, where
 * adding 3 keeps the remainder non-negative.
 */
#include "session/table_state.h"

namespace zandorel {

int SeatFromBit(std::uint8_t bits) {
  int index = 0;
  for (int m = bits; m > 1; m /= 2) ++index;
  return index;
}

int SeatIndexOf(std::uint8_t mask) { return SeatFromBit(std::uint8_t(mask & 0x0F)); }

int RelativePositionOf(const TableState& st, std::uint8_t mask) {
  return (SeatIndexOf(mask) - SeatIndexOf(st.OwnMask()) + 3) % 3;
}

}  // namespace zandorel
