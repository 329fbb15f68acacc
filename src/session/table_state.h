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

// Fields of the command line, as start-up reads them.
struct LaunchFields {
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
  bool SpectatorMode = false;
};

// Where the connection and the lobby stand.
struct LinkState {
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
};

// Seats taken and the round at the table.
struct RoundFlags {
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
  bool BidPending = false;
  bool MayPlay = false;
  // Resting top of the own cards; a card whose top is above it is raised.
  std::int16_t HandBaseTop = 0;
};

// The layout scale: 1.0 on screens of at least 1024 × 768, reduced below.
struct LayoutScale {
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;
};

// Which picture resource each face, back, button, bubble, head and mark shows; filled once at
// start-up for the scale in use. 0 is an element no table fills.
struct PictureTables {
  std::array<std::int16_t, 64> CardPictureIds{};  // by card face
  std::array<std::int16_t, 40> BackPictureIds{};  // fans of n cards: n − 1, second style 20 + n − 1
  std::array<std::int16_t, 20> ButtonPictureIds{};
  std::array<std::int16_t, 8> WindowButtonPictureIds{};
  std::array<std::int16_t, 15> OperationPictureIds{};
  std::array<std::int16_t, 6> BidPictureIds{};
  std::array<std::int16_t, 21> BubblePictureIds{};
  std::array<std::int16_t, 20> FacePictureIds{};
  std::array<std::int16_t, 3> ReadyPictureIds{};
};

// What is heard: the switches, and the one sound the device holds.
struct SoundSwitches {
  bool MusicOn = true;
  bool EffectsOn = true;
  // Voices and the countdown warning; also falls when the sound device fails.
  bool VoiceOn = true;
  // The fixed files (elements 1..6; 0 unused) and the folder of effects and voices.
  std::array<std::string, 7> SoundTable{};
  std::string SoundFolder;
  // A sound is loaded in the device (playing, or played to its end).
  bool SoundLoaded = false;
  // What TimerMusic plays when it fires.
  std::string PendingSound;
  // The table shows the blue picture instead of the green one (chosen in the sound settings).
  bool AltTableBackground = false;
  // One flag per option of the sound settings, flipped by every click of its toggle.
  std::array<bool, 4> OptionChanged{};
};

// The auction and what the round shows of it: the score bid, the multiplier, whose bubble and
// clock are up, and the order the own hand is shown in.
struct AuctionState {
  std::uint8_t BaseScore = 0;
  std::int16_t Multiplier = 0;
  bool LandlordKnown = false;
  // The running turn clock belongs to the own seat (another seat's clock acts for nobody).
  bool OwnPlayTurn = false;
  // Relative position whose speech bubble is up; 0 when none.
  std::int16_t BubbleSeat = 0;
  bool PrevTrickAllowed = false;
  // The deal's second card value, kept as it came.
  CardCode SecondCard = 0;
};

inline constexpr int kBombLogSize = 41;  // element 0 counts the elements used after it

// What the round's plays leave for the settlement, and the round's first pass (which nobody made).
struct PlayRecords {
  // Pairs (pattern, rank) of every bomb and rocket of the round, in the order played.
  std::array<std::int16_t, kBombLogSize> BombLog{};
  // The next pass shown gets no bubble and no sound.
  bool SuppressPassBubble = false;
  // The room's stake as the last settlement gave it.
  std::int32_t RoomStake = 0;
};

// Rings between the socket and the program.
struct Rings {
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
};

// The proxy handshake on the current connection.
struct ProxyState {
  std::uint8_t ProxyStep = 0;
  // The TCP connection to the proxy is being waited for; no second one starts meanwhile.
  bool ProxyConnectWaiting = false;
};

// The attempts after a lost link, counted from the moment the reconnect window is loaded.
struct ReconnectState {
  std::int16_t ReconnectCountdown = 0;
  std::int16_t ReconnectAttempts = 0;
};

inline constexpr int kTrickRows = 21;      // rows 0..19 image indexes, row 20 their number
inline constexpr int kTrickCountRow = 20;
inline constexpr int kWildFrameRows = 6;   // rows 0..4 frame elements, row 5 their number
inline constexpr int kWildFrameCountRow = 5;

// What each seat shows on the table, by relative position in the inner index: the picture elements
// of its latest play and of the play before it, the wild-card frames laid over its cards, and for
// the left and right seats the first hand slot not yet played.
struct TrickState {
  std::array<std::array<std::int16_t, kSeatCount>, kTrickRows> TrickImages{};
  std::array<std::array<std::int16_t, kSeatCount>, kTrickRows> PrevTrickImages{};
  std::array<std::array<std::int16_t, kSeatCount>, kWildFrameRows> WildFrameSlots{};
  std::array<std::int16_t, 2> OpponentNextSlot{};  // 0 left, 1 right
  // The own hand is in the plain order; the sort button then switches to the grouped order.
  bool PlainOrderShown = false;
};

