// What the server makes of the table client's messages, and the messages it builds from its own
// records. The layouts themselves live in the wire library.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/card_code.h"
#include "server/profile.h"
#include "wire/from_client.h"
#include "wire/from_server.h"

namespace zandorel::server {

// In the server's own words: what it receives from the table client, and what it sends.
namespace received = wire::from_client;
namespace sent = wire::from_server;

constexpr std::uint8_t MaskOf(int seat) { return static_cast<std::uint8_t>(1 << seat); }
// Seat index of a mask byte (its low four bits must be exactly one of 1, 2, 4).
std::optional<int> SeatOfMask(std::uint8_t mask);

// EnterResult answers.
inline constexpr std::uint8_t kEnterAccepted = sent::EnterResult::kAccepted;
inline constexpr std::uint8_t kEnterFailed = sent::EnterResult::kGameFailed;
inline constexpr std::uint8_t kEnterRefused = 3;

// PlayerLeft reasons.
inline constexpr std::uint8_t kLeftQuit = sent::PlayerLeft::kQuit;
inline constexpr std::uint8_t kLeftNoGold = sent::PlayerLeft::kNoGold;

// A Play as claimed by the client: the reading's pattern, the card ids in reading order and the
// ranks the wild cards stand for, in the order they were used. Nothing here is trusted yet.
struct PlayClaim {
  bool pass = false;
  int pattern = 0;
  std::vector<int> ids;
  std::vector<int> wildRanks;  // per wild record: the rank it stands for
  std::vector<int> wildIds;    // per wild record: the card id it names
};
// Nothing when the play names no card, more wild cards than cards, or no pattern.
std::optional<PlayClaim> ClaimOf(const received::Play& play);

// A card as shown in a play: the card and the rank it stands for (its own rank unless wild).
struct PlayedCard {
  CardCode card = 0;
  int standsFor = 0;
};
// The card value a TurnUpdate carries: a wild card has the rank it stands for in the high four bits
// of its suit byte.
CardCode ShownCard(const PlayedCard& played);

sent::SeatInfo SeatInfoOf(const Profile& profile, std::uint8_t receiverMask, std::uint8_t seatMask, bool ready);
sent::TurnUpdate TurnUpdateOf(std::uint8_t actorMask, std::uint8_t nextMask, bool trickOver, int pattern,
                             const std::vector<PlayedCard>& cards);

}  // namespace zandorel::server
