#include "rules/play_packet.h"

namespace zandorel {

Selection MakeSelection(std::span<const HandSlot>) { return {}; }
std::array<std::int8_t, kMaxPlayCards> AssignCards(const Reading&, const Selection&) { return {}; }
Packet BuildPlayPacket(const Reading&, const Selection&, std::uint8_t seatMask) { return Packet::OfType(msg::Play, seatMask); }

}  // namespace zandorel
