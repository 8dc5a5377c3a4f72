#pragma once

#include <array>
#include <optional>

#include "core/grid/grid.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// What the odds window draws for a race besides the user's own tables.
struct OddsWindowOptions {
    std::array<int, kBetTypeCount> modes{};  // display mode per bet type
    int trioAxis = 0;                        // 0: the favourite
    int trifectaAxis = 0;                    // 0: the favourite
    UmaMark marks;
    // The popularity lists' order (0 quinella and trio, 1 exacta and trifecta); none leaves them
    // empty, as a refresh does.
    std::optional<int> popularOrder = 0;
};

// Everything built at once, off the GUI thread, for a race newly picked or refreshed.
struct OddsWindowData {
    OddsShowData show;
    // Per bet type; none where the type's odds are missing (the window keeps what it shows).
    std::array<std::optional<OddsMatrix>, kBetTypeCount> matrices;
    std::optional<Grid> popularPairs;    // "人気"
    std::optional<Grid> popularTriples;  // "人気３"
    int favourite = 0;                   // the horse of the lowest win odds; 0 without odds
};

OddsWindowData BuildOddsWindow(const RaceState& race, const OddsWindowOptions& options);

}  // namespace velbrook
