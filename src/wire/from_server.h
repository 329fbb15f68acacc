// The messages the game server sends to the table client, one plain struct each, with their
// encoders (what the server writes) and decoders (what the client reads). Texts are UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "wire/card.h"
#include "wire/decoded.h"
#include "wire/packet.h"

namespace zandorel::wire::from_server {

// The answer to a login.
struct EnterResult {
  static constexpr std::uint8_t kType = msg::EnterResult;
  static constexpr std::uint8_t kAccepted = 1;
  static constexpr std::uint8_t kGameFailed = 2;  // any other value: the credentials were refused
  std::uint8_t turnSeconds = 0;
  std::uint8_t result = 0;
  std::string advertUrl;  // single-byte, at most 100
  bool operator==(const EnterResult&) const = default;
};

// The answer to a re-login after a lost link.
struct ReconnectResult {
  static constexpr std::uint8_t kType = msg::ReconnectResult;
  bool accepted = false;
  bool operator==(const ReconnectResult&) const = default;
};

// A player's profile and seat.
struct SeatInfo {
  static constexpr std::uint8_t kType = msg::SeatInfo;
  std::uint8_t receiverMask = 0;  // the receiving client's own seat
  std::string nickname;           // mixed, 32 bytes
  std::string face;               // single-byte, 16 bytes: "m" or "w" and one or two digits
  std::uint8_t sex = 0;           // non-zero male
  std::string region;             // double-byte, 8 bytes
  std::uint64_t points = 0;
  std::uint64_t credit = 0;
  std::uint64_t wealth = 0;
  std::string levelName;  // double-byte, 16 bytes
  std::int32_t logins = 0;
  std::int32_t disconnects = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::string account;  // single-byte, 16 bytes
  std::string tag;      // double-byte, 24 bytes
  bool ready = false;
  std::string voiceCodeA;  // single-byte, 8 bytes
  std::string voiceCodeB;  // single-byte, 8 bytes
  std::uint8_t seatMask = 0;  // the seat of the player described
  bool operator==(const SeatInfo&) const = default;
};

// A named player pressed Ready.
struct PlayerReady {
  static constexpr std::uint8_t kType = msg::PlayerReady;
  std::string account;  // single-byte, 16 bytes
  bool ready = false;
  bool operator==(const PlayerReady&) const = default;
};

// A named player left the table between rounds.
struct PlayerGone {
  static constexpr std::uint8_t kType = msg::PlayerGone;
  std::string account;  // single-byte, 16 bytes
  bool operator==(const PlayerGone&) const = default;
};

// A player left during play or ran out of gold. Neither byte is checked here: what a reason or an
// odd mask means is the handler's business.
struct PlayerLeft {
  static constexpr std::uint8_t kType = msg::PlayerLeft;
  static constexpr std::uint8_t kQuit = 1;
  static constexpr std::uint8_t kNoGold = 3;  // and every reason above it
  std::uint8_t seatMask = 0;
  std::uint8_t reason = 0;
  bool operator==(const PlayerLeft&) const = default;
};

// A notice after which the client leaves the table.
struct ForcedExit {
  static constexpr std::uint8_t kType = msg::ForcedExit;
  std::string notice;  // mixed, 200 bytes
  bool operator==(const ForcedExit&) const = default;
};

inline constexpr int kDealtCards = 17;
inline constexpr int kMaxWildCards = 4;
inline constexpr int kBottomCards = 3;
inline constexpr int kMaxShownCards = 20;

// The deal. The wild card and the second value travel big-endian; their top byte must stay below
// 128 so that the values are positive.
struct RoundStart {
  static constexpr std::uint8_t kType = msg::RoundStart;
  CardCode wildCard = 0;
  CardCode secondCard = 0;
  std::array<CardCode, kDealtCards> hand{};
  std::uint8_t wildCount = 0;  // 0..4
  std::array<CardCode, kMaxWildCards> wildCards{};  // the first `wildCount` are sent
  bool operator==(const RoundStart&) const = default;
};

enum class BidEvent : std::uint8_t {
  SeatBid = 0,      // the seat has bid `bid`
  Landlord = 1,     // the seat is the landlord, `bid` the base score, with the bottom cards
  AuctionOpen = 2,  // the seat bids first
  // Any other value changes nothing but the voice digits; its seat byte is not checked.
};

struct BidUpdate {
  static constexpr std::uint8_t kType = msg::BidUpdate;
  std::uint8_t seatMask = 0;
  std::uint8_t bid = 0;
  BidEvent event = BidEvent::SeatBid;
  std::array<CardCode, kBottomCards> bottomCards{};  // sent with `Landlord` only
  bool operator==(const BidUpdate&) const = default;
};

// A play or a pass, and the seat to act next. A played card carries, for a wild card, the rank it
// stands for in the high four bits of its suit byte.
struct TurnUpdate {
  static constexpr std::uint8_t kType = msg::TurnUpdate;
  std::uint8_t actorMask = 0;
  std::uint8_t nextMask = 0;
  bool trickOver = false;
  std::uint8_t count = 0;  // 0 for a pass, at most 20
  std::uint8_t pattern = 0;
  std::array<CardCode, kMaxShownCards> cards{};  // the first `count` are sent
  bool operator==(const TurnUpdate&) const = default;
};

struct ResultRow {
  std::uint8_t seatMask = 0;
  std::int64_t total = 0;       // travels as a sign byte and an unsigned magnitude
  std::int64_t finalScore = 0;  // likewise
  std::uint8_t level = 0;       // 1..40; other values show no title
  bool operator==(const ResultRow&) const = default;
};

// The settlement. Seat masks here are not checked: the sheet is shown whatever they hold.
struct RoundResult {
  static constexpr std::uint8_t kType = msg::RoundResult;
  static constexpr std::uint8_t kGoldCoins = 1;  // any other currency value: gold bars
  std::int32_t roomStake = 0;                    // big-endian, not negative
  std::uint8_t currency = kGoldCoins;
  std::array<std::uint8_t, 2> revealedMasks{};
  // Remaining cards of the two revealed seats; the client takes as many as it knows them to hold.
  std::array<std::array<CardCode, kMaxShownCards>, 2> revealedCards{};
  bool landlordWonDoubled = false;
  bool landlordBeatenDoubled = false;
  std::array<ResultRow, 3> rows{};
  bool operator==(const RoundResult&) const = default;
};

// A chat line; a speaker mask with low four bits 0 is a notice without speaker.
struct ChatLine {
  static constexpr std::uint8_t kType = msg::ChatLine;
  std::uint8_t speakerMask = 0;
  std::string text;  // mixed, 200 bytes
  bool operator==(const ChatLine&) const = default;
};

Packet Encode(const EnterResult& m);
Packet Encode(const ReconnectResult& m);
Packet Encode(const SeatInfo& m);
Packet Encode(const PlayerReady& m);
Packet Encode(const PlayerGone& m);
Packet Encode(const PlayerLeft& m);
Packet Encode(const ForcedExit& m);
Packet Encode(const RoundStart& m);
Packet Encode(const BidUpdate& m);
Packet Encode(const TurnUpdate& m);
Packet Encode(const RoundResult& m);
Packet Encode(const ChatLine& m);

std::optional<DecodeError> DecodeBody(const Packet& p, EnterResult& out);
std::optional<DecodeError> DecodeBody(const Packet& p, ReconnectResult& out);
std::optional<DecodeError> DecodeBody(const Packet& p, SeatInfo& out);
std::optional<DecodeError> DecodeBody(const Packet& p, PlayerReady& out);
std::optional<DecodeError> DecodeBody(const Packet& p, PlayerGone& out);
std::optional<DecodeError> DecodeBody(const Packet& p, PlayerLeft& out);
std::optional<DecodeError> DecodeBody(const Packet& p, ForcedExit& out);
std::optional<DecodeError> DecodeBody(const Packet& p, RoundStart& out);
std::optional<DecodeError> DecodeBody(const Packet& p, BidUpdate& out);
std::optional<DecodeError> DecodeBody(const Packet& p, TurnUpdate& out);
std::optional<DecodeError> DecodeBody(const Packet& p, RoundResult& out);
std::optional<DecodeError> DecodeBody(const Packet& p, ChatLine& out);

}  // namespace zandorel::wire::from_server
