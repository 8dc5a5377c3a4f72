#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

// The owners' racing colours window's grid: 12 columns, rows 780 twips high.
Grid OwnersColoursLayout();

enum OwnersColumn : std::size_t {
    kOwnerNo = 0,
    kOwnerCode = 1,
    kOwnerName = 2,
    kOwnerPicture = 3,
    kOwnerDescription = 10,
    kOwnerHas = 11,
};

// What "馬主データビュア" shows: the grid and the two status panels.
struct OwnersListing {
    Grid grid;
    std::string panel1;
    std::string panel2;
};

// Every owner file BN*.txt of MasterDir/BN/ (in name order), one row each: running number, code,
// kana and name, the colours picture (when its file exists), this year's and the career's prizes
// and placings, the colours description (trimmed, in lines that fit the column), and "○" when the
// picture exists. No owner files: the
// grid's header only and panel 2 "馬主データがありません。". progress is told each owner's name
// and description (panel 2 while the list fills).
OwnersListing ListOwners(const Folders& folders, const std::function<void(const std::string&)>& progress = {});

// A left click in the "取得" column of a data row switches its "○" on or off; any other cell is
// left alone. Returns true when the grid changed.
bool ToggleOwnerPick(Grid& grid, std::size_t row, std::size_t column);

// An owner whose colours are to be drawn: code and description.
struct OwnerColours {
    std::string code;
    std::string description;
    bool operator==(const OwnerColours&) const = default;
};

// The rows of the grid whose description is not blank, in grid order; onlyMissing: only the rows
// without "○" ("勝負服ダウンロード未取得").
std::vector<OwnerColours> ColoursToDraw(const Grid& grid, bool onlyMissing);

}  // namespace velbrook
