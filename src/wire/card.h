// The card value that travels in packets: four bytes, least significant first — suit bit, rank, wild
// flag, card identity. The card rules give the bytes their meaning; the wire only carries them.
#pragma once
#include <cstdint>

namespace zandorel {

using CardCode = std::int32_t;

}  // namespace zandorel
