/*
 * Gives the table-play entry points of the rules bodies that leave the client as it is: every
 * query answers false, an empty selection or HintOutcome::Nothing, and every action, sort, send or
 * input hook does nothing.
 */
#include "rules/table_play.h"

#include "session/client.h"

namespace zandorel {

bool IsRaised(const Client&, int) { return false; }
void RaiseCard(Client&, int) {}
void LowerCard(Client&, int) {}
void LowerAllOwnCards(Client&) {}
void SortHand(Client&, int, int, bool, int) {}
void GroupSortHand(Client&, int, bool) {}
Selection GatherSelection(const Client&) { return {}; }
void SubmitSelection(Client&) {}
void SendReading(Client&, int, const Selection&) {}
void OnChooserSelect(Client&, int) {}
void OnChooserNext(Client&) {}
void OnChooserCancel(Client&) {}
void ShowChuPai(Client&, bool) {}
void HideChuPai(Client&) {}
HintOutcome HintPress(Client&) { return HintOutcome::Nothing; }
void InstallRulesInput(Client&) {}

}  // namespace zandorel
