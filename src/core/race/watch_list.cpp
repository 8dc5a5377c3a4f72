#include "core/race/watch_list.h"

#include <cerrno>
#include <cstring>

#include "core/race/day_runners.h"
#include "core/race/show_race.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"
#include "core/text/width_conv.h"

namespace velbrook {

std::string WatchListPath(std::string_view programFolder) {
    std::string path(programFolder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "MyHouse.txt";
}

std::string WatchName(std::string_view name) { return Trim(ToWide(name)); }

std::vector<std::string> LoadWatchList(std::string_view programFolder, std::string* error) {
    std::vector<std::string> names;
    const std::string path = WatchListPath(programFolder);
    std::string bytes;
    bool exists = false;
    if (const int e = readFileIfExists(path, bytes, exists); e != 0) {
        if (error) *error = path + ": " + std::strerror(e);
        return names;
    }
    if (!exists) return names;
    const std::string text = decodeCp932(bytes);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::string name = WatchName(line); !name.empty()) names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

bool SaveWatchList(std::string_view programFolder, const std::vector<std::string>& names, std::string* error) {
    std::string text;
    for (const std::string& n : names) {
        const std::string name = WatchName(n);
        if (!name.empty()) text += name + "\r\n";
    }
    if (text.empty()) return true;
    return writeFileAtomic(WatchListPath(programFolder), encodeCp932(text), error);
}

std::string FindWatchedHorse(const DayUma& day, std::string_view name) {
    const std::string wanted = WatchName(name);
    if (wanted.empty()) return kNotRunning;
    for (std::size_t i = 0; i < day.rows.size(); ++i) {
        // Stored names are full-width already; widening them too keeps a stray narrow character
        // in a record from hiding the horse.
        if (WatchName(day.at(i, kDayBamei)) != wanted) continue;
        return day.at(i, kDayBaba) + day.at(i, kDayRace) + "R " + day.at(i, kDayWak) + "枠 " + day.at(i, kDayUma) +
               "番 " + day.at(i, kDayKisi) + " " + day.at(i, kDaySexAge) + " （" + day.at(i, kDayChaku) + "着" +
               day.at(i, kDayNinki) + "人）";
    }
    return kNotRunning;
}

int WatchedRunner(const RaceWindowData& data, std::string_view name) {
    const std::string wanted = WatchName(name);
    if (wanted.empty()) return 0;
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const SyussoUma* u = data.uma(n);
        if (u && u->present && WatchName(u->Bamei) == wanted) return n;
    }
    return 0;
}

}  // namespace velbrook
