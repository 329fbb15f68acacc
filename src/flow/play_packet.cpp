/*
 * Builds the client's Play message from a classified reading and the selected cards. The header
 * takes the seat mask, the wild and card counts and the pattern. Each reading position then
 * carries the id of the card AssignCards gave it. Each wild card also gets a record of the rank it
 * stands for plus its own suit bit, rank, flag and id.
 */
#include "flow/play_packet.h"

namespace zandorel {

Packet BuildPlayPacket(const Reading& reading, const Selection& sel, std::uint8_t seatMask) {
  wire::from_client::Play play;
  play.seatMask = seatMask;
  play.wildCount = std::uint8_t(sel.wildCount);
  play.count = std::uint8_t(sel.count);
  play.pattern = std::uint8_t(reading.pattern);
  const auto assigned = AssignCards(reading, sel);
  std::size_t record = 0;
  for (std::size_t t = 0; t < std::size_t(sel.count); ++t) {
    // A position with no assigned card keeps the message's default id.
    if (assigned[t] < 0) continue;
    CardCode card = sel.cards[std::size_t(assigned[t])];
    play.cardIds[t] = std::uint8_t(CardIdOf(card));
    // Wild cards beyond the record array are still sent by id but get no record.
    if (!IsWild(card) || record >= play.wilds.size()) continue;
    play.wilds[record++] = {std::uint8_t(reading.ranks[t]), std::uint8_t(SuitBitOf(card)), std::uint8_t(RankOf(card)),
                            std::uint8_t(WildFlagOf(card)), std::uint8_t(CardIdOf(card))};
  }
  return wire::from_client::Encode(play);
}

}  // namespace zandorel
