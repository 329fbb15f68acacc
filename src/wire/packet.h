// The fixed 272-byte record exchanged with the game server, and the message numbers on the wire.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace zandorel {

inline constexpr std::size_t kPacketSize = 272;

namespace msg {
// Server to client.
inline constexpr std::uint8_t RoundStart = 1;
inline constexpr std::uint8_t BidUpdate = 4;
inline constexpr std::uint8_t TurnUpdate = 6;
inline constexpr std::uint8_t RoundResult = 9;
inline constexpr std::uint8_t PlayerLeft = 16;
inline constexpr std::uint8_t EnterResult = 18;
inline constexpr std::uint8_t ChatLine = 19;
inline constexpr std::uint8_t SeatInfo = 20;
inline constexpr std::uint8_t PlayerGone = 21;
inline constexpr std::uint8_t ForcedExit = 22;
inline constexpr std::uint8_t PlayerReady = 23;
inline constexpr std::uint8_t ReconnectResult = 29;
// Client to server.
inline constexpr std::uint8_t Bid = 3;
inline constexpr std::uint8_t Play = 7;
inline constexpr std::uint8_t SeatStatus = 16;
inline constexpr std::uint8_t EnterTable = 18;
inline constexpr std::uint8_t ChatSend = 19;
inline constexpr std::uint8_t KeepAlive = 24;
inline constexpr std::uint8_t ReconnectRequest = 28;
}  // namespace msg

struct Packet {
  std::array<std::uint8_t, kPacketSize> bytes{};

  std::uint8_t& operator[](std::size_t i) { return bytes.at(i); }
  std::uint8_t operator[](std::size_t i) const { return bytes.at(i); }

  std::uint8_t MessageType() const { return bytes[3]; }
  std::uint8_t SeatMask() const { return bytes[6]; }
  std::uint8_t Value() const { return bytes[11]; }
  std::uint8_t SubCode() const { return bytes[15]; }
  void SetMessageType(std::uint8_t type) { bytes[3] = type; }

  // The session stamp: the client echoes the last one it received in everything it sends.
  std::array<std::uint8_t, 2> Stamp() const { return {bytes[260], bytes[261]}; }
  void SetStamp(std::array<std::uint8_t, 2> stamp) {
    bytes[260] = stamp[0];
    bytes[261] = stamp[1];
  }

  // Little-endian numbers inside the payload; offsets past the end read as 0 and write nothing.
  std::uint16_t U16(std::size_t at) const {
    return at + 1 < kPacketSize ? std::uint16_t(bytes[at] | (bytes[at + 1] << 8)) : 0;
  }
  std::uint32_t U32(std::size_t at) const {
    if (at + 3 >= kPacketSize) return 0;
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
           (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
  }
  void SetU16(std::size_t at, std::uint16_t v) {
    if (at + 1 >= kPacketSize) return;
    bytes[at] = std::uint8_t(v);
    bytes[at + 1] = std::uint8_t(v >> 8);
  }
  void SetU32(std::size_t at, std::uint32_t v) {
    if (at + 3 >= kPacketSize) return;
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (8 * i));
  }

  static Packet OfType(std::uint8_t type, std::uint8_t seatMask = 0) {
    Packet p;
    p.bytes[3] = type;
    p.bytes[6] = seatMask;
    return p;
  }
};

}  // namespace zandorel
