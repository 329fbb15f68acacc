#include "flow/side_windows.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "chrome/layout.h"
#include "flow/settlement.h"
#include "link/lobby_link.h"

namespace zandorel {

namespace {

constexpr std::uint32_t kTitleColour = 0xFFE9A8;
constexpr std::uint32_t kCaptionColour = 0xF0D890;
constexpr std::uint32_t kValueColour = 0xFFFFFF;
constexpr std::uint32_t kSheetColour = 0xFFF2C0;
constexpr std::uint32_t kFinalColour = 0xFFD060;

// The boards' columns from left to right as the seats sit at the table: left, own, right.
constexpr int kColumnSeat[3] = {1, 0, 2};

bool Reduced(const TableState& st) { return st.layout.ScaleX < 1; }

double FontSize(const TableState& st, double full, double reduced) { return Reduced(st) ? reduced : full; }

// A window's size from design pixels, in twips at the table's scale.
void SizeWindow(const TableState& st, Form& f, double w, double h) {
  f.width = std::round(w * double(st.layout.ScaleX)) * 15;
  f.height = std::round(h * double(st.layout.ScaleY)) * 15;
}

void Text(const TableState& st, Control& label, double x, double y, double w, double h, double full,
          double reduced, std::uint32_t colour) {
  PlaceScaled(st, label, x, y, w, h);
  label.fontsize = FontSize(st, full, reduced);
  label.forecolor = colour;
}

void Sheet(const TableState& st, Control& list, double x, double y, double w, double h, double full,
           double reduced, std::uint32_t colour) {
  Text(st, list, x, y, w, h, full, reduced, colour);
  list.fixedPitch = true;
}

// The pop-up: a caption and its value on each of nine rows.
void LayOutInformation(Client& c) {
  const TableState& st = c.st;
  InformationForm& f = c.forms.information;
  SizeWindow(st, f, 320, 250);
  for (std::size_t i = 0; i < f.Inf.size(); ++i) {
    const double top = 12 + 25.0 * double(i);
    Text(st, f.Label1[i], 18, top, 80, 22, 11, 10, kCaptionColour);
    PlaceScaled(st, f.Inf[i], 104, top, 200, 22);
    f.Inf[i].forecolor = kValueColour;
  }
}

// A board's frame: its size, name and close picture, and a head and nickname over each seat's
// column; `lists` lays out the column's lists below them.
struct BoardFrame {
  double width, height;
  double firstColumn, columnPitch, columnWidth;
};
void LayOutBoard(const TableState& st, Form& f, Control& title, Control& close, ControlArray& heads,
                 ControlArray& names, const BoardFrame& b,
                 const std::function<void(std::size_t seat, double x)>& lists) {
  SizeWindow(st, f, b.width, b.height);
  Text(st, title, 18, 10, 200, 24, 14, 11, kTitleColour);
  PlaceScaled(st, close, b.width - 32, 10, 19, 17);
  close.picture = kPictureCloseFaces;
  f.BringToFront(close);
  for (std::size_t col = 0; col < 3; ++col) {
    const auto s = std::size_t(kColumnSeat[col]);
    const double x = b.firstColumn + b.columnPitch * double(col);
    PlaceScaled(st, heads[s], x + 4, 42, 48, 51);
    Text(st, names[s], x + 58, 58, b.columnWidth - 58, 20, 11, 9, kValueColour);
    lists(s, x);
  }
}

void LayOutScoreBoard(Client& c) {
  const TableState& st = c.st;
  ScoreForm& f = c.forms.score;
  constexpr double kColumn = 184;
  // The upper lists hold the longest sheets (header, eight bombs, the landlord lines and the result)
  // at full scale, and all but the rarest at the reduced one.
  LayOutBoard(st, f, f.Label1, f.Image1, f.Tou, f.ID, {600, 478, 14, 192, kColumn}, [&](std::size_t s, double x) {
    Sheet(st, f.State[s], x, 100, kColumn, 330, 9, 8, kSheetColour);
    Sheet(st, f.State[s + 4], x, 436, kColumn, 28, 10, 8, kFinalColour);
  });
}

void LayOutHeroBoard(Client& c) {
  const TableState& st = c.st;
  HeroForm& f = c.forms.hero;
  constexpr double kColumn = 140;
  LayOutBoard(st, f, f.Label2, f.Image1, f.Tou, f.ID, {560, 414, 116, 146, kColumn}, [&](std::size_t s, double x) {
    Sheet(st, f.Grade[s], x, 128, kColumn, 272, 10, 8, kSheetColour);
  });
  Text(st, f.Label1, 22, 102, 90, 22, 11, 9, kCaptionColour);
  Sheet(st, f.Num, 14, 128, 96, 272, 10, 8, kCaptionColour);
}

std::size_t RowsOnHeroBoard(const HeroForm& f) {
  std::size_t rows = f.Num.items.size();
  for (const Control& g : f.Grade) rows = std::max(rows, g.items.size());
  return rows;
}

}  // namespace

std::string ProfileNumberText(double value) { return DecimalText(value); }

ScreenPoint PlayerInfoPlace(const Client& c, int seat) {
  const MainForm& m = c.forms.main;
  const double left = m.left + m.Pic1.left, top = m.top + m.Pic1.top;
  switch (seat) {
    case 0: return {left, top + (c.st.layout.ScaleX < 1 ? 0.3 : 0.42) * m.Pic1.height};
    case 1: return {left, top + 0.11 * m.Pic1.height};
    default: {
      // Twice the width, rounded as the window system's integer division rounds (half to even).
      const auto twice = static_cast<long long>(std::nearbyint(2 * m.Pic1.width));
      return {left + double(twice / 3), top + 0.11 * m.Pic1.height};
    }
  }
}

void ShowPlayerInfo(Client& c, int seat) {
  InformationForm& f = c.forms.information;
  if (seat < 0 || seat >= kSeatCount || f.visible) return;
  const PlayerProfile& p = c.st.Profiles[std::size_t(seat)];
  if (p.Nickname.empty()) return;
  if (!f.loaded) {
    LoadSmallWindow(c, f);
    LayOutInformation(c);
  }
  const ScreenPoint at = PlayerInfoPlace(c, seat);
  f.left = at.left;
  f.top = at.top;
  const std::string values[] = {p.Nickname,
                                p.Sex != 0 ? "男" : "女",
                                p.Region,
                                ProfileNumberText(p.Points),
                                ProfileNumberText(p.Credit),
                                std::to_string(p.Logins),
                                std::to_string(p.Disconnects),
                                std::to_string(p.Wins),
                                std::to_string(p.Losses)};
  for (std::size_t i = 0; i < f.Inf.size(); ++i) f.Inf[i].caption = values[i];
  f.visible = true;
}

void HidePlayerInfo(Client& c) {
  if (c.forms.information.visible) c.forms.information.visible = false;
}

void CentreBoard(Client& c, Form& board) {
  const MainForm& m = c.forms.main;
  board.top = (m.Pic1.height - board.height) / 2 + m.top;
  board.left = (m.Pic1.width - board.width) / 2 + m.left;
}

void LoadBoard(Client& c, Form& board) {
  if (board.loaded) return;
  LoadSmallWindow(c, board);
  HeroForm& hero = c.forms.hero;
  if (&board == &hero) {
    LayOutHeroBoard(c);
    hero.minimized = false;
    // Each seat's last line at the top; the round numbers keep in step with the results, so that a
    // number never stands beside another round's result.
    for (Control& g : hero.Grade)
      if (!g.items.empty()) g.topindex = int(g.items.size()) - 1;
    if (!hero.Num.items.empty()) hero.Num.topindex = int(hero.Num.items.size()) - 1;
  } else {
    LayOutScoreBoard(c);
  }
  CentreBoard(c, board);
}

void ShowBoard(Client& c, Form& board) {
  LoadBoard(c, board);
  CentreBoard(c, board);
  HeroForm& hero = c.forms.hero;
  if (&board == &hero) {
    // More rounds than rows: the latest rounds show, every list from the same round on.
    const std::size_t rows = RowsOnHeroBoard(hero);
    if (rows > std::size_t(kHeroRows)) {
      const int top = int(rows) - kHeroRows;
      hero.Num.topindex = top;
      for (Control& g : hero.Grade) g.topindex = top;
    }
  }
  board.visible = true;
}

void InstallSideWindows(Client& c) {
  c.input.On("MainForm", "Tou", InputKind::MouseMove, [&c](const InputEvent& e) { ShowPlayerInfo(c, e.index); });
  for (const char* bare : {"Pic1", "imgDinglan", "imgDilan"})
    c.input.On("MainForm", bare, InputKind::MouseMove, [&c](const InputEvent&) { HidePlayerInfo(c); });
  c.input.On("Score", "Image1", InputKind::Click, [&c](const InputEvent&) { c.forms.score.visible = false; });
  c.input.On("Hero", "Image1", InputKind::Click, [&c](const InputEvent&) { c.forms.hero.visible = false; });
}

}  // namespace zandorel
