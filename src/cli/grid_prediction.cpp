/*
 * Checks a PredictionGridRequest, loads and shows the race as the race window does, and prints
 * either the combined prediction grid or one method's bet lines or totals. Every argument check
 * except the axis-against-field check runs before the read session opens. "prediction" goes
 * through BuildRacePrediction; the other two names go through RunMethods and pick one of the two
 * grids that BuildMethodGrids returns. Errors from the builders are printed, the grid is still
 * emitted, and the status is 1.
 */
#include "grid_prediction.h"

#include <ostream>

#include "cli_session.h"
#include "core/prediction/race_prediction.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/store/store_layout.h"
#include "prediction_support.h"

namespace velbrook::cli {
namespace {

int usage(Context& ctx, const std::string& what) {
    ctx.err << "velbrook-cli grid: " << what << "\n";
    return 2;
}

// A range-checked parse through parseCount, narrowed to int; here the ranges are 1..3 for the
// pattern and 1..28 for the axis.
std::optional<int> number(const std::string& s, int lo, int hi) {
    const auto v = parseCount(s, lo, hi);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

}  // namespace

bool IsPredictionGridName(std::string_view name) {
    return name == "prediction" || name == "predlines" || name == "predtotals";
}

int PrintPredictionGrid(Context& ctx, const PredictionGridRequest& r) {
    // Any name but "prediction" takes the per-method path, which needs --method.
    const bool perMethod = r.name != "prediction";
    std::optional<PredictionMethod> method;
    if (perMethod) {
        if (!r.method)
            return usage(ctx, r.name + " needs --method M (YosouHon, YosouAna, Yosou, YosouCls, YosouDm, YosouDr)");
        method = ParsePredictionMethod(*r.method);
        if (!method) return usage(ctx, "--method takes YosouHon, YosouAna, Yosou, YosouCls, YosouDm or YosouDr");
    } else if (r.method || r.pattern) {
        return usage(ctx, "--method and --pattern are for predlines and predtotals");
    }
    // The pattern defaults to 1, and only the Hon and Dr methods accept another.
    int pattern = 1;
    if (r.pattern) {
        const auto p = number(*r.pattern, 1, 3);
        if (!p) return usage(ctx, "--pattern takes 1, 2 or 3");
        // method is set here, because --pattern with "prediction" was already rejected above.
        if (*method != PredictionMethod::Hon && *method != PredictionMethod::Dr) {
            return usage(ctx, "--pattern is for YosouHon and YosouDr");
        }
        pattern = *p;
    }
    // 0 means no axis was given; a given axis is checked against the race's RaceTosu once the race
    // is loaded.
    int axis = 0;
    if (r.axis) {
        const auto a = number(*r.axis, 1, 28);
        if (!a) return usage(ctx, "--axis takes a horse number");
        axis = *a;
    }
    if (!IsRaceKey(r.key)) return usage(ctx, "'" + r.key + "' is not a race key YYYYMMDDJJRR");

    auto rs = OpenReadSession(ctx, "grid");
    if (!rs) return 1;
    const Session& session = *rs->session;
    const RaceState race = LoadRace(session.folders(), session.settings(), RaceDayDir(r.key), r.key);
    if (race.CurDen.File() != kTrue) {
        ctx.err << "velbrook-cli grid: no race " << r.key << " in " << session.folders().race << "\n";
        return 1;
    }
    // An axis of 14 in a race whose RaceTosu is 12 is a usage error (status 2), even though the
    // store has already been read.
    if (axis > race.RaceTosu) {
        return usage(ctx, "race " + r.key + " has no horse " + std::to_string(axis) + " (1.." +
                              std::to_string(race.RaceTosu) + ")");
    }
    const RaceWindowData data = ShowRace(session.folders(), session.settings(), race);
    const StatTables tables = LoadProgramTables(ctx, "grid");
    if (!perMethod) {
        const RacePrediction p = BuildRacePrediction(race, data, tables, axis);
        if (!p.error.empty()) ctx.err << "velbrook-cli grid: " << p.error << "\n";
        EmitGrid(ctx, p.prediction, r.format);
        // The grid is emitted first; an error from the prediction or from ShowRace still makes the
        // status 1.
        return p.error.empty() && data.error.empty() ? 0 : 1;
    }
    const MethodResults results = RunMethods(RaceInputsFrom(race, data.RaceUma), tables, axis);
    if (!results.error.empty()) ctx.err << "velbrook-cli grid: " << results.error << "\n";
    const std::array<Grid, 2> grids = BuildMethodGrids(race, results, *method, pattern);
    // Grid 0 is printed for predlines and grid 1 for predtotals.
    EmitGrid(ctx, grids[r.name == "predlines" ? 0 : 1], r.format);
    return results.error.empty() ? 0 : 1;
}

}  // namespace velbrook::cli
