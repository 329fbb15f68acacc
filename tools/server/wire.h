// The packets the server sends and the fields it reads from the table client, byte for byte.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/card_code.h"
#include "server/profile.h"
#include "wire/packet.h"

namespace zandorel::server {

constexpr std::uint8_t MaskOf(int seat) { return static_cast<std::uint8_t>(1 << seat); }
// Seat index of a mask byte (its low four bits must be exactly one of 1, 2, 4).
std::optional<int> SeatOfMask(std::uint8_t mask);

// Reading a zero-terminated single-byte text of at most `width` bytes.
std::string ReadText(const Packet& p, std::size_t at, std::size_t width);

// EnterResult answers.
inline constexpr std::uint8_t kEnterAccepted = 1;
inline constexpr std::uint8_t kEnterFailed = 2;
inline constexpr std::uint8_t kEnterRefused = 3;

// PlayerLeft reasons.
inline constexpr std::uint8_t kLeftQuit = 1;
inline constexpr std::uint8_t kLeftNoGold = 3;

struct LoginFields {
  std::string account;  // bytes 16..31
  std::string ticket;   // bytes 32..259
};
LoginFields ReadLogin(const Packet& p);

Packet EnterResult(std::uint8_t result, int turnSeconds, std::string_view advertUrl);
Packet ReconnectResult(bool accepted);
Packet SeatInfo(std::uint8_t recipientMask, std::uint8_t seatMask, const Profile& profile, bool ready);
Packet PlayerReady(const std::string& account);
Packet PlayerGone(const std::string& account);
Packet PlayerLeft(std::uint8_t seatMask, std::uint8_t reason);
Packet ForcedExit(std::string_view utf8Notice);
// `gbkText` is cut to 200 bytes, at a character boundary.
Packet ChatLine(std::uint8_t speakerMask, std::string_view gbkText);
// The chat text of a ChatSend (bytes 16..215 up to the first 0), cut at a character boundary.
std::string ReadChatText(const Packet& p);

Packet RoundStart(CardCode wildCard, const std::vector<CardCode>& hand, const std::vector<CardCode>& wildCards);
Packet BidUpdate(std::uint8_t seatMask, std::uint8_t bid, std::uint8_t subCode,
                 const std::array<CardCode, 3>* bottom = nullptr);

// A card as shown in a play: the card and the rank it stands for (its own rank unless wild).
struct PlayedCard {
  CardCode card = 0;
  int standsFor = 0;
};
Packet TurnUpdate(std::uint8_t actorMask, std::uint8_t nextMask, bool trickOver, int pattern,
                  const std::vector<PlayedCard>& cards);

// A Play packet as claimed by the client: the reading's pattern, the card ids in reading order and
// the ranks the wild cards stand for, in the order they were used. Nothing here is trusted yet.
struct PlayClaim {
  bool pass = false;
  int pattern = 0;
  std::vector<int> ids;
  std::vector<int> wildRanks;  // per wild record: the rank it stands for
  std::vector<int> wildIds;    // per wild record: the card id it names
};
// Nothing when the packet is neither a pass nor a well-formed play.
std::optional<PlayClaim> ReadPlay(const Packet& p);

struct ResultRow {
  std::uint8_t seatMask = 0;
  std::int64_t total = 0;  // signed
  std::int64_t final = 0;  // signed
  int level = 0;
};
struct ResultSheet {
  std::int32_t roomStake = 0;
  bool coins = true;
  bool landlordSpring = false;  // "won by the landlord, doubled"
  bool farmerSpring = false;    // "the landlord beaten, doubled"
  std::array<ResultRow, 3> rows{};
};
// `revealed` are the two seats other than the recipient, with their remaining cards.
Packet RoundResult(const ResultSheet& sheet, const std::array<std::pair<std::uint8_t, std::vector<CardCode>>, 2>& revealed);

}  // namespace zandorel::server