// Marks of the pointer and the keyboard: which buttons show their face under the mouse, and the
// two halves of the chat key (Alt, then C, or the other way round).
struct InputMarks {
  std::array<bool, 9> ButtonHover{};
  std::array<bool, 6> OperationHover{};
  std::array<bool, 4> BidHover{};
  bool ChatKeyAlt = false;
  bool ChatKeyC = false;
};

// The chat: the Enter gate, the blink of the chat-window button, and the two halves of the key that
// closes the chat window (Alt, then C, or the other way round) while its history has the keyboard.
struct ChatState {
  bool ChatSendAllowed = true;
  std::int16_t ChatBlinkSteps = 0;
  bool AltSeen = false;
  bool CSeen = false;
};

struct TableState {
  // Seats and players, by relative position (0 own, 1 left, 2 right).
  std::array<SeatRecord, kSeatCount> Seats{};
  std::array<PlayerProfile, kSeatCount> Profiles{};

  LaunchFields launch;
  LinkState link;
  RoundFlags round;
  LayoutScale layout;
  PictureTables pictures;
  SoundSwitches sound;
  AuctionState auction;
  Rings rings;
  ProxyState proxy;
  ReconnectState reconnect;
  TrickState trick;
  PlayRecords plays;
  InputMarks marks;
  ChatState chat;

  // The own seat's mask lives in Seats[0].SeatMask.
  std::uint8_t OwnMask() const { return Seats[0].SeatMask; }
};

// How a reader of the state should take a field: secrets (the ticket, the proxy password, the
// login packet that carries the ticket) are never shown, bulk buffers are shown by size only.
enum class FieldKind { Plain, Secret, Bulk };

// Visits every field of a record under its name: visit(name, field, kind). Seats and Profiles are
// visited as arrays of records whose own fields the reader reaches with VisitFields again.
template <class Visit>
void VisitFields(LaunchFields& f, Visit&& visit) {
  visit("AccountName", f.AccountName, FieldKind::Plain);
  visit("LoginTicket", f.LoginTicket, FieldKind::Secret);
  visit("ServerHost", f.ServerHost, FieldKind::Plain);
  visit("ServerPort", f.ServerPort, FieldKind::Plain);
  visit("LocationText", f.LocationText, FieldKind::Plain);
  visit("ConnectRoute", f.ConnectRoute, FieldKind::Plain);
  visit("ProxyHost", f.ProxyHost, FieldKind::Plain);
  visit("ProxyPort", f.ProxyPort, FieldKind::Plain);
  visit("ProxyUser", f.ProxyUser, FieldKind::Plain);
  visit("ProxyUserLength", f.ProxyUserLength, FieldKind::Plain);
  visit("ProxyPassword", f.ProxyPassword, FieldKind::Secret);
  visit("ProxyPasswordLength", f.ProxyPasswordLength, FieldKind::Plain);
  visit("SpectatorMode", f.SpectatorMode, FieldKind::Plain);
}

template <class Visit>
void VisitFields(LinkState& f, Visit&& visit) {
  visit("LinkReady", f.LinkReady, FieldKind::Plain);
  visit("LoginPending", f.LoginPending, FieldKind::Plain);
  visit("LoggedIn", f.LoggedIn, FieldKind::Plain);
  visit("Reconnected", f.Reconnected, FieldKind::Plain);
  visit("HiddenByKey", f.HiddenByKey, FieldKind::Plain);
  visit("SessionStamp", f.SessionStamp, FieldKind::Plain);
  visit("LoginPacket", f.LoginPacket, FieldKind::Secret);
  visit("StallTicks", f.StallTicks, FieldKind::Plain);
  visit("OutgoingChat", f.OutgoingChat, FieldKind::Plain);
  visit("AdvertUrl", f.AdvertUrl, FieldKind::Plain);
  visit("TaskArmed", f.TaskArmed, FieldKind::Plain);
  visit("TaskTicks", f.TaskTicks, FieldKind::Plain);
}

template <class Visit>
void VisitFields(RoundFlags& f, Visit&& visit) {
  visit("OccupiedSeats", f.OccupiedSeats, FieldKind::Plain);
  visit("SeatInfoCount", f.SeatInfoCount, FieldKind::Plain);
  visit("RoundPrepared", f.RoundPrepared, FieldKind::Plain);
  visit("RoundInProgress", f.RoundInProgress, FieldKind::Plain);
  visit("RoundCount", f.RoundCount, FieldKind::Plain);
  visit("TurnSeconds", f.TurnSeconds, FieldKind::Plain);
  visit("ButtonPressed", f.ButtonPressed, FieldKind::Plain);
  visit("RoundPoints", f.RoundPoints, FieldKind::Plain);
  visit("WentOutSeat", f.WentOutSeat, FieldKind::Plain);
  visit("WildCard", f.WildCard, FieldKind::Plain);
  visit("StartPending", f.StartPending, FieldKind::Plain);
  visit("BidPending", f.BidPending, FieldKind::Plain);
  visit("MayPlay", f.MayPlay, FieldKind::Plain);
  visit("HandBaseTop", f.HandBaseTop, FieldKind::Plain);
}

