/*
 * Builds the list of picture recipes and renders any one of them to an image. Each recipe pairs a
 * resource id and a pixel size with a drawing callback. Catalogue fills one vector through group
 * helpers for tables and window chrome, cards, buttons, speech bubbles and heads, then sorts it by
 * id. Render later runs one recipe's callback on a fresh image. The callbacks capture their
 * parameters by value, so recipes can be rendered in any order once Catalogue has returned.
 */
#include "catalogue.h"

#include <QPainter>
#include <array>

#include "bubble_art.h"
#include "button_art.h"
#include "card_art.h"
#include "head_art.h"
#include "table_art.h"
#include "table_marks.h"

namespace zandorel::art {

// Ranks up to K (13) map to 300 + 13·suit + rank. A (14) and 2 (15) subtract 13 more, which moves
// them to the start of the suit's block. For suit 0, ranks 3..K give 303..313, A gives 301 and 2
// gives 302. Each suit therefore fills the 13 ids from 301 + 13·suit, and suit 3 ends at 352.
int ReducedCardId(int suit, int rank) { return rank <= 13 ? 300 + 13 * suit + rank : 287 + 13 * suit + rank; }

namespace {

struct Captioned {
  const char* caption;
  Tone tone;
};

// Table buttons by element pair: normal face 2k, face under the mouse 2k + 1.
constexpr std::array<Captioned, 10> kTableButtons = {{
    {"发送", Tone::Jade},
    {"聊天", Tone::Jade},
    {"开始", Tone::Gold},
    {"继续", Tone::Gold},
    {"设置", Tone::Jade},
    {"隐藏", Tone::Jade},
    {"战绩", Tone::Jade},
    {"历史", Tone::Jade},
    {"规则", Tone::Jade},
    {"退出", Tone::Crimson},
}};

void Add(std::vector<PictureRecipe>& out, int id, QSize size, std::function<void(QPainter&, QSizeF)> paint, bool opaque = false) {
  out.push_back(PictureRecipe{id, size, opaque, std::move(paint)});
}

// The caption becomes a QString once here, and the lambda keeps that copy for every later render.
void AddButton(std::vector<PictureRecipe>& out, int id, QSize size, const char* caption, Tone tone, Face face) {
  QString text = QString::fromUtf8(caption);
  Add(out, id, size, [text, tone, face](QPainter& p, QSizeF s) { PaintButton(p, s, text, tone, face); });
}

// Both green tables share one painter and differ only in size, because each callback takes its
// size from the recipe.
void Tables(std::vector<PictureRecipe>& out) {
  Add(out, kTableGreen, {1024, 768}, [](QPainter& p, QSizeF s) { PaintTableFelt(p, s, Felt::Green); }, true);
  Add(out, kTableSmall, {800, 600}, [](QPainter& p, QSizeF s) { PaintTableFelt(p, s, Felt::Green); }, true);
  Add(out, kTableBlue, {1024, 768}, [](QPainter& p, QSizeF s) { PaintTableFelt(p, s, Felt::Blue); }, true);
  Add(out, kWindowSkin, {46, 220}, [](QPainter& p, QSizeF s) { PaintWindowSkin(p, s); }, true);
  Add(out, kWindowIcon, {16, 16}, [](QPainter& p, QSizeF s) { PaintWindowIcon(p, s); });
  for (int f = 0; f < 3; ++f) {
    Add(out, kMinimise + f, {19, 17}, [f](QPainter& p, QSizeF s) { PaintChromeButton(p, s, Chrome::Minimise, ChromeFace(f)); });
    Add(out, kClose + f, {19, 17}, [f](QPainter& p, QSizeF s) { PaintChromeButton(p, s, Chrome::Close, ChromeFace(f)); });
  }
  Add(out, kLandlord, {64, 64}, [](QPainter& p, QSizeF s) { PaintLandlordMarker(p, s); });
  Add(out, kTurnClock, {100, 44}, [](QPainter& p, QSizeF s) { PaintTurnClock(p, s); });
  Add(out, kWildFrame, {80, 108}, [](QPainter& p, QSizeF s) { PaintWildFrame(p, s); });
}

// Each face is added twice from the same lambda, at full and at reduced size; the lambda draws at
// whatever size the recipe gives it.
void Cards(std::vector<PictureRecipe>& out) {
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 3; rank <= 15; ++rank) {
      auto face = [suit, rank](QPainter& p, QSizeF s) { PaintCardFace(p, s, suit, rank); };
      // The full-scale id is 16·suit + rank, so suit 2 rank 10 gives 42. The suits occupy 3..15,
      // 19..31, 35..47 and 51..63.
      Add(out, 16 * suit + rank, {92, 122}, face);
      Add(out, ReducedCardId(suit, rank), {72, 95}, face);
    }
  // The jokers take 16 and 17, which fall between suit 0 and suit 1 at full scale. Their reduced
  // ids are 353 and 354, just after suit 3's reduced block. Suit is passed as 0 because it is
  // ignored for jokers.
  for (int joker : {16, 17}) {
    auto face = [joker](QPainter& p, QSizeF s) { PaintCardFace(p, s, 0, joker); };
    Add(out, joker, {92, 122}, face);
    Add(out, joker == 16 ? 353 : 354, {72, 95}, face);
  }
  // PaintCardBack takes a rect, so the recipe size becomes a rect anchored at the origin.
  Add(out, 18, {78, 103}, [](QPainter& p, QSizeF s) { PaintCardBack(p, QRectF(QPointF(0, 0), s), BackStyle::A); });
  // Fans of 1..20 backs go to 130..149 for style A and 260..279 for style B, each sized by FanSize
  // for its count.
  for (int n = 1; n <= 20; ++n) {
    Add(out, 129 + n, FanSize(n, BackStyle::A), [n](QPainter& p, QSizeF s) { PaintBackFan(p, s, n, BackStyle::A); });
    Add(out, 259 + n, FanSize(n, BackStyle::B), [n](QPainter& p, QSizeF s) { PaintBackFan(p, s, n, BackStyle::B); });
  }
}

void Buttons(std::vector<PictureRecipe>& out) {
  // Table buttons, full scale 150..169 and reduced 283..300 (elements 2..19).
  for (int i = 0; i < 20; ++i) {
    // Each table button kind covers two consecutive elements: i / 2 picks the kind and i % 2 picks
    // the normal or hover face. For example, i = 5 is the third kind under the mouse, with id 155.
    const Captioned& b = kTableButtons[std::size_t(i / 2)];
    Face face = i % 2 ? Face::Hover : Face::Normal;
    // The first pair is smaller and gets no reduced copy. The others also get reduced ids 281 + i,
    // which gives 283..300.
    AddButton(out, 150 + i, i < 2 ? QSize(48, 30) : QSize(55, 31), b.caption, b.tone, face);
    if (i >= 2) AddButton(out, 281 + i, {43, 24}, b.caption, b.tone, face);
  }
  // Window buttons.
  AddButton(out, 170, {70, 29}, "确定", Tone::Gold, Face::Normal);
  AddButton(out, 171, {70, 29}, "确定", Tone::Gold, Face::Hover);
  AddButton(out, 172, {70, 29}, "取消", Tone::Slate, Face::Normal);
  AddButton(out, 173, {70, 29}, "取消", Tone::Slate, Face::Hover);
  AddButton(out, 174, {64, 26}, "关闭", Tone::Crimson, Face::Normal);
  AddButton(out, 175, {64, 26}, "开启", Tone::Jade, Face::Normal);
  AddButton(out, 176, {64, 26}, "蓝底", Tone::Azure, Face::Normal);
  AddButton(out, 177, {64, 26}, "绿底", Tone::Jade, Face::Normal);
  // Play, hint and pass: normal, under the mouse, disabled.
  const Captioned turn[3] = {{"出牌", Tone::Gold}, {"提示", Tone::Jade}, {"过", Tone::Azure}};
  // Face(f) takes the Face value at position f, so the order of Face's values decides which look
  // each id gets: 178..180, 181..183 and 184..186.
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 3; ++f) AddButton(out, 178 + 3 * k + f, {66, 38}, turn[k].caption, turn[k].tone, Face(f));
  // Sort, previous trick, deselect: normal and under the mouse.
  const char* const small[3] = {"排序", "上一轮", "恢复"};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 2; ++f) AddButton(out, 187 + 2 * k + f, {62, 25}, small[k], Tone::Walnut, Face(f));
  // Bids.
  const char* const bids[3] = {"10分", "20分", "30分"};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 2; ++f) AddButton(out, 212 + 2 * k + f, {62, 34}, bids[k], Tone::Gold, Face(f));
  // Ready marks by wealth class.
  for (int c = 0; c < 3; ++c) Add(out, 280 + c, {70, 29}, [c](QPainter& p, QSizeF s) { PaintReadyMark(p, s, c); });
}

