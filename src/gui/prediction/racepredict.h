#pragma once

#include <string>

namespace velbrook {
class StatTables;
struct RaceState;
struct RaceWindowData;
}  // namespace velbrook

namespace velbrook::gui {

// Writes the race window's prediction grids of a race into its snapshot (runs on the worker
// that builds the snapshot). drAxis: the "ＤＲ" axis picked in Combo 5, 0 for the automatic one.
// Returns the message of a step that failed ("Yosou Err ..."), empty when none did.
std::string PredictRace(RaceWindowData& data, const RaceState& race, const StatTables& tables, int drAxis = 0);

}  // namespace velbrook::gui
