// The messages the table client sends to the game server, one plain struct each, with their encoders
// (what the client writes) and decoders (what the server reads). Texts are UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "wire/decoded.h"
#include "wire/packet.h"

namespace zandorel::wire::from_client {

// The login. The account is written from byte 16 and the ticket from byte 32, one byte per
// character, in that order: an account of more than 16 characters runs on and is overwritten by the
// ticket. Encoding fails for a character that takes more than one byte, or a text that would run
// past the end of the packet.
struct EnterTable {
  static constexpr std::uint8_t kType = msg::EnterTable;
  std::string account;  // read back from 16 bytes
  std::string ticket;   // read back up to the stamp
  bool operator==(const EnterTable&) const = default;
};

// The login again after a lost link, with the stamp of the last packet the client handled.
struct ReconnectRequest {
  static constexpr std::uint8_t kType = msg::ReconnectRequest;
  std::string account;
  std::string ticket;
  std::array<std::uint8_t, 2> stamp{};
  bool operator==(const ReconnectRequest&) const = default;
};

struct Bid {
  static constexpr std::uint8_t kType = msg::Bid;
  std::uint8_t seatMask = 0;
  std::uint8_t bid = 0;  // 10, 20, 30, or 0 for no bid
  bool operator==(const Bid&) const = default;
};

inline constexpr int kMaxPlayCards = 20;
inline constexpr int kMaxWildRecords = 4;

// What one wild card of a play stands for, and which card it is.
struct WildRecord {
  std::uint8_t standsFor = 0;  // a rank; travels in the high four bits beside the suit bit
  std::uint8_t suitBit = 0;
  std::uint8_t rank = 0;  // the card's own rank
  std::uint8_t wildFlag = 0;
  std::uint8_t cardId = 0;
  bool operator==(const WildRecord&) const = default;
};

// A pass, or a play of `count` cards named by id in reading order with one record per wild card.
struct Play {
  static constexpr std::uint8_t kType = msg::Play;
  std::uint8_t seatMask = 0;
  bool pass = false;  // a pass carries nothing else
  std::uint8_t wildCount = 0;  // at most 4
  std::uint8_t count = 0;      // at most 20
  std::uint8_t pattern = 0;
  std::array<std::uint8_t, kMaxPlayCards> cardIds{};    // the first `count` are sent
  std::array<WildRecord, kMaxWildRecords> wilds{};      // the first `wildCount` are sent
  bool operator==(const Play&) const = default;
};

// Ready for the next round, or leaving the table.
struct SeatStatus {
  static constexpr std::uint8_t kType = msg::SeatStatus;
  std::uint8_t seatMask = 0;
  bool ready = false;
  bool operator==(const SeatStatus&) const = default;
};

// A chat line: at most 100 characters, each as its one or two code-page bytes (lead byte first).
struct ChatSend {
  static constexpr std::uint8_t kType = msg::ChatSend;
  std::uint8_t seatMask = 0;
  std::string text;
  bool operator==(const ChatSend&) const = default;
};

struct KeepAlive {
  static constexpr std::uint8_t kType = msg::KeepAlive;
  std::uint8_t seatMask = 0;
  bool operator==(const KeepAlive&) const = default;
};

inline constexpr std::size_t kMaxChatChars = 100;

std::optional<Packet> Encode(const EnterTable& m);
std::optional<Packet> Encode(const ReconnectRequest& m);
Packet Encode(const Bid& m);
Packet Encode(const Play& m);
Packet Encode(const SeatStatus& m);
Packet Encode(const ChatSend& m);
Packet Encode(const KeepAlive& m);

std::optional<DecodeError> DecodeBody(const Packet& p, EnterTable& out);
std::optional<DecodeError> DecodeBody(const Packet& p, ReconnectRequest& out);
std::optional<DecodeError> DecodeBody(const Packet& p, Bid& out);
std::optional<DecodeError> DecodeBody(const Packet& p, Play& out);
std::optional<DecodeError> DecodeBody(const Packet& p, SeatStatus& out);
std::optional<DecodeError> DecodeBody(const Packet& p, ChatSend& out);
std::optional<DecodeError> DecodeBody(const Packet& p, KeepAlive& out);

}  // namespace zandorel::wire::from_client
