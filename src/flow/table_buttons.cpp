#include "flow/table_buttons.h"

#include <initializer_list>

#include "flow/side_windows.h"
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

// A board over the middle of the table, shown, or hidden when it shows; the other board goes.
void ToggleBoard(Client& c, SmallForm& board, SmallForm& other) {
  if (board.visible) {
    board.visible = false;
    return;
  }
  other.visible = false;
  ShowBoard(c, board);
}

void HideTable(Client& c) {
  c.forms.main.minimized = true;
  for (Form* f : std::initializer_list<Form*>{&c.forms.hero, &c.forms.score, &c.forms.talk, &c.forms.vosSet}) f->visible = false;
}

// The chat line goes as it stands: the send button has no rate limit of its own.
void SendChatLine(Client& c) {
  Control& box = c.forms.main.Chat;
  c.st.link.OutgoingChat = box.text;
  box.text.clear();
  QueuePacket(c, wire::from_client::Encode(wire::from_client::ChatSend{c.st.OwnMask(), {}}));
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
    case kButtonSend: SendChatLine(c); break;
    case kButtonStart: PressStart(c); break;
    case kButtonSettings: ToggleSoundSettings(c); break;
    case kButtonHide: HideTable(c); break;
    case kButtonRecord: ToggleBoard(c, c.forms.score, c.forms.hero); break;
    case kButtonHistory: ToggleBoard(c, c.forms.hero, c.forms.score); break;
    case kButtonRules: c.ports.shell->Open(c.ports.system->SiteHost() + kRulesPage); break;
    case kButtonExit: ToggleExitWindow(c); break;
    default: break;
  }
}

void InstallTableButtonInput(Client& c) {
  c.input.On("MainForm", "AnNiu", InputKind::Click, [&c](const InputEvent& e) { OnTableButtonClick(c, e.index); });
}

}  // namespace zandorel
