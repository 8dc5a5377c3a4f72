#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

// One race-day change as the user is told of it.
struct ChangeNotice {
    std::string kind;     // AV, JC, TC, CC or WE
    std::string raceKey;  // the race; for weather and going the day and course (10 characters)
    std::string horse;    // horse number and name, for scratches and jockey changes
    std::string what;     // what changed, as a short text
    std::string when;     // when it was announced, as the record gives it

    bool operator==(const ChangeNotice&) const = default;
};

// The changes of one day in the store, each under an identity made of its file and its record,
// so a record that is replaced by a newer one is a new change.
using KnownChanges = std::map<std::string, ChangeNotice>;

// Reads the scratches and exclusions, jockey, post-time, course, weather and going changes of
// `date` (yyyymmdd) from the live folder. A bad date or a missing folder gives none.
KnownChanges ReadKnownChanges(const Folders& folders, const std::string& date);

// The changes of `after` that `before` does not know, in order of race key and then
// announcement.
std::vector<ChangeNotice> NewChanges(const KnownChanges& before, const KnownChanges& after);

// A notice as one line: "<when> <course><race>R <horse> <what>".
std::string ChangeNoticeText(const ChangeNotice& notice);
// Where a change belongs: "<course><race>R", or the course alone for the weather and going.
std::string ChangeNoticePlace(const ChangeNotice& notice);

// The day's changes as the change list shows them: the stored ones and the `fresh` ones (those
// that arrived while race-day mode ran, shown bold on a light background), each once, the latest
// announcement first.
Grid ChangeListGrid(const std::vector<ChangeNotice>& stored, const std::vector<ChangeNotice>& fresh);

}  // namespace velbrook
