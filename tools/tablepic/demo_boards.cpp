#include "tablepic/demo_boards.h"

#include "chrome/layout.h"
#include "flow/chat.h"
#include "flow/chat_filter.h"
#include "flow/hand_display.h"
#include "flow/seats.h"
#include "flow/settlement.h"
#include "flow/side_windows.h"
#include "flow/table_play.h"
#include "media/card_face.h"
#include "media/picture_tables.h"
#include "session/round_reset.h"

namespace zandorel {

namespace {

constexpr int kWildRank = 9;

CardCode Card(int rank, int suitBit, int id) { return MakeCardCode(rank, suitBit, rank == kWildRank, id); }

void Seat(MainForm& m, const TableState& st, int r, const char* name, const char* gold, const char* level, int face) {
  m.Tou[std::size_t(r)].picture = st.pictures.FacePictureIds[std::size_t(face)];
  m.Nid[std::size_t(r)].caption = name;
  m.Cash[std::size_t(r)].caption = gold;
  m.Level[std::size_t(r)].caption = level;
}

void ShowFan(Client& c, int seat, int n) {
  Control& fan = c.forms.main.shanImage[std::size_t(seat - 1)];
  const DesignSize size = kFanSizes[0][std::size_t(n - 1)];
  LoadPicture(fan, c.st.pictures.BackPictureIds, n - 1);
  fan.width = size.width * double(c.st.layout.ScaleX);
  fan.height = size.height * double(c.st.layout.ScaleY);
  fan.visible = true;
  c.forms.main.BringToFront(fan);
}

// A player's seat message as the server sends it.
wire::from_server::SeatInfo Profile(const char* nickname, const char* face, const char* region, std::uint64_t points,
                                    std::uint64_t credit, std::int32_t logins, std::int32_t drops, std::int32_t wins,
                                    std::int32_t losses) {
  wire::from_server::SeatInfo m;
  m.nickname = nickname;
  m.face = face;
  m.sex = face[0] == 'm' ? 1 : 0;
  m.region = region;
  m.points = points;
  m.credit = credit;
  m.logins = logins;
  m.disconnects = drops;
  m.wins = wins;
  m.losses = losses;
  m.wealth = 30000;
  return m;
}

// One round's end: the left and right seats' remaining cards, and the three rows (own, left, right).
void Settle(Client& c, int leftCards, int rightCards, std::array<std::int64_t, 3> total, std::array<std::int64_t, 3> final,
            bool landlordWon) {
  using wire::from_server::RoundResult;
  TableState& st = c.st;
  RoundResult m;
  m.roomStake = 100;
  m.revealedMasks = {2, 4};
  st.Seats[1].CardCount = std::int16_t(leftCards);
  st.Seats[2].CardCount = std::int16_t(rightCards);
  st.trick.OpponentNextSlot = {0, 0};
  for (int t = 0; t < wire::from_server::kMaxShownCards; ++t) {
    m.revealedCards[0][std::size_t(t)] = Card(3 + t % 12, 1 << (t % 4), 40 + t);
    m.revealedCards[1][std::size_t(t)] = Card(14 - t % 10, 1 << ((t + 1) % 4), 70 + t);
  }
  m.landlordWonDoubled = landlordWon;
  for (std::size_t r = 0; r < 3; ++r)
    m.rows[r] = {std::uint8_t(1 << r), total[r], final[r], std::uint8_t(r == 0 ? 3 : r == 1 ? 5 : 2)};
  st.round.WentOutSeat = total[0] > 0 ? 0 : 1;
  OnRoundResult(c, m);
}

}  // namespace

void BuildDemoSeats(Client& c, bool small, bool settled) {
  BuildDemoTable(c, small);
  TableState& st = c.st;
  st.Seats[0].SeatMask = 1;
  const wire::from_server::SeatInfo seats[3] = {
      Profile("青竹", "m4", "杭州", 12860, 100, 57, 2, 31, 22),
      Profile("远山", "w3", "成都", 40210, 98, 1204, 17, 612, 540),
      Profile("白鹭", "m7", "厦门", 9560, 100, 12, 0, 5, 6),
  };
  for (int r = 0; r < 3; ++r) {
    PlayerProfile& p = st.Profiles[std::size_t(r)];
    DecodeProfile(seats[r], p);
    // The heads and names the seat messages put on both boards.
    for (Form* board : {static_cast<Form*>(&c.forms.score), static_cast<Form*>(&c.forms.hero)}) {
      LoadBoard(c, *board);
      board->Find("Tou", r)->picture = st.pictures.FacePictureIds[std::size_t(*HeadPictureIndex(p.Face, 0))];
      board->Find("ID", r)->caption = p.Nickname;
    }
  }
  if (!settled) return;

  // The own seat went out: its hand and the play buttons are gone.
  MainForm& m = c.forms.main;
  for (Control& card : m.cardImage0) card.visible = false;
  for (Control& card : m.cardImage1) card.visible = false;
  for (Control& b : m.Operation) b.visible = false;
  st.Seats[0].CardCount = 0;
  Settle(c, 5, 3, {600, -300, -300}, {582, -300, -300}, false);
  Settle(c, 2, 7, {-1200, 600, 600}, {-1200, 582, 582}, false);
  Settle(c, 6, 4, {300, -150, -150}, {291, -150, -150}, false);
  Settle(c, 1, 9, {-600, 300, 300}, {-600, 291, 291}, false);
  // The last round: a hard bomb of sevens and the rocket in a wild round, the landlord out first.
  st.plays.BombLog = {};
  st.plays.BombLog[0] = 4;
  st.plays.BombLog[1] = HardBomb;
  st.plays.BombLog[2] = 7;
  st.plays.BombLog[3] = Rocket;
  st.plays.BombLog[4] = 0;
  c.rules.WildCount = 4;
  st.auction.BaseScore = 30;
  Settle(c, 6, 4, {9600, -4800, -4800}, {9312, -4800, -3650}, true);
}

void BuildDemoTable(Client& c, bool small) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  SizeTableWindow(c, small ? 800 : 1280, small ? 600 : 1024);
  FillPictureTables(st);
  LayoutFirstPass(c);
  m.loaded = m.visible = true;
  LayoutSecondPass(c);
  ResetTableDisplay(c);
  ResetRoundState(c);
  st.round.RoundInProgress = true;
  st.round.WildCard = Card(kWildRank, 1, 0);
  st.round.MayPlay = true;

