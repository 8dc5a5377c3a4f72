/*
 * Hands out the session's statistical tables, reading them only when the session holds none yet
 * and keeping them there so later calls share one set; a reload replaces that set.
 */
#include "gui/prediction/predictiontables.h"

#include <QCoreApplication>

#include "core/app/session.h"
#include "core/prediction/stat_tables.h"

namespace velbrook::gui {

std::shared_ptr<const StatTables> PredictionTables(Session& session) {
    if (!session.statTables()) return ReloadPredictionTables(session);
    return session.statTables();
}

std::shared_ptr<const StatTables> ReloadPredictionTables(Session& session) {
    // The shipped folders are looked up beside the program.
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    session.setStatTables(
        std::make_shared<const StatTables>(LoadStatTables(session.programFolder(), ShippedTableFolders(exe))));
    return session.statTables();
}

}  // namespace velbrook::gui
