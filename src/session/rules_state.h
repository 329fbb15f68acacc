// The rules' part of the client's round state: the play to beat, the round's wild cards, the last
// classification and the hints. (The resting line of the own hand, HandBaseTop, is in the table state.)
#pragma once
#include <array>
#include <cstdint>

#include "rules/card_code.h"
#include "rules/classify.h"
#include "rules/hints.h"
#include "session/table_state.h"

namespace zandorel {

struct RulesState {
  // The play to beat, kept by the turn flow from the server's play messages; LastPattern 0 when the
  // own seat leads. LastRanks holds a wild card's entry as the rank it stood for.
  std::int16_t LastPattern = 0;
  std::int16_t LastCount = 0;
  std::array<std::int16_t, kMaxPlayCards> LastRanks{};

  // The round's wild cards (the deal and the bidding set them; WildRank is the rank of WildCard).
  std::int16_t WildCount = 0;
  std::array<CardCode, kMaxWildCards> WildCards{};

  // The last classification of the own selection; the chooser reads its rows.
  ReadingTable Readings;
  PatternSet Patterns = 0;

  // Hint proposals for the current play to beat; HintsBuilt and HintCursor are reset when the own
  // turn to play begins.
  HintTable Hints;
  bool HintsBuilt = false;
  std::int16_t HintCursor = 0;

  // The own turn as a committed play closes it; the turn flow opens it and runs the countdown.
  bool TurnOpen = false;
  std::int16_t CountdownSeconds = 0;
};

// Visits every field under its name, as the table state's visitor does; a table's count is visited
// beside its rows.
template <class Visit>
void VisitFields(RulesState& f, Visit&& visit) {
  visit("LastPattern", f.LastPattern, FieldKind::Plain);
  visit("LastCount", f.LastCount, FieldKind::Plain);
  visit("LastRanks", f.LastRanks, FieldKind::Plain);
  visit("WildCount", f.WildCount, FieldKind::Plain);
  visit("WildCards", f.WildCards, FieldKind::Plain);
  visit("PatternSet", f.Patterns, FieldKind::Plain);
  visit("ReadingCount", f.Readings.count, FieldKind::Plain);
  visit("ReadingTable", f.Readings, FieldKind::Plain);
  visit("HintCount", f.Hints.count, FieldKind::Plain);
  visit("HintCursor", f.HintCursor, FieldKind::Plain);
  visit("HintsBuilt", f.HintsBuilt, FieldKind::Plain);
  visit("HintTable", f.Hints, FieldKind::Plain);
  visit("TurnOpen", f.TurnOpen, FieldKind::Plain);
  visit("CountdownSeconds", f.CountdownSeconds, FieldKind::Plain);
}

}  // namespace zandorel