// For each of three seats, four sayings take 218 + 4·seat onward and three more take 230 + 3·seat
// onward, which gives 218..229 and 230..238. Bubble sizes come from BubbleSize of each saying.
void Bubbles(std::vector<PictureRecipe>& out) {
  for (int seat = 0; seat < 3; ++seat) {
    const Saying four[4] = {Saying::Bombard, Saying::Bomb, Saying::Rocket, Saying::Landlord};
    for (int k = 0; k < 4; ++k)
      Add(out, 218 + 4 * seat + k, BubbleSize(four[k]), [seat, s = four[k]](QPainter& p, QSizeF sz) { PaintBubble(p, sz, s, seat); });
    const Saying three[3] = {Saying::Bid10, Saying::Bid20, Saying::Pass};
    for (int k = 0; k < 3; ++k)
      Add(out, 230 + 3 * seat + k, BubbleSize(three[k]), [seat, s = three[k]](QPainter& p, QSizeF sz) { PaintBubble(p, sz, s, seat); });
  }
}

// Twenty heads take ids 240..259, all at 85 × 90, the design size that PaintHead draws in.
void Heads(std::vector<PictureRecipe>& out) {
  for (int i = 0; i < 20; ++i) Add(out, 240 + i, {85, 90}, [i](QPainter& p, QSizeF s) { PaintHead(p, s, i); });
}

}  // namespace

// The helpers append in group order rather than id order; the final sort alone gives the id order
// that callers get.
std::vector<PictureRecipe> Catalogue() {
  std::vector<PictureRecipe> out;
  Tables(out);
  Cards(out);
  Buttons(out);
  Bubbles(out);
  Heads(out);
  std::sort(out.begin(), out.end(), [](const PictureRecipe& a, const PictureRecipe& b) { return a.id < b.id; });
  return out;
}

// Paints in a 32-bit format, then converts to the output format: RGB888 for opaque pictures and
// non-premultiplied ARGB32 for the rest.
QImage Render(const PictureRecipe& recipe) {
  QImage img(recipe.size, recipe.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  // Whatever the callback leaves unpainted stays black in opaque pictures and transparent in the
  // others.
  img.fill(recipe.opaque ? Qt::black : Qt::transparent);
  {
    // The painter lives in its own block so that it is destroyed, ending painting, before the
    // image is converted.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    recipe.paint(p, QSizeF(recipe.size));
  }
  return img.convertToFormat(recipe.opaque ? QImage::Format_RGB888 : QImage::Format_ARGB32);
}

}  // namespace zandorel::art
