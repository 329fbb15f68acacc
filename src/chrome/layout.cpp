#include "chrome/layout.h"

#include <string>

#include "media/button_faces.h"
#include "media/picture_tables.h"

namespace zandorel {

void PlaceScaled(const TableState& st, Control& ctl, double x, double y, double w, double h) {
  ctl.left = x * double(st.layout.ScaleX);
  ctl.top = y * double(st.layout.ScaleY);
  ctl.width = w * double(st.layout.ScaleX);
  ctl.height = h * double(st.layout.ScaleY);
}

namespace {

// The own seat's pass bubble; the side seats' follow three ids apart.
constexpr int kPassBubbleId = 232 + 3;

// The bubbles' pictures by id from 218: "轰炸", "炸", "火箭", "我做地主" for the own, left and right
// seat in turn, then "10分", "20分", "过" likewise.
constexpr DesignSize kBubbleSizes[kLastBubblePictureId - kFirstBubblePictureId + 1] = {
    {134, 120}, {89, 116}, {134, 120}, {219, 142}, {134, 120}, {89, 116}, {134, 120},
    {219, 142}, {134, 120}, {89, 116}, {134, 120}, {219, 142}, {124, 116}, {124, 116},
    {89, 116},  {124, 116}, {124, 116}, {89, 116}, {124, 116}, {124, 116}, {89, 116}};

// The lower corner of a bubble on its seat's side: right of the left seat's widest fan and of its
// landlord mark, left of the right seat's, above the band where the side seats' played cards lie.
constexpr double kBubbleLeftSeatX = 338, kBubbleRightSeatX = 1024 - 378, kBubbleBottom = 276;

}  // namespace

DesignSize BubbleSize(int pictureId) {
  if (pictureId < kFirstBubblePictureId || pictureId > kLastBubblePictureId) return kBubbleSizes[0];
  return kBubbleSizes[pictureId - kFirstBubblePictureId];
}

void PlaceBubble(const TableState& st, Control& bubble, int s, int pictureId) {
  const DesignSize size = BubbleSize(pictureId);
  const double left = s == 1 ? kBubbleLeftSeatX : kBubbleRightSeatX - size.width;
  PlaceScaled(st, bubble, left, kBubbleBottom - size.height, size.width, size.height);
}

void SizeTableWindow(Client& c, int screenWidthPx, int screenHeightPx) {
  MainForm& m = c.forms.main;
  TableState& st = c.st;
  for (Control* ctl : {&m.Pic1, &m.Pic2, &m.pic3, &m.pic4, &m.Skin, &m.ImgIcon, &m.lcaption, &m.LbMove})
    ctl->twips = true;
  for (Control& x : m.ImgMin) x.twips = true;
  for (Control& x : m.ImgClose) x.twips = true;

  m.top = 0;
  if (screenHeightPx < 769) {
    m.height = screenHeightPx * 15.0;
    m.Pic1.top = 0;
    m.Pic1.height = m.height;
  } else {
    m.height = 11940;
    m.Pic1.top = 300;
    m.Pic1.height = m.height - 420;
  }
  m.left = 0;
  if (screenWidthPx < 1025) {
    m.width = screenWidthPx * 15.0;
    m.Pic1.left = 0;
    m.Pic1.width = m.width;
  } else {
    m.width = 15600;
    m.Pic1.left = 120;
    m.Pic1.width = m.width - 240;
    PlaceFrame(c);
  }
  m.firstPhase = false;

  bool reduced = screenHeightPx < 768 || screenWidthPx < 1024;
  st.layout.ScaleX = st.layout.ScaleY = reduced ? kReducedScale : 1.0f;
  m.Pic2.width = 800 * 15;
  m.Pic2.height = 600 * 15;
  m.Pic2.picture = kPictureTableSmall;
  m.pic3.picture = kPictureTableGreen;
  m.pic4.picture = kPictureTableBlue;
  if (reduced) {
    m.Pic1.picture = m.Pic2.picture;
    m.SendToBack(m.Pic1);
  } else {
    m.Pic1.picture = kPictureTableGreen;
  }

  // The message strip along the bottom of the table.
  for (std::size_t i = 0; i < 2; ++i) {
    Control& list = m.Sysmsg[i];
    PlaceScaled(st, list, 16, 692 + 22.0 * double(i), 430, 20);
    list.fontsize = reduced ? 8 : 9;
    list.forecolor = 0xFFF2C0;
  }
}

void PlaceFrame(Client& c) {
  MainForm& m = c.forms.main;
  m.Skin.picture = kPictureSkin;
  m.ImgIcon.picture = kPictureIcon;
  for (std::size_t i = 1; i < 4; ++i) {
    m.ImgMin[i].picture = kPictureMinimizeFaces + int(i) - 1;
    m.ImgClose[i].picture = kPictureCloseFaces + int(i) - 1;
  }
  m.ImgMin[0].picture = m.ImgMin[1].picture;
  m.ImgClose[0].picture = m.ImgClose[1].picture;
  m.ImgIcon.left = 50;
  m.ImgIcon.top = 50;
  m.ImgIcon.width = m.ImgIcon.height = 240;
  for (std::size_t i = 0; i < 4; ++i) {
    for (ControlArray* a : {&m.ImgClose, &m.ImgMin}) {
      (*a)[i].width = 19 * 15;
      (*a)[i].height = 17 * 15;
      (*a)[i].visible = i == 0;
    }
  }
  Control& close = m.ImgClose[0];
  Control& min = m.ImgMin[0];
  close.top = min.top = 25;
  // The window has no system frame: its inner width is its whole width, the painted frame included.
  close.left = m.width - close.width - 70;
  min.left = close.left - min.width - 30;
  m.LbMove.left = 290;
  m.LbMove.top = 0;
  m.LbMove.width = min.left - 290;
  m.LbMove.height = 300;
  m.lcaption.left = 300;
  m.lcaption.top = 25;
  m.lcaption.width = 4000;
  m.lcaption.height = 255;
  m.lcaption.forecolor = 0xFFFFFF;

  // The top and bottom bars of the frame, between its corners and beside the play area, so that
  // the pointer on them is seen; beneath the chrome that lies on the title strip.
  const double tableBottom = m.Pic1.top + m.Pic1.height;
  for (Control* bar : {&m.imgDinglan, &m.imgDilan}) {
    bar->twips = true;
    bar->left = 120;
    bar->width = m.width - 240;
    m.SendToBack(*bar);
  }
  m.imgDinglan.top = 0;
  m.imgDinglan.height = m.Pic1.top;
  m.imgDilan.top = tableBottom;
  m.imgDilan.height = m.height - tableBottom;
}

std::vector<SkinPiece> FramePieces(const MainForm& m) {
  // The skin holds the frame once: 120-wide columns at both sides (the right one from column 570),
  // a 300-high title strip above a 2880-high side edge, and a 120-high bottom row from row 3180.
  constexpr double kSide = 120, kTitle = 300, kRightColumn = 570, kBottomRow = 3180, kEdgeHeight = 2880;
  const double w = m.width, h = m.height;
  const double middleWidth = kRightColumn - kSide;
  return {
      {0, 0, kSide, kTitle, 0, 0, kSide, kTitle},
      {kRightColumn, 0, kSide, kTitle, w - kSide, 0, kSide, kTitle},
      {0, kBottomRow, kSide, kSide, 0, h - kSide, kSide, kSide},
      {kRightColumn, kBottomRow, kSide, kSide, w - kSide, h - kSide, kSide, kSide},
      {kSide, 0, middleWidth, kTitle, kSide, 0, w - 2 * kSide, kTitle},
      {kSide, kBottomRow, middleWidth, kSide, kSide, h - kSide, w - 2 * kSide, kSide},
      {0, kTitle, kSide, kEdgeHeight, 0, kTitle, kSide, h - kTitle - kSide},
      {kRightColumn, kTitle, kSide, kEdgeHeight, w - kSide, kTitle, kSide, h - kTitle - kSide},
  };
}

void LayoutFirstPass(Client& c) {
  MainForm& m = c.forms.main;
  const TableState& st = c.st;
  // The table buttons in a row along the bottom right, each the size of its picture.
  double x = 470;
  for (std::size_t k = 0; k < m.AnNiu.size(); ++k) {
    bool narrow = k < 2;
    double w = narrow ? 48 : 55;
    PlaceScaled(st, m.AnNiu[k], x, 724, w, narrow ? 30 : 31);
    m.AnNiu[k].picture = ButtonPictureId(st, TableButtonNormalElement(st, int(k)));
    x += w + 4;
  }
  // Each seat's head with its name, gold and level below it. The side seats sit low at the table's
  // edges, under the band their played cards take and clear of the clocks, fans and revealed hands
  // above; their ready marks beside the head, towards the middle. The own seat's mark is above its head.
  static constexpr double kHeads[3][2] = {{36, 560}, {24, 396}, {930, 396}};
  static constexpr double kReadyMarks[3][2] = {{36, 526}, {98, 412}, {856, 412}};
  for (std::size_t r = 0; r < 3; ++r) {
    for (ControlArray* a : {&m.Tou, &m.Nid, &m.Cash, &m.Level, &m.OK}) (*a)[r].exists = true;
    double x = kHeads[r][0], y = kHeads[r][1];
    PlaceScaled(st, m.Tou[r], x, y, 70, 62);
    PlaceScaled(st, m.Nid[r], x - 14, y + 64, 98, 16);
    PlaceScaled(st, m.Cash[r], x - 14, y + 80, 98, 16);
    PlaceScaled(st, m.Level[r], x - 14, y + 96, 98, 16);
    PlaceScaled(st, m.OK[r], kReadyMarks[r][0], kReadyMarks[r][1], 70, 29);
    for (ControlArray* a : {&m.Nid, &m.Cash, &m.Level}) {
      (*a)[r].forecolor = 0xFFFFFF;
      (*a)[r].fontsize = st.layout.ScaleX < 1 ? 8 : 9;
    }
  }
  // The wild rank and cards sit right of the first advert panel (8..168), left of the bottom cards.
  PlaceScaled(st, m.lblWild, 186, 12, 160, 20);
  PlaceScaled(st, m.imgLocation, 352, 6, 320, 30);
  PlaceScaled(st, m.Location, 362, 10, 300, 24);
  m.Location.forecolor = 0xFFE9A8;
  if (m.Location.fontsize == 9) m.Location.fontsize = 12;
}

void LayoutSecondPass(Client& c) {
  MainForm& m = c.forms.main;
  const TableState& st = c.st;
  const bool full = st.layout.ScaleX == 1.0f;
  // Play, hint and pass sit in the own play area, which is empty while the own turn is open; sort,
  // previous trick and deselect stay out all round, in a column right of the own hand.
  for (std::size_t k = 0; k < 3; ++k) PlaceScaled(st, m.Operation[k], 389 + 78.0 * double(k), 470, 66, 38);
  for (std::size_t k = 3; k < 6; ++k) PlaceScaled(st, m.Operation[k], 900, 580 + 32.0 * double(k - 3), 62, 25);
  for (std::size_t k = 0; k < m.Operation.size(); ++k)
    if (const int id = ButtonFacePicture(st, ButtonRow::Operation, int(k), false)) m.Operation[k].picture = id;
  // The bids in one row over the own play area; the no-bid button wears the larger pass face.
  for (std::size_t k = 0; k < m.btnJiaofen.size(); ++k) {
    const bool pass = k == 3;
    PlaceScaled(st, m.btnJiaofen[k], 359 + 72.0 * double(k), pass ? 468 : 470, pass ? 66 : 62, pass ? 38 : 34);
    if (const int id = ButtonFacePicture(st, ButtonRow::Bid, int(k), false)) m.btnJiaofen[k].picture = id;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    PlaceScaled(st, m.imgWugo[k], 196 + 36.0 * double(k), 36, 34, 46);
    // The frames lie over wild cards on the table, at the table cards' size.
    PlaceScaled(st, m.imgWugokuang[k], 0, 0, kTableCardWidth, kTableCardHeight);
  }
  for (std::size_t k = 0; k < 3; ++k) PlaceScaled(st, m.imgDipai[k], 440 + 50.0 * double(k), 48, 45, 60);
  PlaceScaled(st, m.Time_Img, 800, 550, kClockWidth, kClockHeight);
  m.Time_Img.picture = kPictureClock;
  PlaceScaled(st, m.Wugo, kRightClockLeft, 235, 0, 0);
  PlaceScaled(st, m.imgDizhu, 120, 590, 64, 64);
  m.imgDizhu.picture = kPictureLandlord;
  for (Control& frame : m.imgWugokuang) frame.picture = kPictureWildFrame;
  // The seconds, large and bold in the middle of the clock's plate.
  for (Control& digits : m.Number) {
    PlaceScaled(st, digits, 800 + kClockNumberLeft, 550 + kClockNumberTop, kClockNumberWidth, kClockNumberHeight);
    digits.fontsize = full ? 18 : 14;
    digits.fontbold = true;
    digits.alignment = kAlignCentre;
  }
  // The scores on the top rail, light on the dark wood, each after its words.
  PlaceScaled(st, m.imgDifen, 700, 12, 50, 20);
  PlaceScaled(st, m.lblDifen, 750, 12, 90, 20);
  PlaceScaled(st, m.imgBeishu, 850, 12, 50, 20);
  PlaceScaled(st, m.lblBeishu, 900, 12, 90, 20);
  m.imgDifen.caption = "底分：";
  m.imgBeishu.caption = "倍数：";
  for (Control* x : {&m.imgDifen, &m.lblDifen, &m.imgBeishu, &m.lblBeishu}) {
    x->forecolor = 0xFFE9A8;
    x->fontsize = st.layout.ScaleX < 1 ? 9 : 10;
  }
  PlaceScaled(st, m.Chat, 16, 742, 330, 20);
  PlaceScaled(st, m.Lbchat, 352, 742, 60, 20);
  m.Lbchat.fontsize = full ? 9 : 8;
  PlaceScaled(st, m.Bird, 8, 44, 160, 120);
  PlaceScaled(st, m.imgAd2, 856, 44, 160, 120);
  m.WebBrowser1.left = m.Bird.left + 2;
  m.WebBrowser1.top = m.Bird.top + 2;
  m.WebBrowser1.width = m.Bird.width - 4;
  m.WebBrowser1.height = m.Bird.height - 4;
  m.WebBrowser2.left = m.imgAd2.left;
  m.WebBrowser2.top = m.imgAd2.top;
  m.WebBrowser2.width = m.imgAd2.width;
  m.WebBrowser2.height = m.imgAd2.height;
  m.Bird.visible = m.imgAd2.visible = false;

  // The speech bubbles of the left and right seats, each placed for its picture when it is shown.
  m.Speak[1].exists = m.Speak[2].exists = true;
  PlaceBubble(st, m.Speak[1], 1, kPassBubbleId);
  PlaceBubble(st, m.Speak[2], 2, kPassBubbleId + 3);
  // The fans of the hidden hands beside the heads, at the size of a dealt hand: below the landlord
  // marks and the advert panels, the right fan leaving room for the widest fan before the right head.
  const DesignSize dealt = kFanSizes[0][16];
  PlaceScaled(st, m.shanImage[0], 106, 166, dealt.width, dealt.height);
  PlaceScaled(st, m.shanImage[1], 1024 - 106 - kFanSizes[1][19].width, 166, dealt.width, dealt.height);

  // The card pictures: element 0 of each array is the prototype every further element copies. Own
  // cards show their pictures at their own size for the scale; the other seats' cards, and every
  // card lying on the table, come at the smaller table size.
  Control& own = m.cardImage0[0];
  own.width = full ? kCardPictureWidth : kSmallCardPictureWidth;
  own.height = full ? kCardPictureHeight : kSmallCardPictureHeight;
  for (ControlArray* seat : {&m.cardImage1, &m.cardImage2})
    PlaceScaled(st, (*seat)[0], 0, 0, kTableCardWidth, kTableCardHeight);
  for (ControlArray* seat : {&m.cardImage0, &m.cardImage1, &m.cardImage2}) {
    (*seat)[0].visible = false;
    for (std::size_t k = 1; k < seat->size(); ++k) (*seat)[k] = (*seat)[0];
  }
}

}  // namespace zandorel
