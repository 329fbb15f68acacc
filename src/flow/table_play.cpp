/*
 * Turns the raised own cards into a play and settles which reading of them goes to the server.
 * GatherSelection collects the raised cards and ClassifyPlay fills c.rules.Readings.
 * SubmitSelection then shows the ChuPai notice when there is no reading, commits a single legal
 * reading, or trims the table to nine and opens frmSelect. OnChooserSelect checks the picked row's
 * legality and commits it. A card counts as raised only through its image's top lying above
 * HandBaseTop, so RaiseCard, LowerCard, the sorts' swap hook and the hint button all work through
 * image positions. The chooser is disabled while open until select or cancel turns MainForm back
 * on.
 */
#include "flow/table_play.h"

#include <algorithm>

#include "flow/hand_display.h"
#include "rules/hand_order.h"
#include "session/client.h"
#include "session/transport.h"

namespace zandorel {
namespace {

constexpr int kChooserPages = 4;   // readings on the first page
constexpr int kChooserPlaces = 9;  // labels lbSelect(0..8)
constexpr const char* kNextPage = "下一页";
constexpr const char* kPreviousPage = "上一页";

// Null for an index outside cardImage0, so IsRaised reports false and RaiseCard or LowerCard do
// nothing for such an index.
Control* OwnImage(Client& c, int imageIndex) {
  auto& images = c.forms.main.cardImage0;
  if (imageIndex < 0 || std::size_t(imageIndex) >= images.size()) return nullptr;
  return &images[std::size_t(imageIndex)];
}

// The live part of the own hand: the first CardCount slots, clamped so a negative count gives an
// empty span and a count above kHandSlots stops at the array's end.
std::span<HandSlot> OwnHand(Client& c) {
  SeatRecord& own = c.st.Seats[0];
  return {own.HandSlots.data(), std::size_t(std::clamp<int>(own.CardCount, 0, kHandSlots))};
}

std::span<const HandSlot> OwnHand(const Client& c) { return OwnHand(const_cast<Client&>(c)); }

WildRules RoundWild(const Client& c) { return {RankOf(c.st.round.WildCard), c.rules.WildCount}; }

// The ranks of the play to beat, clamped to kMaxPlayCards like LastCount.
std::span<std::int16_t> LastRanks(Client& c) {
  return {c.rules.LastRanks.data(), std::size_t(std::clamp<int>(c.rules.LastCount, 0, kMaxPlayCards))};
}

// Legal when leading, or when the reading beats the play to beat (both rank lists end up sorted).
bool ReadingIsLegal(Client& c, int row) {
  if (c.rules.LastPattern == 0) return true;
  Reading& r = c.rules.Readings.rows[std::size_t(row)];
  return BeatsLastPlay(r.Ranks(), r.pattern, LastRanks(c), c.rules.LastPattern);
}

std::string Caption(const Reading& r) {
  std::string text;
  for (std::int16_t x : r.Ranks()) text += RankName(x);
  return text;
}

// The first load builds labels 1 onwards as copies of label 0, hidden and without captions. Each
// is stacked 1.2 label heights below the previous one. Example with label 0 at top 100 and height
// 20: labels 1..3 sit at 124, 148 and 172. Label 4 opens the second page at 100, or at 76 when
// there are nine readings. Labels 5..8 then follow 24 apart. The form is centred on the whole main
// window.
void LoadChooser(Client& c) {
  FrmSelect& f = c.forms.frmSelect;
  const MainForm& m = c.forms.main;
  const int readings = c.rules.Readings.count;
  f.loaded = true;
  f.topmost = true;
  f.left = m.left + (m.width - f.width) * 0.5;
  f.top = m.top + (m.height - f.height) * 0.5;
  auto& labels = f.lbSelect;
  for (int i = 1; i < readings && std::size_t(i) < labels.size(); ++i) {
    const Control& prev = labels[std::size_t(i - 1)];
    Control& label = labels[std::size_t(i)];
    label = labels[0];
    ShowEnabled(label, false);
    label.caption.clear();
    label.top = prev.top + 1.2 * prev.height;
    if (i == kChooserPages) {
      // The second page starts at the top; five readings on it start one place higher.
      label.top = labels[0].top - (readings == 9 ? 1.2 * labels[0].height : 0);
    }
  }
  f.lbNext.visible = readings >= kChooserPages;
}

// Only the first page's labels are enabled here. OnChooserNext switches to the second. MainForm
// stays disabled until OnChooserSelect or OnChooserCancel enables it again.
void OpenChooser(Client& c) {
  FrmSelect& f = c.forms.frmSelect;
  const ReadingTable& table = c.rules.Readings;
  if (!f.loaded) LoadChooser(c);
  for (int e = 0; e < table.count && std::size_t(e) < f.lbSelect.size(); ++e) {
    Control& label = f.lbSelect[std::size_t(e)];
    label.caption = Caption(table.rows[std::size_t(e)]);
    if (e < kChooserPages) ShowEnabled(label, true);
  }
  f.lbNext.enabled = table.count >= kChooserPages;
  c.forms.main.enabled = false;
  f.visible = true;
}

// The turn closes before the packet goes: the countdown is reset to the turn's seconds, its task
// stopped, the clock digits hidden and the three play buttons disabled. The packet goes out before
// the cards are placed. If PlaceOwnPlay fails, the went-out check and hiding ChuPai are skipped.
void Commit(Client& c, int row, const Selection& sel) {
  MainForm& m = c.forms.main;
  c.rules.CountdownSeconds = c.st.round.TurnSeconds;
  c.rules.TurnOpen = false;
  ArmTask(c.st, TurnCountdownTask, false);
  for (Control& digit : m.Number) digit.visible = false;
  m.Time_Img.visible = false;
  for (std::size_t k = 0; k < 3; ++k) ShowEnabled(m.Operation[k], false);
  SendReading(c, row, sel);
  if (!c.st.round.MayPlay) return;
  if (!PlaceOwnPlay(c, c.rules.Readings.rows[std::size_t(row)], sel)) return;
  if (c.st.Seats[0].CardCount == 0) c.st.round.WentOutSeat = 0;
  HideChuPai(c);
}

// A raised own card stays raised as it moves: when exactly one of two exchanged cards is raised, their
// images exchange their heights.
SlotSwapHook RaisedFollowsCard(Client& c, std::span<const HandSlot> part) {
  // The hook gets positions within `part`, not within the whole hand. Example: a at top 380
  // (raised) and b at 400 with HandBaseTop 400 exchange tops. Two raised or two lowered cards are
  // left as they are.
  return [&c, part](int i, int j) {
    Control* a = OwnImage(c, part[std::size_t(i)].imageIndex);
    Control* b = OwnImage(c, part[std::size_t(j)].imageIndex);
    if (a && b && (a->top < c.st.round.HandBaseTop) != (b->top < c.st.round.HandBaseTop)) std::swap(a->top, b->top);
  };
}

// A click on a control the player cannot reach (hidden, disabled, not loaded) does nothing.
bool Reachable(const Form& f, const Control* ctl) { return f.visible && ctl && ctl->exists && ctl->visible && ctl->enabled; }

}  // namespace

// Clearing `exists` on every label but 0 is what lets LoadChooser rebuild the labels from label 0
// on the next open.
void UnloadChooser(Client& c) {
  FrmSelect& f = c.forms.frmSelect;
  f.loaded = false;
  f.visible = false;
  for (std::size_t i = 0; i < f.lbSelect.size(); ++i) {
    ShowEnabled(f.lbSelect[i], false);
    f.lbSelect[i].caption.clear();
    f.lbSelect[i].exists = i == 0;
  }
  f.lbNext.caption = kNextPage;
  f.lbNext.visible = false;
  f.lbNext.enabled = true;
}

bool IsRaised(const Client& c, int imageIndex) {
  const Control* image = OwnImage(const_cast<Client&>(c), imageIndex);
  return image && image->top < c.st.round.HandBaseTop;
}

// Example: HandBaseTop 400 and an image 105 high give top 379.
void RaiseCard(Client& c, int imageIndex) {
  if (Control* image = OwnImage(c, imageIndex)) image->top = c.st.round.HandBaseTop - image->height / 5;
}

void LowerCard(Client& c, int imageIndex) {
  if (Control* image = OwnImage(c, imageIndex)) image->top = c.st.round.HandBaseTop;
}

void LowerAllOwnCards(Client& c) {
  for (const HandSlot& s : OwnHand(c))
    if (IsRaised(c, s.imageIndex)) LowerCard(c, s.imageIndex);
}

// Bad seats or slots and non-positive counts return without touching anything. The span is cut at
// the hand's end, so firstSlot 15 with count 10 sorts slots 15..19. Only the own seat gets the
// swap hook; the other seats are sorted without one and then revealed.
void SortHand(Client& c, int seat, int count, bool wildFirst, int firstSlot) {
  if (seat < 0 || seat >= kSeatCount || firstSlot < 0 || firstSlot >= kHandSlots || count <= 0) return;
  auto& slots = c.st.Seats[std::size_t(seat)].HandSlots;
  std::span<HandSlot> part(slots.data() + firstSlot, std::size_t(std::min(count, kHandSlots - firstSlot)));
  const auto before = slots;
  SortHandSlots(part, wildFirst, seat == 0 ? RaisedFollowsCard(c, part) : SlotSwapHook{});
  if (seat == 0)
    RedrawOwnHand(c, before);
  else
    ShowRevealedHand(c, seat, count);
}

// Always the own hand from slot 0, with count clamped to 0..kHandSlots.
void GroupSortHand(Client& c, int count, bool wildFirst) {
  auto& slots = c.st.Seats[0].HandSlots;
  std::span<HandSlot> part(slots.data(), std::size_t(std::clamp(count, 0, kHandSlots)));
  const auto before = slots;
  GroupSortHandSlots(part, wildFirst, RaisedFollowsCard(c, part));
  RedrawOwnHand(c, before);
}

// Raised cards are taken in hand order. The buffer holds kHandSlots entries, which OwnHand never
// exceeds.
Selection GatherSelection(const Client& c) {
  std::array<HandSlot, kHandSlots> raised{};
  std::size_t n = 0;
  for (const HandSlot& s : OwnHand(c))
    if (IsRaised(c, s.imageIndex)) raised[n++] = s;
  return MakeSelection({raised.data(), n});
}

// Works backwards from the last row to find the last run of adjacent rows sharing a pattern. It
// removes that run's first row, shifts the rows after it down, and clears the vacated row. Example
// with ten rows patterned A A B C C C D E F G: the run C C C at rows 3..5 is found and row 3 goes,
// leaving nine rows. At most one row goes per call; if no two adjacent rows share a pattern,
// nothing is removed.
void KeepChooserReadings(ReadingTable& table) {
  if (table.count <= kChooserPlaces) return;
  for (int last = table.count - 1; last > 0; --last) {
    const int code = table.rows[std::size_t(last)].pattern;
    int first = last;
    while (first > 0 && table.rows[std::size_t(first - 1)].pattern == code) --first;
    if (first < last) {
      std::copy(table.rows.begin() + first + 1, table.rows.begin() + table.count, table.rows.begin() + first);
      table.rows[std::size_t(--table.count)] = Reading{};
      return;
    }
    last = first;
  }
}

// Nothing happens while the socket is not connected or no card is raised. With no reading the
// notice is centred over the table. A single illegal reading shows the notice where it last stood.
// With several readings, legality waits for the player's choice in OnChooserSelect.
void SubmitSelection(Client& c) {
  if (c.ports.socket->State() != sock::Connected) return;
  const Selection sel = GatherSelection(c);
  if (sel.count == 0) return;
  RulesState& rules = c.rules;
  rules.Patterns = ClassifyPlay(rules.LastPattern, sel.Cards(), RoundWild(c), rules.Readings);
  if (rules.Patterns == 0) {
    ShowChuPai(c, true);
  } else if (rules.Readings.count == 1) {
    if (ReadingIsLegal(c, 0))
      Commit(c, 0, sel);
    else
      ShowChuPai(c, false);
  } else {
    KeepChooserReadings(rules.Readings);
    OpenChooser(c);
  }
}

// Out-of-range rows and turns without MayPlay queue nothing.
void SendReading(Client& c, int row, const Selection& sel) {
  if (row < 0 || row >= c.rules.Readings.count || !c.st.round.MayPlay) return;
  QueuePacket(c, BuildPlayPacket(c.rules.Readings.rows[std::size_t(row)], sel, c.st.OwnMask()));
}

// The selection is gathered again from the still-raised cards, because MainForm was disabled while
// the chooser stood open. The chooser is unloaded before the index is checked, so an invalid index
// still closes it.
void OnChooserSelect(Client& c, int index) {
  UnloadChooser(c);
  c.forms.main.enabled = true;
  c.forms.score.visible = false;
  c.forms.hero.visible = false;
  const Selection sel = GatherSelection(c);
  if (index < 0 || index >= c.rules.Readings.count || sel.count == 0) return;
  if (ReadingIsLegal(c, index))
    Commit(c, index, sel);
  else
    ShowChuPai(c, false);
}

// The page state lives in lbNext's caption: kNextPage means the first page is showing. Each press
// toggles the caption and enables only the labels of the page being switched to.
void OnChooserNext(Client& c) {
  FrmSelect& f = c.forms.frmSelect;
  const bool toSecond = f.lbNext.caption == kNextPage;
  f.lbNext.caption = toSecond ? kPreviousPage : kNextPage;
  const int readings = std::min<int>(c.rules.Readings.count, int(f.lbSelect.size()));
  for (int i = 0; i < readings; ++i) ShowEnabled(f.lbSelect[std::size_t(i)], (i >= kChooserPages) == toSecond);
}

void OnChooserCancel(Client& c) {
  if (!c.forms.main.enabled) c.forms.main.enabled = true;
  UnloadChooser(c);
}

// A non-centred call keeps the notice wherever it already stood. Only the first showing or a
// centred call places it over the middle of Pic1, measured from MainForm's corner.
void ShowChuPai(Client& c, bool centred) {
  ChuPaiForm& f = c.forms.chuPai;
  const MainForm& m = c.forms.main;
  if (centred || !f.loaded) {
    f.left = m.left + (m.Pic1.width - f.width) / 2;
    f.top = m.top + (m.Pic1.height - f.height) / 2;
  }
  f.loaded = true;
  f.topmost = true;
  f.visible = true;
}

void HideChuPai(Client& c) { c.forms.chuPai.visible = false; }

// The hints are built once per own turn, from the rank counts of the live hand. OpenOwnTurn clears
// HintsBuilt and HintCursor. The number of proposal ranks taken is 2 for Rocket, 4 for other
// bombs, and otherwise the play to beat's card count. PickHintSlots answers with a bit per hand
// position. The cursor then cycles: with three hints, presses raise hints 0, 1, 2, 0 and so on.
HintOutcome HintPress(Client& c) {
  RulesState& rules = c.rules;
  if (rules.LastPattern == 0) return HintOutcome::Nothing;
  if (!rules.HintsBuilt) {
    std::array<CardCode, kHandSlots> cards{};
    std::size_t n = 0;
    for (const HandSlot& s : OwnHand(c)) cards[n++] = s.card;
    BuildHints(rules.LastPattern, LastRanks(c), CountRanks({cards.data(), n}), RankOf(c.st.round.WildCard), rules.Hints);
    rules.HintsBuilt = true;
  }
  if (rules.Hints.count == 0) return HintOutcome::Pass;
  LowerAllOwnCards(c);
  if (rules.HintCursor >= 0 && rules.HintCursor < rules.Hints.count) {
    const Reading& proposal = rules.Hints.rows[std::size_t(rules.HintCursor)];
    const int code = proposal.pattern;
    const int cards = IsBomb(code) ? (code == Rocket ? 2 : 4) : std::clamp<int>(rules.LastCount, 0, kMaxPlayCards);
    const std::span<const HandSlot> hand = OwnHand(c);
    const std::uint32_t picked = PickHintSlots({proposal.ranks.data(), std::size_t(cards)}, hand);
    for (std::size_t i = 0; i < hand.size(); ++i)
      if (picked & (1u << i)) RaiseCard(c, hand[i].imageIndex);
  }
  rules.HintCursor = std::int16_t((rules.HintCursor + 1) % rules.Hints.count);
  return HintOutcome::Raised;
}

// Chooser clicks pass through Reachable, so a click on a hidden, disabled or absent label does
// nothing.
void InstallRulesInput(Client& c) {
  FrmSelect& f = c.forms.frmSelect;
  c.input.On("frmSelect", "lbSelect", InputKind::Click, [&c, &f](const InputEvent& e) {
    if (Reachable(f, f.Find("lbSelect", e.index))) OnChooserSelect(c, e.index);
  });
  c.input.On("frmSelect", "lbNext", InputKind::Click, [&c, &f](const InputEvent&) {
    if (Reachable(f, &f.lbNext)) OnChooserNext(c);
  });
  c.input.On("frmSelect", "lbCancel", InputKind::Click, [&c, &f](const InputEvent&) {
    if (Reachable(f, &f.lbCancel)) OnChooserCancel(c);
  });
  c.input.On("ChuPai", "Label1", InputKind::Click, [&c](const InputEvent&) { HideChuPai(c); });
}

}  // namespace zandorel
