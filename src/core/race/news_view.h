#pragma once

#include <string>

#include "core/grid/grid.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"

namespace velbrook {

struct RaceWindowData;

// The young-horse view's runner grid: the race in a newspaper's layout, one tall row per runner.
struct NewsView {
    // Three lines: course, race, meeting, name and class; runners' age, sex and weight rule,
    // track, distance and start time; the course record (empty fields without one).
    std::string header;
    Grid grid;

    bool operator==(const NewsView&) const = default;
};

// The runner grid's layout: the header row of several lines (the prizes of places 1 to 5 are
// filled by FillNewsGrid), no data rows.
Grid NewsLayout();

// The runner grid of a shown race: rows by horse number 1..RaceTosu; bracket (in its colours) and
// horse number, pedigree text, owner's colours picture (when the file exists), jockey text, and the
// last five past runs, each marked by its placing when it was 1st to 3rd. Reads the race records of
// the race state, the completed runners of data and the owners' pictures' presence only.
NewsView FillNewsGrid(const Folders& folders, const RaceState& race, const RaceWindowData& data);

}  // namespace velbrook
