#pragma once

#include "core/grid/grid.h"
#include "core/race/race_state.h"

namespace velbrook {

// The payouts of the race, one row per paid combination ("式別", "馬番", "人気", "配当"), bet
// types in the usual order, each label coloured by its type, then one "返還" row per refunded
// horse. Header row only when the race has no payout record.
Grid PayoutGrid(const RaceState& race);

}  // namespace velbrook
