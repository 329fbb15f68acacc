// Players arriving at the table and leaving it: their profiles, heads, names, wealth and ready
// marks on the table and on the two boards, and the counters that decide when a round can be
// prepared.
#pragma once
#include <optional>
#include <string>

#include "session/client.h"

namespace zandorel {

// The profile fields of a seat message; VoiceDigit is left as it was, an empty face becomes "m1".
void DecodeProfile(const wire::from_server::SeatInfo& m, PlayerProfile& profile);

// 2 from 60000 gold up, 1 from 20000, else 0: picks the ready mark.
int WealthClass(double wealth);

// Head picture element (0..19) of a face code: "m" or "w" with one or two digits, the women's
// heads from 10 up, a number of 11 or more taking the first head. A code of another length gives
// `fallback`. Nothing for a number part that is not a number or comes out below 1: there is no
// such head, and the caller treats that as a broken message.
std::optional<int> HeadPictureIndex(const std::string& face, int fallback);

// The departure line: nickname, the words, the time of day as h:m:s without leading zeros.
std::string DepartureLine(const std::string& nickname, bool duringRound, double secondsSinceMidnight);

void OnSeatInfo(Client& c, const wire::from_server::SeatInfo& m);
void OnPlayerReady(Client& c, const wire::from_server::PlayerReady& m);
void OnPlayerGone(Client& c, const wire::from_server::PlayerGone& m);
void OnPlayerLeft(Client& c, const wire::from_server::PlayerLeft& m);
void OnForcedExit(Client& c, const wire::from_server::ForcedExit& m);

// Fills the dispatcher's slots of the five seat messages.
void InstallSeats(Client& c);

}  // namespace zandorel
