#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/folders.h"

namespace velbrook {

// What a movement series follows: win or (lower) place odds per horse, or a combination type.
enum class MovementType { Win, Place, Wakren, Umaren, Wide, Umatan, Sanrenpuku, Sanrentan };

// "win", "place", then the bet types' names ("wakren" .. "sanrentan").
std::string_view MovementTypeName(MovementType type);
std::optional<MovementType> ParseMovementType(std::string_view name);

// One horse or combination across the snapshots.
struct MovementSeries {
    std::string label;                        // "7", "3-5" (brackets), "02-07", "07-02-11" (in order)
    std::vector<int> horses;                  // the horse (bracket) numbers, in betting order
    std::vector<std::optional<double>> odds;  // per snapshot time; none: scratched, cancelled, no odds
};

// How the odds of one bet type of a race moved across every stored live snapshot.
struct OddsMovement {
    MovementType type = MovementType::Win;
    // Snapshot times yyyyMMddhhmm, oldest first, each once (the last snapshot stored for a time
    // wins); "確定" for the final odds.
    std::vector<std::string> times;
    std::vector<MovementSeries> series;
    // Index of the series with the lowest odds in the latest snapshot that priced any (the
    // favourite, drawn thicker); -1 when none.
    int favourite = -1;
    // Snapshots left out because their announcement time is no time (damaged or foreign bytes
    // in the series file).
    int skipped = 0;
};

// Reads the race's live odds series (OddsDir, ".odz") of the type. Win and place: one series per
// horse of the runners, by number. Combination types: the `top` combinations with the lowest
// latest odds (0: every combination of the runners), lowest first. An unknown race key or a
// missing file gives no times and no series.
OddsMovement BuildOddsMovement(const Folders& folders, std::string_view raceKey, MovementType type, int top = 10);

}  // namespace velbrook
