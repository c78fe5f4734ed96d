#pragma once
// Places the final totals of the game just played into the ten best.

#include "game/state.h"

inline const std::string kNewEntryMarker = "\x04";  // the diamond

// Empties every marker, then, player by player, puts each total above the
// first entry that scores strictly less: older entries win ties, equal
// totals of one game stand in player order. New entries get the marker.
void mergeIntoRanking(GameState& state);
