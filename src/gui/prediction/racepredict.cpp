#include "gui/prediction/racepredict.h"

// Kept apart from the windows: the prediction's bet lines and the session's bet list share a
// name, so no file includes both.
#include "core/prediction/race_prediction.h"

namespace velbrook::gui {

std::string PredictRace(RaceWindowData& data, const RaceState& race, const StatTables& tables, int drAxis) {
    if (data.RaceTosu <= 0) return {};
    RacePrediction p = BuildRacePrediction(race, data, tables, drAxis);
    data.prediction = std::move(p.prediction);
    data.predictions = std::move(p.predictions);
    data.predictionNote = std::move(p.note);
    return std::move(p.error);
}

}  // namespace velbrook::gui
