// The row of table buttons `AnNiu` 0..8.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kButtonSend = 0;
inline constexpr int kButtonStart = 2;
inline constexpr int kButtonHide = 4;
inline constexpr int kButtonRecord = 5;
inline constexpr int kButtonHistory = 6;
inline constexpr int kButtonRules = 7;
inline constexpr int kButtonExit = 8;
// The rules page on the operator's site.
inline constexpr const char* kRulesPage = "/gameinfo/kvo/index.php";
// The start button's "continue" face in the button picture table.
inline constexpr int kStartContinuePicture = 6;

// Ready for the next round: the table is put back first unless it already was, then the server is
// told. Shared by the start button and the ready countdown.
void ReadyAction(Client& c);

void OnTableButtonClick(Client& c, int k);
void InstallTableButtonInput(Client& c);

}  // namespace zandorel
