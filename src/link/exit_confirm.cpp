/*
 * Shows, hides and acts on the exit confirmation window over the table. The table button and the
 * escape key both toggle it but place it differently. Confirming tells the server when the socket
 * is connected, leaves the table, resets the round and its display, and hands control back to the
 * lobby. Cancelling only unloads the window.
 */
#include "link/exit_confirm.h"

#include "link/lobby_link.h"
#include "session/round_reset.h"
#include "session/transport.h"

namespace zandorel {

namespace {

constexpr int kWindowButtonOk = 170;
constexpr int kWindowButtonCancel = 172;

void ShowWarningByRule(Client& c) {
  // Label2 shows only while a round is in progress and the player is not a spectator.
  c.forms.frmExit.Label2.visible = c.st.round.RoundInProgress && !c.st.launch.SpectatorMode;
}

void LoadExitWindow(Client& c) {
  FrmExit& f = c.forms.frmExit;
  // An already loaded window keeps its button sizes and pictures; only the label rule is applied
  // again by the callers.
  if (f.loaded) return;
  LoadSmallWindow(c, f);
  for (Control* b : {&f.pbCloseMe, &f.pbCancel}) {
    b->width = 65;
    b->height = 30;
  }
  f.pbCloseMe.picture = kWindowButtonOk;
  f.pbCancel.picture = kWindowButtonCancel;
  ShowWarningByRule(c);
}

void UnloadExitWindow(Client& c) {
  FrmExit& f = c.forms.frmExit;
  f.loaded = false;
  f.visible = false;
  f.topmost = false;
}

}  // namespace

void ToggleExitWindow(Client& c) {
  FrmExit& f = c.forms.frmExit;
  if (f.loaded && f.visible) {
    f.visible = false;
    return;
  }
  LoadExitWindow(c);
  // Repeated because LoadExitWindow returns early on a loaded window, and the round or spectator
  // state may have changed since.
  ShowWarningByRule(c);
  const MainForm& m = c.forms.main;
  // Centred over the play area, measured from the table window's corner, in whole pixels.
  f.left = double(int((m.Pic1.width / 15 - f.width / 15) / 2 + m.left / 15)) * 15;
  // With Pic1.height 6000, f.height 1500 and m.top 300: (400 - 100) / 2 + 20 = 170, so top becomes
  // 2550.
  f.top = double(int((m.Pic1.height / 15 - f.height / 15) / 2 + m.top / 15)) * 15;
  f.visible = true;
  f.topmost = true;
}

void ToggleExitWindowByKey(Client& c) {
  FrmExit& f = c.forms.frmExit;
  if (f.loaded && f.visible) {
    f.visible = false;
    return;
  }
  LoadExitWindow(c);
  const MainForm& m = c.forms.main;
  // Unlike the button route, this centres on the whole table window, without rounding to multiples
  // of 15 and without topmost.
  f.top = m.top + (m.height - f.height) / 2;
  f.left = m.left + (m.width - f.width) / 2;
  ShowWarningByRule(c);
  f.visible = true;
}

void ConfirmExit(Client& c) {
  if (c.ports.socket->State() == sock::Connected) {
    ArmTask(c.st, LinkWatchTask, false);
    SendLeaveRequest(c);
  }
  c.st.round.RoundPrepared = false;
  LeaveTable(c);
  ResetRoundState(c);
  ResetTableDisplay(c);
  // Without a lobby window there is nothing to return to, so the program ends.
  if (!c.ports.windows->Exists(kLobbyTitle)) c.ports.system->EndProgram();
  c.forms.main.minimized = true;
  RestoreLobby(c);
  UnloadExitWindow(c);
}

void CancelExit(Client& c) { UnloadExitWindow(c); }

void UnloadMainForm(Client& c) {
  c.windowProcInstalled = false;
  // Every registered sound stop hook runs before the program ends.
  for (auto& stop : c.soundShutdown) stop();
  c.ports.system->EndProgram();
}

void InstallExitInput(Client& c) {
  c.input.On("frmExit", "pbCloseMe", InputKind::Click, [&c](const InputEvent&) { ConfirmExit(c); });
  c.input.On("frmExit", "pbCancel", InputKind::Click, [&c](const InputEvent&) { CancelExit(c); });
}

}  // namespace zandorel
