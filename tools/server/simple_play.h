// The plainest move a scripted player can make, for the tests' players and the load bench's: on a
// lead its lowest card alone (a wild card standing for itself), else a pass.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/card_code.h"
#include "rules/classify.h"
#include "wire/from_client.h"

namespace zandorel::server {

inline wire::from_client::Play SimplePlay(std::uint8_t seatMask, const std::vector<CardCode>& hand, bool leads) {
  wire::from_client::Play play;
  play.seatMask = seatMask;
  play.pass = !leads || hand.empty();
  if (play.pass) return play;
  const CardCode c =
      *std::min_element(hand.begin(), hand.end(), [](CardCode a, CardCode b) { return (a & 0xFFFF) < (b & 0xFFFF); });
  play.count = 1;
  play.pattern = Single;
  play.cardIds[0] = static_cast<std::uint8_t>(CardIdOf(c));
  if (IsWild(c)) {
    play.wildCount = 1;
    play.wilds[0] = {static_cast<std::uint8_t>(RankOf(c)), static_cast<std::uint8_t>(SuitBitOf(c)),
                     static_cast<std::uint8_t>(RankOf(c)), 1, static_cast<std::uint8_t>(CardIdOf(c))};
  }
  return play;
}

}  // namespace zandorel::server
