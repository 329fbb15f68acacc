// The player card over the heads and the two boards: where they come up at both scales, what they
// show, when they go, and what leaving the table leaves of them.
#include "flow/side_windows.h"

#include <gtest/gtest.h>

#include <limits>

#include "flow/settlement.h"
#include "flow/table_buttons.h"
#include "session/lobby_calls.h"
#include "round_fixture.h"

namespace zandorel::testing {
namespace {

using wire::from_server::ResultRow;
using wire::from_server::RoundResult;

// A table with alice, bob and carol seated (own, left, right), on a large or a small screen.
struct SeatedTable : LiveTable {
  explicit SeatedTable(bool small = false) {
    if (small) t.UseSmallScreen();
    ok = Open();
    if (ok) SeatAll(*this);
  }
  InformationForm& card() { return t.c.forms.information; }
  void Move(const char* control, int index = -1) { t.Input("MainForm", control, index, InputKind::MouseMove); }
  std::vector<std::string> Values() {
    std::vector<std::string> out;
    for (const Control& v : card().Inf) out.push_back(v.caption);
    return out;
  }
  bool ok = false;
};

TEST(PlayerCard, ComesUpBesideEachSeatAtBothScales) {
  struct Case {
    bool small;
    int seat;
    double left, top;  // twips, with the table window at 300, 150
  };
  // Full scale: the play area is 15360 × 11520 at 120, 300; reduced: 12000 × 9000 at 0, 0.
  const Case cases[] = {
      {false, 0, 300 + 120, 150 + 300 + 0.42 * 11520}, {false, 1, 420, 450 + 0.11 * 11520},
      {false, 2, 420 + 10240, 450 + 0.11 * 11520},     {true, 0, 300, 150 + 0.3 * 9000},
      {true, 1, 300, 150 + 0.11 * 9000},               {true, 2, 300 + 8000, 150 + 0.11 * 9000},
  };
  for (const Case& k : cases) {
    SeatedTable x(k.small);
    ASSERT_TRUE(x.ok);
    x.main().left = 300;
    x.main().top = 150;
    x.Move("Tou", k.seat);
    EXPECT_TRUE(x.card().visible) << k.small << k.seat;
    EXPECT_DOUBLE_EQ(x.card().left, k.left) << k.small << k.seat;
    EXPECT_DOUBLE_EQ(x.card().top, k.top) << k.small << k.seat;
  }
}

// The right seat's card starts two thirds across: twice the width rounded half to even, then an
// integer division by three.
TEST(PlayerCard, TheRightSeatsPlaceRoundsAsTheWindowSystemDoes) {
  const std::pair<double, double> widths[] = {{15360, 10240}, {5000.25, 3333}, {5000.75, 3334}, {100, 66}};
  for (const auto& [width, offset] : widths) {
    SeatedTable x;
    ASSERT_TRUE(x.ok);
    x.main().Pic1.width = width;
    EXPECT_DOUBLE_EQ(PlayerInfoPlace(x.t.c, 2).left, x.main().left + x.main().Pic1.left + offset) << width;
  }
}

TEST(PlayerCard, ShowsTheSeatsProfileAndNothingForAnEmptySeat) {
  LiveTable x;
  ASSERT_TRUE(x.Open());
  ASSERT_FALSE(x.Receive(Seat(2, 2, "alice", "w3", 25000)));
  InformationForm& card = x.t.c.forms.information;
  for (int seat : {1, 2}) {
    x.t.Input("MainForm", "Tou", seat, InputKind::MouseMove);
    EXPECT_FALSE(card.visible) << seat;
    EXPECT_FALSE(card.loaded) << "nobody there: the card is not even made";
  }
  x.t.Input("MainForm", "Tou", 0, InputKind::MouseMove);
  ASSERT_TRUE(card.visible);
  std::vector<std::string> values;
  for (const Control& v : card.Inf) values.push_back(v.caption);
  EXPECT_EQ(values, (std::vector<std::string>{"昵称alice", "女", "北京", "120", "7", "4", "0", "2", "1"}));
  const std::vector<std::string> captions = {"玩家昵称", "性    别", "所 在 地", "积    分", "信 用 度",
                                             "登录次数", "掉线次数", "胜场次数", "败场次数"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(card.Label1[i].caption, captions[i]);
    EXPECT_TRUE(card.Inf[i].autosize);
    EXPECT_EQ(card.Inf[i].fontsize, 12);
  }
  // Elements the head row does not have are ignored.
  card.visible = false;
  for (int index : {-1, 3, 99}) x.t.Input("MainForm", "Tou", index, InputKind::MouseMove);
  EXPECT_FALSE(card.visible);
}

// A second head under the pointer while the card is up changes nothing until the table, a bar or
// the hide key has taken the card down.
TEST(PlayerCard, KeepsTheFirstPlayerUntilHidden) {
  for (const char* away : {"Pic1", "imgDinglan", "imgDilan", "F1"}) {
    SeatedTable x;
    ASSERT_TRUE(x.ok);
    x.Move("Tou", 1);
    ASSERT_TRUE(x.card().visible);
    const double left = x.card().left, top = x.card().top;
    x.Move("Tou", 2);
    x.Move("Tou", 0);
    EXPECT_EQ(x.card().Inf[0].caption, "昵称bob") << away;
    EXPECT_EQ(x.card().left, left);
    EXPECT_EQ(x.card().top, top);
    if (std::string(away) == "F1")
      x.t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyF1);
    else
      x.Move(away);
    EXPECT_FALSE(x.card().visible) << away;
    EXPECT_TRUE(x.card().loaded) << "made once, then only hidden";
    x.main().minimized = false;
    x.Move("Tou", 2);
    EXPECT_TRUE(x.card().visible) << away;
    EXPECT_EQ(x.card().Inf[0].caption, "昵称carol") << away;
  }
}

TEST(PlayerCard, WritesSexAndFiguresAsThePlayerReadsThem) {
  struct Case {
    std::uint8_t sex;
    double points, credit;
    std::int32_t count;
    std::vector<std::string> shown;  // sex, points, credit, logins
  };
  const Case cases[] = {
      {0, 1.5, 100, 0, {"女", "1.5", "100", "0"}},
      {1, 0, -0.0, 1, {"男", "0", "0", "1"}},
      {255, 1234567, 0.25, 2147483647, {"男", "1234567", "0.25", "2147483647"}},
      // The largest points the wire can carry, as the double they become.
      {2, double(std::numeric_limits<std::uint64_t>::max()), 1e15, 99, {"男", "18446744073709551616", "1000000000000000", "99"}},
  };
  for (const Case& k : cases) {
    SeatedTable x;
    ASSERT_TRUE(x.ok);
    PlayerProfile& p = x.st().Profiles[1];
    p.Sex = k.sex;
    p.Points = k.points;
    p.Credit = k.credit;
    p.Logins = p.Disconnects = p.Wins = p.Losses = k.count;
    x.Move("Tou", 1);
    const std::vector<std::string> v = x.Values();
    EXPECT_EQ((std::vector<std::string>{v[1], v[3], v[4], v[5]}), k.shown) << k.points;
    EXPECT_EQ(v[5], v[8]);
  }
}

// The card turns translucent only where the system's small windows do.
TEST(PlayerCard, TranslucentAsTheOtherSmallWindows) {
  for (const auto& [major, alpha] : {std::pair{5, 200}, std::pair{6, 255}}) {
    LiveTable x;
    x.t.system.version = {2, major, 1};
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    x.t.Input("MainForm", "Tou", 0, InputKind::MouseMove);
    EXPECT_EQ(x.t.c.forms.information.alpha, alpha);
    EXPECT_EQ(x.t.c.forms.score.alpha, alpha);
    EXPECT_EQ(x.t.c.forms.hero.alpha, alpha);
  }
}

// Both boards are made when the first player sits down, laid out at the table's scale and placed
// over the play area's size from the table window's corner; the buttons place them so again.
TEST(Boards, SizedAtBothScalesAndCentredOnEveryOpening) {
  struct Case {
    bool small;
    double scoreWidth, scoreHeight, heroWidth, heroHeight;  // twips
    double listFont;
  };
  // 600 × 478 and 560 × 414 design pixels, at 0.78125 rounded to whole pixels.
  const Case cases[] = {{false, 9000, 7170, 8400, 6210, 9}, {true, 7035, 5595, 6570, 4845, 8}};
  for (const Case& k : cases) {
    SeatedTable x(k.small);
    ASSERT_TRUE(x.ok);
    ScoreForm& score = x.t.c.forms.score;
    HeroForm& hero = x.t.c.forms.hero;
    ASSERT_TRUE(score.loaded && hero.loaded);
    EXPECT_FALSE(score.visible || hero.visible);
    EXPECT_EQ(score.width, k.scoreWidth);
    EXPECT_EQ(score.height, k.scoreHeight);
    EXPECT_EQ(hero.width, k.heroWidth);
    EXPECT_EQ(hero.height, k.heroHeight);
    EXPECT_EQ(score.State[0].fontsize, k.listFont);
    EXPECT_TRUE(score.State[4].fixedPitch && hero.Grade[2].fixedPitch && hero.Num.fixedPitch);
    EXPECT_EQ(score.caption, "战绩板");
    EXPECT_EQ(hero.caption, "英雄榜");
    EXPECT_EQ(hero.Label1.caption, "局 数");
    for (Form* board : {static_cast<Form*>(&score), static_cast<Form*>(&hero)}) {
      x.main().left = 1500;
      x.main().top = 600;
      x.t.Input("MainForm", "AnNiu", board == &score ? kButtonRecord : kButtonHistory, InputKind::Click);
      EXPECT_TRUE(board->visible);
      EXPECT_EQ(board->left, (x.main().Pic1.width - board->width) / 2 + 1500) << board->Name();
      EXPECT_EQ(board->top, (x.main().Pic1.height - board->height) / 2 + 600) << board->Name();
      // Every control of the board lies inside it.
      board->ForEachControl([&](const std::string& name, int, Control& ctl) {
        if (!ctl.exists) return;
        EXPECT_GE(ctl.left, 0) << name;
        EXPECT_LE((ctl.left + ctl.width) * 15, board->width + 1e-6) << name;
        EXPECT_LE((ctl.top + ctl.height) * 15, board->height + 1e-6) << name;
      });
      x.t.Input(board->Name(), "Image1", -1, InputKind::Click);
      EXPECT_FALSE(board->visible) << "the close picture";
    }
  }
}

RoundResult Round(std::int64_t own, std::int64_t left, std::int64_t right) {
  RoundResult m;
  m.roomStake = 50;
  m.rows = {ResultRow{kOwnMask, own, own, 3}, ResultRow{kLeftMask, left, left, 3}, ResultRow{kRightMask, right, right, 3}};
  return m;
}

// The hero board shows its latest rounds, every list from the same round on, so that a round
// number always stands beside that round's results.
TEST(Boards, TheHeroBoardShowsItsLatestRoundsInStep) {
  for (const int rounds : {5, kHeroRows, kHeroRows + 3}) {
    SeatedTable x;
    ASSERT_TRUE(x.ok);
    for (int i = 1; i <= rounds; ++i) ASSERT_FALSE(x.Receive(Round(100 * i, -50 * i, -50 * i)));
    x.t.Input("MainForm", "AnNiu", kButtonHistory, InputKind::Click);
    HeroForm& hero = x.t.c.forms.hero;
    ASSERT_TRUE(hero.visible);
    const int top = std::max(0, rounds - kHeroRows);
    EXPECT_EQ(hero.Num.topindex, top) << rounds;
    for (const Control& g : hero.Grade) EXPECT_EQ(g.topindex, top) << rounds;
    EXPECT_EQ(hero.Num.items[std::size_t(hero.Num.topindex)], RightAlign(std::to_string(top + 1), 12));
    EXPECT_EQ(hero.Grade[0].items[std::size_t(top)], RightAlign(DecimalText(100.0 * (top + 1)) + "金币", 13));
  }
}

// A hero board made after rounds were written to it opens at each seat's last line, the round
// numbers with them; it comes back from minimised.
TEST(Boards, AHeroBoardMadeLateOpensAtTheLastLines) {
  LiveTable x;
  ASSERT_TRUE(x.Open());
  HeroForm& hero = x.t.c.forms.hero;
  hero.minimized = true;
  hero.Num.items = {"1", "2", "3"};
  hero.Grade[0].items = {"a", "b", "c"};
  hero.Grade[2].items = {"x"};
  LoadBoard(x.t.c, hero);
  EXPECT_TRUE(hero.loaded);
  EXPECT_FALSE(hero.minimized);
  EXPECT_EQ(hero.Grade[0].topindex, 2);
  EXPECT_EQ(hero.Grade[1].topindex, 0) << "an empty list stays";
  EXPECT_EQ(hero.Grade[2].topindex, 0);
  EXPECT_EQ(hero.Num.topindex, 2);
}

TEST(Boards, RightAlignPadsShortTextsOnly) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1", 12, "           1"},       {"123", 12, "         123"},     {"-300金币", 13, "       -300金币"},
      {"1234567890123", 13, "1234567890123"}, {"12345678901234", 13, "12345678901234"}, {"", 3, "   "},
      {"金币", 2, "金币"},                    {"x", 0, "x"},
  };
  for (const auto& [text, width, padded] : cases) EXPECT_EQ(RightAlign(text, width), padded) << text << width;
}

