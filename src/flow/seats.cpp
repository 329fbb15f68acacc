/*
 * Handles the five seat messages. OnSeatInfo fills a seat's record, profile, head and ready
 * pictures, and the captions on the main form and both boards. The OccupiedSeats, SeatInfoCount
 * and RoundPrepared counters decide when PrepareRound resets the table. The leaving paths empty a
 * seat through Depart or ClearSeat, and then EndStayAtTable shows a board, gives the table up and
 * ends a spectator's program. Each seat message is placed by the relative position derived from
 * its seat mask.
 */
#include "flow/seats.h"

#include <cmath>
#include <stdexcept>

#include "flow/side_windows.h"
#include "media/picture_tables.h"
#include "session/lobby_calls.h"
#include "session/round_reset.h"
#include "session/transport.h"

namespace zandorel {

namespace {

// Indexes into round.ButtonPressed for the ready, record and hero buttons.
constexpr int kReadyButton = 2;
constexpr int kRecordButton = 5;
constexpr int kHeroButton = 6;
// How long a board stays up before the notice appears.
constexpr int kBoardPauseMs = 2000;
constexpr const char* kWatchingEnds = "有用户退出，旁观结束！";

void ShowNotice(Client& c, const std::string& text) { c.ports.dialogs->MessageBox(text, kTableTitle); }

// The round reset as the seat messages run it: the display first, then the state.
void PrepareRound(Client& c) {
  ResetTableDisplay(c);
  ResetRoundState(c);
  c.st.round.RoundPrepared = true;
}

// Seats 1 and 2 both show their ready mark; the own seat's mark plays no part.
bool BothOthersReady(const MainForm& m) { return m.OK[1].visible && m.OK[2].visible; }

// The seat shows a player (its nickname label is filled) whose account is `account`.
bool ShowsAccount(const Client& c, std::size_t i, const std::string& account) {
  // An empty nickname caption marks a free seat, so an account left over on an empty seat never
  // matches.
  return !c.forms.main.Nid[i].caption.empty() && c.st.Seats[i].Account == account;
}

void ClearSeat(Client& c, std::size_t r) {
  MainForm& m = c.forms.main;
  m.OK[r].visible = false;
  m.Tou[r].picture.reset();
  m.Nid[r].caption.clear();
  m.Cash[r].caption.clear();
  m.Level[r].caption.clear();
  // The profile's Account, Tag and voice codes are not cleared here; DecodeProfile overwrites them
  // when the next player sits down.
  c.st.Seats[r].Account.clear();
  PlayerProfile& p = c.st.Profiles[r];
  p.Nickname.clear();
  p.Face.clear();
  p.Sex = 0;
  p.Region.clear();
  p.Points = p.Credit = p.Wealth = 0;
  p.LevelName.clear();
  p.Logins = p.Disconnects = p.Wins = p.Losses = 0;
}

// A player leaves the seat: the table is no longer full, the departure line is written, the seat
// is emptied. The nickname is read before the seat forgets it.
void Depart(Client& c, std::size_t r, bool duringRound) {
  c.st.round.RoundPrepared = false;
  --c.st.round.OccupiedSeats;
  c.forms.main.Sysmsg[0].items = {
      DepartureLine(c.st.Profiles[r].Nickname, duringRound, c.ports.system->SecondsSinceMidnight())};
  ClearSeat(c, r);
}

// The end of the stay at this table: the board is left up a moment, the notice shown, the table
// given up. After a player left, a spectator has nothing left to watch.
void EndStayAtTable(Client& c, Form* board, const std::string& notice, bool playerLeft = true) {
  // A null board skips both the board and the pause; the notice and giving up the table still
  // happen.
  if (board) {
    ShowBoard(c, *board);
    c.ports.wait->Sleep(kBoardPauseMs);
  }
  ShowNotice(c, notice);
  GiveTableUp(c);
  // A forced exit passes false, so a spectator is not ended on this path.
  if (playerLeft && c.st.launch.SpectatorMode) {
    ShowNotice(c, kWatchingEnds);
    c.ports.system->EndProgram();
  }
}

}  // namespace

void DecodeProfile(const wire::from_server::SeatInfo& m, PlayerProfile& profile) {
  profile.Nickname = m.nickname;
  profile.Face = m.face.empty() ? "m1" : m.face;
  profile.Sex = m.sex;
  profile.Region = m.region;
  profile.Points = double(m.points);
  profile.Credit = double(m.credit);
  profile.Wealth = double(m.wealth);
  profile.LevelName = m.levelName;
  profile.Logins = m.logins;
  profile.Disconnects = m.disconnects;
  profile.Wins = m.wins;
  profile.Losses = m.losses;
  profile.Account = m.account;
  profile.Tag = m.tag;
  profile.VoiceCodeA = m.voiceCodeA;
  profile.VoiceCodeB = m.voiceCodeB;
}

// For example, 60000 gives 2, 59999 gives 1 and 19999 gives 0.
int WealthClass(double wealth) { return wealth >= 60000 ? 2 : wealth >= 20000 ? 1 : 0; }

std::optional<int> HeadPictureIndex(const std::string& face, int fallback) {
  if (face.size() != 2 && face.size() != 3) return fallback;
  int number = 0;
  // The first character is never checked, so any letter other than 'w' picks from the men's heads.
  for (std::size_t i = 1; i < face.size(); ++i) {
    if (face[i] < '0' || face[i] > '9') return std::nullopt;
    number = number * 10 + (face[i] - '0');
  }
  // For example, "m3" gives 2, "w3" gives 12, "m12" gives 0, "w12" gives 10, and "m0" gives
  // nothing because its index comes out at −1.
  int index = number - 1;
  if (index < 0) return std::nullopt;
  if (index >= 10) index = 0;
  if (face[0] == 'w') index += 10;
  return index;
}

std::string DepartureLine(const std::string& nickname, bool duringRound, double secondsSinceMidnight) {
  // For example, 3725.9 seconds is floored to 3725, which prints as 1:2:5. During a round the
  // words end with an exclamation mark.
  const long t = std::lround(std::floor(secondsSinceMidnight));
  return nickname + (duringRound ? "退出了游戏！ " : "退出了游戏 ") + std::to_string(t / 3600) + ":" +
         std::to_string(t / 60 % 60) + ":" + std::to_string(t % 60);
}

void OnSeatInfo(Client& c, const wire::from_server::SeatInfo& m) {
  TableState& st = c.st;
  MainForm& main = c.forms.main;
  ++st.round.SeatInfoCount;
  // The own mask is set once, from the low four bits of the receiver mask of the first seat
  // message.
  if (st.OwnMask() == 0) st.Seats[0].SeatMask = m.receiverMask & 0x0F;
  const auto r = std::size_t(RelativePositionOf(st, m.seatMask));
  if (r == 0) st.round.ButtonPressed[kReadyButton] = false;
  for (std::size_t i = 0; i < std::size_t(kSeatCount); ++i)
    if (ShowsAccount(c, i, m.account)) return;

  // The post-increment fires when the third player arrives: the table window is restored and the
  // lobby minimized.
  if (st.round.OccupiedSeats++ == 2) {
    main.minimized = false;
    MinimizeLobby(c);
  }
  st.Seats[r].Account = m.account;
  // The own seat's mask comes from the receiver mask and is not overwritten here.
  if (r != 0) st.Seats[r].SeatMask = m.seatMask & 0x0F;
  PlayerProfile& profile = st.Profiles[r];
  DecodeProfile(m, profile);

  const int wealthClass = WealthClass(profile.Wealth);
  LoadPicture(main.OK[r], st.pictures.ReadyPictureIds, wealthClass);
  if (m.ready) {
    main.OK[r].visible = true;
    main.BringToFront(main.OK[r]);
  }
  if (BothOthersReady(main)) PrepareRound(c);

  const std::optional<int> head = HeadPictureIndex(profile.Face, wealthClass);
  // A face code with no head picture is treated as a broken message, so the exception leaves the
  // handler.
  if (!head) throw std::runtime_error("no head picture for face code " + profile.Face);
  LoadPicture(main.Tou[r], st.pictures.FacePictureIds, *head);
  // The boards are loaded before their head pictures are set.
  LoadBoard(c, c.forms.score);
  LoadBoard(c, c.forms.hero);
  LoadPicture(c.forms.score.Tou[r], st.pictures.FacePictureIds, *head);
  LoadPicture(c.forms.hero.Tou[r], st.pictures.FacePictureIds, *head);

  main.Nid[r].caption = "[" + profile.Tag + "] " + profile.Nickname;
  main.Cash[r].caption = std::to_string(m.wealth) + "金币";
  main.Level[r].caption = profile.LevelName;
  for (ControlArray* labels : {&main.Nid, &main.Cash, &main.Level}) main.BringToFront((*labels)[r]);
  c.forms.score.ID[r].caption = profile.Nickname;
  c.forms.hero.ID[r].caption = profile.Nickname;

  // A full table with no prepared round is reset, and the start notice is shown.
  if (st.round.OccupiedSeats == 3 && !st.round.RoundPrepared) {
    PrepareRound(c);
    main.Sysmsg[0].items = {"游戏将在15秒内开始"};
  }
  // SeatInfoCount reaches 3 once; moving it to 4 keeps this re-enabling of the record and hero
  // buttons from repeating.
  if (st.round.SeatInfoCount == 3) {
    st.round.SeatInfoCount = 4;
    st.round.ButtonPressed[kRecordButton] = false;
    st.round.ButtonPressed[kHeroButton] = false;
  }
}

void OnPlayerReady(Client& c, const wire::from_server::PlayerReady& m) {
  MainForm& main = c.forms.main;
  // A ready flag of false hides no mark; marks are cleared only by ClearSeat.
  if (m.ready)
    for (std::size_t i = 0; i < std::size_t(kSeatCount); ++i)
      if (ShowsAccount(c, i, m.account)) {
        main.OK[i].visible = true;
        main.BringToFront(main.OK[i]);
      }
  if (BothOthersReady(main)) PrepareRound(c);
}

void OnPlayerGone(Client& c, const wire::from_server::PlayerGone& m) {
  TableState& st = c.st;
  // The own account being gone ends the program.
  if (m.account == st.launch.AccountName) c.ports.system->EndProgram();
  ArmTask(st, ReadyCountdownTask, false);
  for (std::size_t r = 1; r < std::size_t(kSeatCount); ++r)
    if (!m.account.empty() && m.account == st.Seats[r].Account) Depart(c, r, false);
  if (st.launch.SpectatorMode) {
    ShowNotice(c, kWatchingEnds);
    c.ports.system->EndProgram();
  }
}

void OnPlayerLeft(Client& c, const wire::from_server::PlayerLeft& m) {
  using wire::from_server::PlayerLeft;
  TableState& st = c.st;
  // Only a quit or a reason from kNoGold up is handled; every other reason is ignored.
  if (m.reason != PlayerLeft::kQuit && m.reason < PlayerLeft::kNoGold) return;
  if (m.reason == PlayerLeft::kQuit && m.seatMask > 14) return;
  const auto r = std::size_t(RelativePositionOf(st, m.seatMask));
  ArmTask(st, ReadyCountdownTask, false);
  st.round.RoundInProgress = false;
  // The nickname is copied before Depart or ClearSeat empties the profile.
  const std::string nickname = st.Profiles[r].Nickname;

  if (m.reason == PlayerLeft::kQuit) {
    if (r == 0) {
      // The server has let this player go: nothing is left to return to.
      c.ports.socket->Close();
      c.ports.system->EndProgram();
    }
    Depart(c, r, true);
    EndStayAtTable(c, &c.forms.hero, "玩家" + nickname + "退出了游戏！游戏结束！");
    return;
  }
  c.forms.main.Sysmsg[0].items = {"玩家" + nickname + "金币不够，退出游戏！"};
  // The own seat running out of gold gives up the table after the score board, without emptying
  // any seat.
  if (r == 0) {
    EndStayAtTable(c, &c.forms.score, "您的金币不够，请重新注册或充值后继续游戏！");
    return;
  }
  // Another seat out of gold is emptied without a departure line, and the connection is closed
  // before the table is given up.
  st.round.RoundPrepared = false;
  --st.round.OccupiedSeats;
  ClearSeat(c, r);
  c.ports.socket->Close();
  EndStayAtTable(c, &c.forms.score, "玩家" + nickname + "金币不够，退出游戏！游戏结束！");
}

void OnForcedExit(Client& c, const wire::from_server::ForcedExit& m) {
  // The hero board is shown only while the table window is not minimized.
  EndStayAtTable(c, c.forms.main.minimized ? nullptr : &c.forms.hero, m.notice, false);
}

void InstallSeats(Client& c) {
  ServerMessageHandlers& h = c.messages;
  h.seatInfo = [&c](const auto& m) { OnSeatInfo(c, m); };
  h.playerReady = [&c](const auto& m) { OnPlayerReady(c, m); };
  h.playerGone = [&c](const auto& m) { OnPlayerGone(c, m); };
  h.playerLeft = [&c](const auto& m) { OnPlayerLeft(c, m); };
  h.forcedExit = [&c](const auto& m) { OnForcedExit(c, m); };
}

}  // namespace zandorel