template <class Visit>
void VisitFields(LayoutScale& f, Visit&& visit) {
  visit("ScaleX", f.ScaleX, FieldKind::Plain);
  visit("ScaleY", f.ScaleY, FieldKind::Plain);
}

template <class Visit>
void VisitFields(PictureTables& f, Visit&& visit) {
  visit("CardPictureIds", f.CardPictureIds, FieldKind::Plain);
  visit("BackPictureIds", f.BackPictureIds, FieldKind::Plain);
  visit("ButtonPictureIds", f.ButtonPictureIds, FieldKind::Plain);
  visit("WindowButtonPictureIds", f.WindowButtonPictureIds, FieldKind::Plain);
  visit("OperationPictureIds", f.OperationPictureIds, FieldKind::Plain);
  visit("BidPictureIds", f.BidPictureIds, FieldKind::Plain);
  visit("BubblePictureIds", f.BubblePictureIds, FieldKind::Plain);
  visit("FacePictureIds", f.FacePictureIds, FieldKind::Plain);
  visit("ReadyPictureIds", f.ReadyPictureIds, FieldKind::Plain);
}

template <class Visit>
void VisitFields(SoundSwitches& f, Visit&& visit) {
  visit("MusicOn", f.MusicOn, FieldKind::Plain);
  visit("EffectsOn", f.EffectsOn, FieldKind::Plain);
  visit("VoiceOn", f.VoiceOn, FieldKind::Plain);
  visit("SoundTable", f.SoundTable, FieldKind::Plain);
  visit("SoundFolder", f.SoundFolder, FieldKind::Plain);
  visit("SoundLoaded", f.SoundLoaded, FieldKind::Plain);
  visit("PendingSound", f.PendingSound, FieldKind::Plain);
  visit("AltTableBackground", f.AltTableBackground, FieldKind::Plain);
  visit("OptionChanged", f.OptionChanged, FieldKind::Plain);
}

template <class Visit>
void VisitFields(AuctionState& f, Visit&& visit) {
  visit("BaseScore", f.BaseScore, FieldKind::Plain);
  visit("Multiplier", f.Multiplier, FieldKind::Plain);
  visit("LandlordKnown", f.LandlordKnown, FieldKind::Plain);
  visit("OwnPlayTurn", f.OwnPlayTurn, FieldKind::Plain);
  visit("BubbleSeat", f.BubbleSeat, FieldKind::Plain);
  visit("PrevTrickAllowed", f.PrevTrickAllowed, FieldKind::Plain);
  visit("SecondCard", f.SecondCard, FieldKind::Plain);
}

template <class Visit>
void VisitFields(Rings& f, Visit&& visit) {
  visit("ReceiveRing", f.ReceiveRing, FieldKind::Bulk);
  visit("ReceiveRead", f.ReceiveRead, FieldKind::Plain);
  visit("ReceiveWrite", f.ReceiveWrite, FieldKind::Plain);
  visit("SendRing", f.SendRing, FieldKind::Bulk);
  visit("SendRead", f.SendRead, FieldKind::Plain);
  visit("SendWrite", f.SendWrite, FieldKind::Plain);
  visit("SendOverflow", f.SendOverflow, FieldKind::Bulk);
  visit("InboundPacket", f.InboundPacket, FieldKind::Bulk);
  visit("ProxyReplyBuffer", f.ProxyReplyBuffer, FieldKind::Bulk);
  visit("ProxyReplyWrite", f.ProxyReplyWrite, FieldKind::Plain);
  visit("ProxyReplyRead", f.ProxyReplyRead, FieldKind::Plain);
}

template <class Visit>
void VisitFields(ProxyState& f, Visit&& visit) {
  visit("ProxyStep", f.ProxyStep, FieldKind::Plain);
  visit("ProxyConnectWaiting", f.ProxyConnectWaiting, FieldKind::Plain);
}

template <class Visit>
void VisitFields(ReconnectState& f, Visit&& visit) {
  visit("ReconnectCountdown", f.ReconnectCountdown, FieldKind::Plain);
  visit("ReconnectAttempts", f.ReconnectAttempts, FieldKind::Plain);
}

