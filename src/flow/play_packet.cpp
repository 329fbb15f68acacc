#include "flow/play_packet.h"

namespace zandorel {

Packet BuildPlayPacket(const Reading& reading, const Selection& sel, std::uint8_t seatMask) {
  Packet p = Packet::OfType(msg::Play, seatMask);
  p[15] = 2;
  p[16] = std::uint8_t(sel.wildCount);
  p[17] = std::uint8_t(sel.count);
  p[18] = std::uint8_t(reading.pattern);
  const auto assigned = AssignCards(reading, sel);
  std::size_t record = 0;
  for (std::size_t t = 0; t < std::size_t(sel.count); ++t) {
    if (assigned[t] < 0) continue;
    CardCode card = sel.cards[std::size_t(assigned[t])];
    p[20 + t] = std::uint8_t(CardIdOf(card));
    if (!IsWild(card) || record >= kMaxWildCards) continue;
    // What the wild card stands for rides in the high four bits of its suit byte.
    std::size_t at = 40 + 4 * record++;
    p[at] = std::uint8_t(reading.ranks[t] * 16 + SuitBitOf(card));
    p[at + 1] = std::uint8_t(RankOf(card));
    p[at + 2] = std::uint8_t(WildFlagOf(card));
    p[at + 3] = std::uint8_t(CardIdOf(card));
  }
  return p;
}

}  // namespace zandorel
