/*
 * Settles a round from the RoundResult message. It stops the turn clock, clears the score board
 * lists and reveals the opponents' remaining cards. It then writes the sheet: room stake, base
 * score, one line per logged bomb, the landlord doubling lines, and one block per result row,
 * which also updates each profile's wealth, points and win/loss counts. Afterwards it numbers the
 * round, refreshes the cash captions, shows the score board, clears the round flags and, outside
 * spectator mode, starts the ready countdown.
 */
#include "flow/settlement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "flow/deal_auction.h"
#include "flow/side_windows.h"
#include "flow/table_buttons.h"
#include "flow/table_play.h"
#include "media/sound.h"
#include "rules/classify.h"
#include "session/transport.h"
#include "wire/text_codec.h"

namespace zandorel {
namespace {

using wire::from_server::RoundResult;

// State lists 0..2 are the upper lists, one per seat, and every line for the upper lists goes to
// all three.
constexpr std::size_t kUpperLists = 3;
constexpr std::size_t kLowerList = 4;  // State(s + 4) belongs to seat s
// Character widths used for right-aligning the hero board's grade and round-number columns.
constexpr int kSheetWidth = 13;
constexpr int kRoundNumberWidth = 12;

// Indexed by level − 1, so element 0 is level 1.
const std::array<const char*, kLevels> kLevelNames = {
    "第一级",     "第二级",     "第三级",     "第四级",     "第五级",     "第六级",     "第七级",
    "第八级",     "第九级",     "第十级",     "第十一级",   "第十二级",   "第十三级",   "第十四级",
    "第十五级",   "第十六级",   "第十七级",   "第十八级",   "第十九级",   "第二十级",   "第二十一级",
    "第二十二级", "第二十三级", "第二十四级", "第二十五级", "第二十六级", "第二十七级", "第二十八级",
    "第二十九级", "第三十级",   "第三十一级", "第三十二级", "第三十三级", "第三十四级", "第三十五级",
    "第三十六级", "第三十七级", "第三十八级", "第三十九级", "第四十级"};

// A counter that has reached the largest value of its field stays there.
template <class T>
void CountUp(T& counter) {
  if (counter < std::numeric_limits<T>::max()) ++counter;
}

void AddToUpperLists(Client& c, const std::string& line) {
  for (std::size_t s = 0; s < kUpperLists; ++s) c.forms.score.State[s].items.push_back(line);
}

// False when a revealed card would lie past the last slot: the settlement stops there.
bool RevealHands(Client& c, const RoundResult& m) {
  TableState& st = c.st;
  for (std::size_t k = 0; k < m.revealedMasks.size(); ++k) {
    const int s = RelativePositionOf(st, m.revealedMasks[k]);
    if (s != 1 && s != 2) continue;
    SeatRecord& seat = st.Seats[std::size_t(s)];
    const int first = st.trick.OpponentNextSlot[std::size_t(s - 1)];
    for (int t = 0; t < seat.CardCount; ++t) {
      const int slot = first + t;
      if (slot < 0 || slot >= kHandSlots) return false;
      seat.HandSlots[std::size_t(slot)].card = m.revealedCards[k][std::size_t(t)];
    }
    // The slots just written are sorted and shown face up.
    SortHand(c, s, seat.CardCount, true, first);  // and shows them face up
  }
  return true;
}

void WriteBombLines(Client& c) {
  const auto& log = c.st.plays.BombLog;
  const bool wild = c.rules.WildCount > 0;
  // BombLog[0] counts the entries after it, which come in (pattern, rank) pairs from index 1; the
  // clamp keeps every read inside the log.
  const int used = std::clamp<int>(log[0], 0, kBombLogSize - 1);
  // An odd count leaves the last unpaired entry unread. For example, a log of {4, HardBomb, 5,
  // Rocket, …} writes two lines: a hard-bomb line for rank 5 and a rocket line.
  for (int i = 1; i + 1 <= used; i += 2) {
    const int p = log[std::size_t(i)], r = log[std::size_t(i + 1)];
    if (p == Rocket) {
      // A rocket, and in a game with wild cards a hard bomb, is written as ×4; other bombs are
      // written as ×2.
      AddToUpperLists(c, wild ? "   火箭：  ×4" : "   火箭：  ×2");
    } else if ((p == SoftBomb || p == HardBomb) && r >= rank::Lowest && r <= rank::Two) {
      const char* what = p == SoftBomb ? "软炸：  ×2" : wild ? "硬炸：  ×4" : "炸弹：  ×2";
      AddToUpperLists(c, RankLabel(r) + what);
    }
  }
}

void WriteLandlordLines(Client& c, const RoundResult& m) {
  TableState& st = c.st;
  if (m.landlordWonDoubled) {
    AddToUpperLists(c, "地主打的： ×2");
    const int out = st.round.WentOutSeat;
    // The voice clip and the effect play only while voice is on, and the effect also needs effects
    // on.
    for (std::size_t s = 0; s < kUpperLists && st.sound.VoiceOn; ++s) {
      if (out >= 0 && out < kSeatCount) PlayVoice(c, VoiceFileName(st.Profiles[std::size_t(out)], "09"));
      if (st.sound.EffectsOn) PlayLater(c, st.sound.SoundFolder + "sys160.wav");
    }
  }
  if (m.landlordBeatenDoubled) AddToUpperLists(c, "地主被打的：×2");
}

void WriteRow(Client& c, const wire::from_server::ResultRow& row, const std::string& unit) {
  TableState& st = c.st;
  const int s = RelativePositionOf(st, row.seatMask);
  const double total = double(row.total), points = double(row.finalScore);
  st.Seats[std::size_t(s)].RoundScore = total;
  st.round.RoundPoints[std::size_t(s)] = points;
  PlayerProfile& p = st.Profiles[std::size_t(s)];
  // Wealth never drops below zero, and a total of zero counts as neither a win nor a loss.
  p.Wealth = std::max(0.0, p.Wealth + points);
  if (total > 0) CountUp(p.Wins);
  else if (total < 0) CountUp(p.Losses);
  p.Points += points;
  // A negative point balance is put at 1, not at 0.
  if (p.Points < 0) p.Points = 1;

  auto& upper = c.forms.score.State[std::size_t(s)].items;
  const std::string finalLine = " 最终分：" + DecimalText(points) + unit;
  upper.push_back("   总分：" + DecimalText(total) + unit);
  c.forms.score.State[kLowerList + std::size_t(s)].items.push_back(finalLine);
  c.forms.hero.Grade[std::size_t(s)].items.push_back(RightAlign(DecimalText(points) + unit, kSheetWidth));
  upper.emplace_back();
  // The capped line marks a losing seat, other than the one that went out, whose final score
  // differs in size from its total. For example, a total of −120 with a final score of −80 gets
  // it.
  if (std::fabs(points) != std::fabs(total) && points < 0 && s != st.round.WentOutSeat) upper.push_back("   封  顶");
  if (points > 0) upper.push_back("   扣税：3%");
  upper.push_back(finalLine);

  const std::string title = LevelName(row.level);
  // Levels outside 1..kLevels give an empty name and leave the caption as it was.
  if (!title.empty()) {
    Control& level = c.forms.main.Level[std::size_t(s)];
    level.caption = title;
    c.forms.main.BringToFront(level);
  }
}

void SetMessage(Control& list, const std::string& line) {
  list.items.clear();
  list.items.push_back(line);
}

void StartReadyCountdown(Client& c) {
  MainForm& m = c.forms.main;
  ArmTask(c.st, ReadyCountdownTask, true);
  // The clock restarts with the ready seconds, and the multiplier and base score labels are
  // hidden.
  StartClock(c, kReadySeconds);
  m.lblBeishu.visible = false;
  m.lblDifen.visible = false;
  // The words before them go with them.
  m.imgBeishu.visible = false;
  m.imgDifen.visible = false;
}

}  // namespace

std::string LevelName(int level) { return level >= 1 && level <= kLevels ? kLevelNames[std::size_t(level - 1)] : ""; }

std::string RightAlign(const std::string& text, int width) {
  // Width is counted in characters, not bytes. For example, "12" at width 12 gets 10 leading
  // spaces, and text that already fills the width is returned unchanged.
  const std::size_t n = CharCount(text);
  if (width < 0 || n >= std::size_t(width)) return text;
  return std::string(std::size_t(width) - n, ' ') + text;
}

std::string DecimalText(double value) {
  // Non-finite values and zero, including −0, print as "0".
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  std::array<char, 512> buf{};
  // Whole values print with no decimal point, so −80 gives "-80". Others go through to_chars
  // fixed, so 2.5 gives "2.5", and the 512-character buffer leaves room for the digits of very
  // large values.
  if (std::nearbyint(value) == value) {
    std::snprintf(buf.data(), buf.size(), "%.0f", value);
    return buf.data();
  }
  auto r = std::to_chars(buf.data(), buf.data() + buf.size() - 1, value, std::chars_format::fixed);
  return std::string(buf.data(), r.ptr);
}

std::string RankLabel(int rank) {
  static constexpr const char* kFaces[] = {" 10", "  J", "  Q", "  K", "  A", "  2"};
  // Ranks from 10 up to rank::Two index the face table from 10, and every label is padded to three
  // characters.
  if (rank >= 10 && rank <= rank::Two) return kFaces[rank - 10];
  if (rank >= rank::Lowest && rank <= 9) return "  " + std::to_string(rank);
  return "";
}

void OnRoundResult(Client& c, const RoundResult& m) {
  TableState& st = c.st;
  MainForm& f = c.forms.main;
  f.Time_Img.visible = false;
  for (Control& x : f.Number) x.visible = false;
  ArmTask(st, TurnCountdownTask, false);
  for (Control& list : c.forms.score.State) list.items.clear();

  for (Control& x : f.shanImage) x.visible = false;
  for (Control& x : f.imgDipai) x.visible = false;
  // If the reveal fails, nothing more is settled, and the score board lists stay empty.
  if (!RevealHands(c, m)) return;

  st.plays.RoomStake = m.roomStake;
  AddToUpperLists(c, "房间番数：" + std::to_string(st.plays.RoomStake) + "金币");
  AddToUpperLists(c, "本局底分：" + std::to_string(st.auction.BaseScore));
  AddToUpperLists(c, "");
  WriteBombLines(c);
  WriteLandlordLines(c, m);
  AddToUpperLists(c, "");

  // The unit word is chosen by the message's currency and is used on every line of the rows and
  // the cash captions.
  const std::string unit = m.currency == RoundResult::kGoldCoins ? "金币" : "金条";
  for (const auto& row : m.rows) WriteRow(c, row, unit);

  CountUp(st.round.RoundCount);
  c.forms.hero.Num.items.push_back(RightAlign(std::to_string(st.round.RoundCount), kRoundNumberWidth));
  for (int s = 0; s < kSeatCount; ++s)
    f.Cash[std::size_t(s)].caption = DecimalText(st.Profiles[std::size_t(s)].Wealth) + unit;
  // The score board appears only while the table window is not minimized.
  if (!f.minimized) ShowBoard(c, c.forms.score);

  SetMessage(f.Sysmsg[0], "请点击【继续】按钮继续游戏！");
  // Re-enabling the start button and clearing RoundInProgress and RoundPrepared lets the next
  // ready round begin.
  st.round.ButtonPressed[kButtonStart] = false;
  st.round.RoundInProgress = false;
  st.round.RoundPrepared = false;
  SetMessage(f.Sysmsg[1], "游戏将在15秒内开始");
  if (!st.launch.SpectatorMode) StartReadyCountdown(c);
  // The sound effect depends only on whether the own seat's points this round were positive.
  PlayEffect(c, st.round.RoundPoints[0] > 0 ? "sys121.wav" : "sys150.wav");
}

void InstallSettlement(Client& c) {
  c.messages.roundResult = [&c](const RoundResult& m) { OnRoundResult(c, m); };
}

}  // namespace zandorel
