// The rules as the client's table uses them: the raised state of the own cards, the own hand's
// orderings, submitting a play, the wild-card chooser frmSelect, the illegal-play notice ChuPai and
// the hint button. Thin layers over the pure rules.
#pragma once
#include <cstdint>

#include "flow/play_packet.h"

namespace zandorel {

struct Client;

// Raised (selected) own cards: an image whose top lies above HandBaseTop.
bool IsRaised(const Client& c, int imageIndex);
void RaiseCard(Client& c, int imageIndex);  // top = HandBaseTop − height ÷ 5
void LowerCard(Client& c, int imageIndex);  // top = HandBaseTop
void LowerAllOwnCards(Client& c);

// Orders slots firstSlot .. firstSlot + count − 1 of the seat at relative position `seat` and shows the
// result: the own hand is redrawn in place (a raised card stays raised as it moves), the left or
// right seat's remaining cards are revealed from its first unplayed slot.
void SortHand(Client& c, int seat, int count, bool wildFirst, int firstSlot);
// The grouped order of the own hand's first `count` slots, redrawn in place.
void GroupSortHand(Client& c, int count, bool wildFirst);

// The raised own cards, natural cards first.
Selection GatherSelection(const Client& c);

// The play button or a right click: classify the raised cards against the play to beat and refuse
// them (ChuPai), send the one legal reading, or open the chooser over several readings.
void SubmitSelection(Client& c);

// Queues the Play packet of reading `row` of the last classification (only while MayPlay).
void SendReading(Client& c, int row, const Selection& sel);

// The chooser has places for nine readings: of ten, the weakest reading of the last pattern in the
// table that has several is left out (the same cards read higher in that pattern dominate it).
void KeepChooserReadings(ReadingTable& table);

// Closes and unloads the chooser: its labels go back to what a fresh load makes of them (only
// label 0, hidden, no captions) and the page switch to "下一页", so the next chooser starts afresh.
void UnloadChooser(Client& c);

// The chooser's events.
void OnChooserSelect(Client& c, int index);
void OnChooserNext(Client& c);
void OnChooserCancel(Client& c);

// The illegal-play notice: `centred` places it over the table picture first.
void ShowChuPai(Client& c, bool centred);
void HideChuPai(Client& c);

// The hint button's own part: nothing while leading, a pass when nothing can beat the table (the
// turn flow carries it out), otherwise the next proposal's cards raised.
enum class HintOutcome { Nothing, Pass, Raised };
HintOutcome HintPress(Client& c);

// Registers the click handlers of frmSelect and ChuPai on the client's input router.
void InstallRulesInput(Client& c);

}  // namespace zandorel
