#pragma once

#include <memory>

namespace velbrook {
class Session;
class StatTables;
}  // namespace velbrook

namespace velbrook::gui {

// The session's statistical tables, read at first use: the compiled set of the program folder
// where there is one, else the set shipped beside the program.
std::shared_ptr<const StatTables> PredictionTables(Session& session);
// Reads them again (after a compile).
std::shared_ptr<const StatTables> ReloadPredictionTables(Session& session);

}  // namespace velbrook::gui
