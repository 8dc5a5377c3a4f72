#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

// The meeting information window's five change tabs, in tab order.
enum class ChangeKind { WE = 0, AV, JC, TC, CC };
inline constexpr std::size_t kChangeKinds = 5;

// "WE", "AV", "JC", "TC", "CC"; and back (nullopt-like: false for another text).
std::string_view ChangeKindName(ChangeKind kind);
bool ParseChangeKind(std::string_view name, ChangeKind& kind);
// The tab captions ("天候馬場状態" ...).
std::string_view ChangeTabCaption(ChangeKind kind);

// The list's columns, no rows.
Grid ChangeListLayout(ChangeKind kind);

// The changes of one kind on day (yyyymmdd) held in the odds folder: one row per file (the file's
// newest record), every record of a WE file in arrival order; files whose names contain "00.txt"
// are not listed. Rows in ascending text order of the KEY column.
Grid FillChangeList(const Folders& folders, ChangeKind kind, const std::string& day);
// The five lists of a day.
std::array<Grid, kChangeKinds> FillChangeLists(const Folders& folders, const std::string& day);

// The column each list is kept sorted on (its KEY column).
std::size_t ChangeKeyColumn(ChangeKind kind);

}  // namespace velbrook