// Leaving the table empties both boards of heads, names and lines and puts them away.
TEST(Boards, LeavingTheTableClearsAndHidesThem) {
  SeatedTable x;
  ASSERT_TRUE(x.ok);
  for (int i = 0; i < kHeroRows + 2; ++i) ASSERT_FALSE(x.Receive(Round(100, -50, -50)));
  x.t.Input("MainForm", "AnNiu", kButtonHistory, InputKind::Click);
  ScoreForm& score = x.t.c.forms.score;
  HeroForm& hero = x.t.c.forms.hero;
  score.visible = true;
  ASSERT_FALSE(score.State[0].items.empty());
  ASSERT_TRUE(hero.Tou[1].picture.has_value());
  x.t.Message(kMsgLeave);
  EXPECT_FALSE(score.visible || hero.visible);
  for (std::size_t s = 0; s < 3; ++s) {
    for (Form* board : {static_cast<Form*>(&score), static_cast<Form*>(&hero)}) {
      EXPECT_FALSE(board->Find("Tou", int(s))->picture.has_value()) << board->Name() << s;
      EXPECT_EQ(board->Find("ID", int(s))->caption, "") << board->Name() << s;
    }
    EXPECT_TRUE(score.State[s].items.empty());
    EXPECT_TRUE(score.State[s + 4].items.empty());
    EXPECT_TRUE(hero.Grade[s].items.empty());
    EXPECT_EQ(hero.Grade[s].topindex, 0);
  }
  EXPECT_TRUE(hero.Num.items.empty());
  EXPECT_EQ(hero.Num.topindex, 0);
  // The card has nobody left to show.
  x.t.Input("MainForm", "Tou", 1, InputKind::MouseMove);
  EXPECT_FALSE(x.t.c.forms.information.visible);
}

}  // namespace
}  // namespace zandorel::testing
