// The Play message of a chosen reading: the card sent for each position and what each wild card
// stands for.
#pragma once
#include <array>
#include <cstdint>

#include "rules/selection.h"
#include "wire/from_client.h"

namespace zandorel {

// The Play packet (type 7, sub-code 2) for the reading, sent from the seat with `seatMask`: card ids
// in reading order from byte 20, one four-byte record per wild card from byte 40.
Packet BuildPlayPacket(const Reading& reading, const Selection& sel, std::uint8_t seatMask);

}  // namespace zandorel
