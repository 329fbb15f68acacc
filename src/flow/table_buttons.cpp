#include "flow/table_buttons.h"

#include "link/exit_confirm.h"
#include "link/sound_settings.h"
#include "media/picture_tables.h"
#include "session/round_reset.h"
#include "session/transport.h"
#include "wire/from_client.h"

namespace zandorel {

namespace {

// The start (or continue) button: one ready per round, however often it is pressed.
void PressStart(Client& c) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  c.forms.score.visible = false;
  c.forms.hero.visible = false;
  if (st.round.ButtonPressed[kButtonStart]) return;
  st.round.StartPending = false;
  m.AnNiu[kButtonStart].picture = ButtonPictureId(st, kStartContinuePicture);
  m.OK[0].visible = true;
  m.BringToFront(m.OK[0]);
  ArmTask(st, ReadyCountdownTask, false);
  m.Time_Img.visible = false;
  for (Control& x : m.Number) x.visible = false;
  st.round.ButtonPressed[kButtonStart] = true;
  ReadyAction(c);
}

}  // namespace

void ReadyAction(Client& c) {
  TableState& st = c.st;
  if (!st.round.RoundPrepared) {
    ResetTableDisplay(c);
    ResetForNewRound(c);
    st.round.RoundPrepared = true;
  }
  QueuePacket(c, wire::from_client::Encode(wire::from_client::SeatStatus{st.OwnMask(), true}));
}

void OnTableButtonClick(Client& c, int k) {
  switch (k) {
    case kButtonSettings: ToggleSoundSettings(c); break;
    case kButtonStart: PressStart(c); break;
    case kButtonExit: ToggleExitWindow(c); break;
    default: break;
  }
}

void InstallTableButtonInput(Client& c) {
  c.input.On("MainForm", "AnNiu", InputKind::Click, [&c](const InputEvent& e) { OnTableButtonClick(c, e.index); });
}

}  // namespace zandorel