  m.Location.caption = "东区 一号桌";
  m.lblWild.caption = "百搭牌：9";
  m.lblWild.forecolor = 0xFFE9A8;
  Seat(m, st, 0, "青竹", "金币 12800", "三段", 3);
  Seat(m, st, 1, "远山", "金币 40210", "五段", 12);
  Seat(m, st, 2, "白鹭", "金币 9560", "二段", 6);
  m.Sysmsg[0].items = {"远山 叫了 30 分，成为地主"};
  m.Sysmsg[1].items = {"本局百搭牌为 9，共四张"};

  // The round's four wild nines beside the wild label.
  for (int i = 0; i < 4; ++i) {
    Control& wild = m.imgWugo[std::size_t(i)];
    LoadPicture(wild, st.pictures.CardPictureIds, CardFace(Card(kWildRank, 1 << i, 0)));
    wild.visible = true;
    m.BringToFront(wild);
  }
  // The left seat is the landlord; the bottom cards lie face up.
  PlaceScaled(st, m.imgDizhu, 250, 100, 64, 64);
  m.imgDizhu.visible = true;
  const CardCode bottom[3] = {Card(14, 8, 60), Card(6, 2, 61), Card(16, 0, 62)};
  for (std::size_t i = 0; i < 3; ++i) {
    LoadPicture(m.imgDipai[i], st.pictures.CardPictureIds, CardFace(bottom[i]));
    m.imgDipai[i].visible = true;
  }

