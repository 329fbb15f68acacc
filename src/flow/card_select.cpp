/*
 * Handles presses on the own cards and the table. A left press on a cardImage0 element toggles
 * that card between raised and resting, with a sound. A right press there, or on Pic1 or Pic2,
 * goes through PlayRequest, which submits the raised cards only when its three conditions hold. A
 * click on Pic1 also hides the score and hero forms.
 */
#include "flow/card_select.h"

#include "flow/table_play.h"
#include "media/sound.h"

namespace zandorel {

namespace {

// The InputEvent button value taken as a right press; any other value on a card counts as a left
// press.
constexpr int kRightButton = 2;

}  // namespace

bool InOwnHand(const Client& c, int imageIndex) {
  const SeatRecord& own = c.st.Seats[0];
  // Only the first CardCount slots, capped at kHandSlots, are searched, so a slot past the count
  // never matches.
  for (int i = 0; i < own.CardCount && i < kHandSlots; ++i)
    if (own.HandSlots[std::size_t(i)].imageIndex == imageIndex) return true;
  return false;
}

void ToggleCard(Client& c, int imageIndex) {
  // Elements that show no own hand slot are ignored.
  if (!InOwnHand(c, imageIndex)) return;
  if (IsRaised(c, imageIndex)) {
    LowerCard(c, imageIndex);
    PlayEffect(c, "sys030.wav");
  } else {
    RaiseCard(c, imageIndex);
    PlayEffect(c, "sys020.wav");
  }
}

void PlayRequest(Client& c) {
  // Logged in, turn open and play allowed: if any one is false, a right press does nothing.
  if (c.st.link.LoggedIn && c.rules.TurnOpen && c.st.round.MayPlay) SubmitSelection(c);
}

void InstallCardSelectInput(Client& c) {
  c.input.On("MainForm", "cardImage0", InputKind::MouseDown, [&c](const InputEvent& e) {
    if (e.button == kRightButton)
      PlayRequest(c);
    else
      ToggleCard(c, e.index);
  });
  for (const char* table : {"Pic1", "Pic2"})
    c.input.On("MainForm", table, InputKind::MouseDown, [&c](const InputEvent& e) {
      if (e.button == kRightButton) PlayRequest(c);
    });
  c.input.On("MainForm", "Pic1", InputKind::Click, [&c](const InputEvent&) {
    c.forms.score.visible = false;
    c.forms.hero.visible = false;
  });
}

}  // namespace zandorel