template <class Visit>
void VisitFields(TrickState& f, Visit&& visit) {
  visit("TrickImages", f.TrickImages, FieldKind::Plain);
  visit("PrevTrickImages", f.PrevTrickImages, FieldKind::Plain);
  visit("WildFrameSlots", f.WildFrameSlots, FieldKind::Plain);
  visit("OpponentNextSlot", f.OpponentNextSlot, FieldKind::Plain);
  visit("PlainOrderShown", f.PlainOrderShown, FieldKind::Plain);
}

template <class Visit>
void VisitFields(PlayRecords& f, Visit&& visit) {
  visit("BombLog", f.BombLog, FieldKind::Plain);
  visit("SuppressPassBubble", f.SuppressPassBubble, FieldKind::Plain);
  visit("RoomStake", f.RoomStake, FieldKind::Plain);
}

template <class Visit>
void VisitFields(InputMarks& f, Visit&& visit) {
  visit("ButtonHover", f.ButtonHover, FieldKind::Plain);
  visit("OperationHover", f.OperationHover, FieldKind::Plain);
  visit("BidHover", f.BidHover, FieldKind::Plain);
  visit("ChatKeyAlt", f.ChatKeyAlt, FieldKind::Plain);
  visit("ChatKeyC", f.ChatKeyC, FieldKind::Plain);
}

template <class Visit>
void VisitFields(ChatState& f, Visit&& visit) {
  visit("ChatSendAllowed", f.ChatSendAllowed, FieldKind::Plain);
  visit("ChatBlinkSteps", f.ChatBlinkSteps, FieldKind::Plain);
  visit("AltSeen", f.AltSeen, FieldKind::Plain);
  visit("CSeen", f.CSeen, FieldKind::Plain);
}

template <class Visit>
void VisitFields(SeatRecord& f, Visit&& visit) {
  visit("Account", f.Account, FieldKind::Plain);
  visit("RoundScore", f.RoundScore, FieldKind::Plain);
  visit("SeatMask", f.SeatMask, FieldKind::Plain);
  visit("IsLandlord", f.IsLandlord, FieldKind::Plain);
  visit("AnchorX", f.AnchorX, FieldKind::Plain);
  visit("AnchorY", f.AnchorY, FieldKind::Plain);
  visit("RevealTop", f.RevealTop, FieldKind::Plain);
  visit("HandSlots", f.HandSlots, FieldKind::Plain);
  visit("CardCount", f.CardCount, FieldKind::Plain);
}

template <class Visit>
void VisitFields(PlayerProfile& f, Visit&& visit) {
  visit("Nickname", f.Nickname, FieldKind::Plain);
  visit("Face", f.Face, FieldKind::Plain);
  visit("Sex", f.Sex, FieldKind::Plain);
  visit("Region", f.Region, FieldKind::Plain);
  visit("Points", f.Points, FieldKind::Plain);
  visit("Credit", f.Credit, FieldKind::Plain);
  visit("Wealth", f.Wealth, FieldKind::Plain);
  visit("LevelName", f.LevelName, FieldKind::Plain);
  visit("Logins", f.Logins, FieldKind::Plain);
  visit("Disconnects", f.Disconnects, FieldKind::Plain);
  visit("Wins", f.Wins, FieldKind::Plain);
  visit("Losses", f.Losses, FieldKind::Plain);
  visit("Account", f.Account, FieldKind::Plain);
  visit("Tag", f.Tag, FieldKind::Plain);
  visit("VoiceCodeA", f.VoiceCodeA, FieldKind::Plain);
  visit("VoiceCodeB", f.VoiceCodeB, FieldKind::Plain);
  visit("VoiceDigit", f.VoiceDigit, FieldKind::Plain);
}

// The whole table state: the seat and profile arrays, then every group's fields under their own
// names (the groups are a matter of the code, not of the names).
template <class Visit>
void VisitFields(TableState& st, Visit&& visit) {
  visit("Seats", st.Seats, FieldKind::Plain);
  visit("Profiles", st.Profiles, FieldKind::Plain);
  VisitFields(st.launch, visit);
  VisitFields(st.link, visit);
  VisitFields(st.round, visit);
  VisitFields(st.layout, visit);
  VisitFields(st.pictures, visit);
  VisitFields(st.sound, visit);
  VisitFields(st.auction, visit);
  VisitFields(st.rings, visit);
  VisitFields(st.proxy, visit);
  VisitFields(st.reconnect, visit);
  VisitFields(st.trick, visit);
  VisitFields(st.plays, visit);
  VisitFields(st.marks, visit);
  VisitFields(st.chat, visit);
}

// Seat addressing. The position of the highest set bit of a seat byte: 1 gives 0, 2 gives 1, 4 gives
// 2, and 0 gives 0 as well.
int SeatFromBit(std::uint8_t bits);
// Only the low four bits of a mask byte count.
int SeatIndexOf(std::uint8_t mask);
int RelativePositionOf(const TableState& st, std::uint8_t mask);

}  // namespace zandorel
