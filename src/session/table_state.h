// The one table of this process: seats, players, and the flags and counters every module shares.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "rules/card_code.h"
#include "wire/packet.h"

namespace zandorel {

inline constexpr int kSeatCount = 3;
inline constexpr int kHandSlots = 20;
inline constexpr int kPumpSlots = 10;

struct SeatRecord {
  std::string Account;
  double RoundScore = 0;
  std::uint8_t SeatMask = 0;
  std::int16_t IsLandlord = 0;
  std::int16_t AnchorX = 0;
  std::int16_t AnchorY = 0;
  std::int16_t RevealTop = 0;
  std::array<HandSlot, kHandSlots> HandSlots{};
  std::int16_t CardCount = 0;
};

struct PlayerProfile {
  std::string Nickname;
  std::string Face;
  std::uint8_t Sex = 0;
  std::string Region;
  double Points = 0;
  double Credit = 0;
  double Wealth = 0;
  std::string LevelName;
  std::int32_t Logins = 0;
  std::int32_t Disconnects = 0;
  std::int32_t Wins = 0;
  std::int32_t Losses = 0;
  std::string Account;
  std::string Tag;
  std::string VoiceCodeA;
  std::string VoiceCodeB;
  std::uint8_t VoiceDigit = 0;
};

// The pump tasks of the 50 ms pump timer, by slot.
enum PumpTask : int {
  SendTask = 0,
  ReceiveTask = 1,
  ConnectTask = 2,
  BlinkTask = 3,
  LinkWatchTask = 5,
  TurnCountdownTask = 6,
  ReadyCountdownTask = 7,
  BubbleTask = 9,
};

inline constexpr std::size_t kRingSize = 34816;  // 128 packets
inline constexpr std::size_t kProxyBufferSize = 1024;

struct TableState {
  // Launch parameters.
  std::string AccountName;
  std::string LoginTicket;  // held only during start-up
  std::string ServerHost;
  std::int32_t ServerPort = 0;  // a TCP port: the whole unsigned 16-bit range
  std::string LocationText;
  std::int16_t ConnectRoute = 0;
  std::string ProxyHost;
  std::int32_t ProxyPort = 0;
  std::string ProxyUser;
  std::uint8_t ProxyUserLength = 0;
  std::string ProxyPassword;
  std::uint8_t ProxyPasswordLength = 0;

  // Seats and players, by relative position (0 own, 1 left, 2 right).
  std::array<SeatRecord, kSeatCount> Seats{};
  std::array<PlayerProfile, kSeatCount> Profiles{};

  // Connection and lobby.
  bool SpectatorMode = false;
  bool LinkReady = true;
  bool LoginPending = false;
  bool LoggedIn = false;
  bool Reconnected = false;
  bool HiddenByKey = false;
  std::array<std::uint8_t, 2> SessionStamp{0, 0};
  Packet LoginPacket;
  std::int32_t StallTicks = 0;
  std::string OutgoingChat;
  std::string AdvertUrl;
  std::array<bool, kPumpSlots> TaskArmed{};
  std::array<std::int16_t, kPumpSlots> TaskTicks{};

  // Seats and rounds.
  std::int16_t OccupiedSeats = 0;
  std::int16_t SeatInfoCount = 0;
  bool RoundPrepared = false;
  bool RoundInProgress = false;
  std::int16_t RoundCount = 0;
  std::int16_t TurnSeconds = 20;
  std::array<bool, 9> ButtonPressed{};
  std::array<double, kSeatCount> RoundPoints{};
  std::int16_t WentOutSeat = 0;
  CardCode WildCard = 0;
  bool StartPending = false;

  // Per-round state other modules read at start-up.
  bool BidPending = false;
  bool MayPlay = false;

  // Resting top of the own cards; a card whose top is above it is raised.
  std::int16_t HandBaseTop = 0;

  // Layout.
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;

  // Sound switches.
  bool MusicOn = true;
  bool EffectsOn = true;
  bool VoiceOn = true;

  // Rings between the socket and the program.
  std::array<std::uint8_t, kRingSize> ReceiveRing{};
  std::uint32_t ReceiveRead = 0;
  std::uint32_t ReceiveWrite = 0;
  std::array<std::uint8_t, kRingSize> SendRing{};
  std::uint32_t SendRead = 0;
  std::uint32_t SendWrite = 0;
  // Packets queued while the send ring is full wait here, in order, until the ring has room.
  std::deque<Packet> SendOverflow;
  Packet InboundPacket;
  std::array<std::uint8_t, kProxyBufferSize> ProxyReplyBuffer{};
  std::uint32_t ProxyReplyWrite = 0;
  std::uint32_t ProxyReplyRead = 0;

  // The own seat's mask lives in Seats[0].SeatMask.
  std::uint8_t OwnMask() const { return Seats[0].SeatMask; }
};

// Seat addressing. Only the low four bits of a mask byte count.
int SeatIndexOf(std::uint8_t mask);
int RelativePositionOf(const TableState& st, std::uint8_t mask);

}  // namespace zandorel