  // The own hand as dealt, then ordered as the table orders it once the landlord is known.
  SeatRecord& own = st.Seats[0];
  const CardCode hand[17] = {Card(3, 1, 1),   Card(9, 2, 2),   Card(15, 4, 3), Card(7, 8, 4),   Card(12, 1, 5),
                             Card(17, 0, 6),  Card(10, 2, 7),  Card(5, 4, 8),  Card(7, 2, 9),   Card(14, 1, 10),
                             Card(12, 8, 11), Card(9, 8, 12),  Card(11, 4, 13), Card(4, 1, 14), Card(13, 2, 15),
                             Card(8, 4, 16),  Card(15, 1, 17)};
  own.CardCount = 17;
  for (int i = 0; i < 17; ++i) {
    own.HandSlots[std::size_t(i)] = {hand[i], std::int16_t(i)};
    ShowCardFace(c, 0, i, CardFace(hand[i]));
    m.cardImage0[std::size_t(i)].top = st.round.HandBaseTop;
  }
  LayOutOwnHand(c);
  SortHand(c, 0, 17, true, 0);
  st.trick.PlainOrderShown = true;
  // The two sevens raised, as a player about to play them.
  for (int i = 0; i < 17; ++i)
    if (RankOf(own.HandSlots[std::size_t(i)].card) == 7) RaiseCard(c, own.HandSlots[std::size_t(i)].imageIndex);

  // The landlord has 20 cards less the two it played; the other farmer holds 17.
  for (int seat = 1; seat < 3; ++seat) {
    st.Seats[std::size_t(seat)].CardCount = seat == 1 ? 18 : 17;
    for (int s = 0; s < kHandSlots; ++s) st.Seats[std::size_t(seat)].HandSlots[std::size_t(s)].imageIndex = std::int16_t(s);
  }
  ShowFan(c, 1, 18);
  ShowFan(c, 2, 17);

  // The landlord's pair of sixes, one of them a wild nine, at its play anchor with the wild frame.
  const SeatRecord& left = st.Seats[1];
  const CardCode pair[2] = {Card(6, 4, 30), Card(kWildRank, 4, 31)};
  for (int i = 0; i < 2; ++i) {
    Control& card = m.cardImage1[std::size_t(i)];
    ShowCardFace(c, 1, i, CardFace(pair[i]));
    card.left = RowLeft(left.AnchorX, st.layout.ScaleX, 80, 2, i, card.width);
    card.top = left.AnchorY;
    card.visible = true;
    m.BringToFront(card);
    st.trick.TrickImages[std::size_t(i)][1] = std::int16_t(i);
    if (IsWild(pair[i])) LayWildFrame(c, 1, card);
  }
  st.trick.TrickImages[kTrickCountRow][1] = 2;
  st.trick.OpponentNextSlot[0] = 2;

  // The own turn: play, hint and pass come up beside sort, previous trick and deselect.
  for (Control& b : m.Operation) {
    b.visible = b.enabled = true;
    m.BringToFront(b);
  }
}

void AddDemoChat(Client& c) {
  TableState& st = c.st;
  // Own seat mask 2: the left seat is 4 and the right seat 1.
  st.Seats[0].SeatMask = 2;
  st.Profiles[1].Nickname = "远山";
  st.Profiles[1].Tag = "高手";
  st.Profiles[2].Nickname = "白鹭";
  st.Profiles[2].Tag = "新手";
  c.chatFilter = {"他妈的", "shit"};
  const wire::from_server::ChatLine lines[] = {
      {4, "大家好，今天手气不错！"},
      {1, "你好你好，慢点出，我还没看清楚牌呢shit"},
      {2, "地主这把要输了吧？"},
      {0, "系统消息：本桌底分为 30 分"},
      {4, "别急他妈的，好戏在后头，看我一手炸弹把你们都炸回去，let's see what you have got!"},
      {2, "好牌！"},
  };
  for (const auto& line : lines) OnChatMessage(c, line);
  ToggleChatWindow(c);
}

}  // namespace zandorel
