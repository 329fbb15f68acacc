#include "session/table_state.h"

namespace zandorel {

int SeatIndexOf(std::uint8_t mask) {
  int m = mask & 0x0F;
  int index = 0;
  while (m > 1) {
    m /= 2;
    ++index;
  }
  return index;
}

int RelativePositionOf(const TableState& st, std::uint8_t mask) {
  return (SeatIndexOf(mask) - SeatIndexOf(st.OwnMask()) + 3) % 3;
}

}  // namespace zandorel
