/*
 * Builds the odds-pattern and date-number statistics tables from stored race results and saves
 * them. CompileTables loads each race of each stored day in the range, skips any race without a
 * winner, and adds the rest to Tally maps. The maps are keyed the way the prediction methods look
 * rows up: OddsShapeKey for odds patterns, and date digit, runner count and axis horse for date
 * numbers. It then clears both families of the result, stamps their range and race count, and
 * stores one rowOf row per key. The stop flag is read before each day, so a stopped run still
 * returns tables built from the days already read. WriteCompiledTables saves whatever StatTables
 * it is given.
 */
#include "core/prediction/table_compile.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/prediction/methods.h"
#include "core/prediction/stored_races.h"
#include "core/records/atomic_file.h"
#include "core/records/bracket.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// Counts of one key of one table: races seen, and how often each number finished.
struct Tally {
    // Each race adds one to races but one count per placed horse, so after a dead heat a row's
    // percentages can total over 100. races is never 0 here, because each tally is created by the
    // increment that follows it.
    long long races = 0;
    std::map<int, long long> counts;
};

using Table = std::map<std::string, Tally>;

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The row text: slots of " NN", percentages "  27.3", a blank and the grade.
std::string rowOf(const Tally& t, int slots, char grade) {
    std::vector<std::pair<int, long long>> items(t.counts.begin(), t.counts.end());
    // stable_sort keeps the map's ascending number order among equal counts, so ties list the
    // lower number first.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string numbers, percents;
    for (int k = 0; k < slots; ++k) {
        if (static_cast<std::size_t>(k) < items.size() && items[static_cast<std::size_t>(k)].first <= 99) {
            const auto& [no, count] = items[static_cast<std::size_t>(k)];
            numbers += " " + two(no);
            // Example: 3 of 11 races is 27.27, written as "27.3" right-justified in six
            // characters.
            percents += FixRight(VbFormat(100.0 * static_cast<double>(count) / static_cast<double>(t.races), "0.0"), 6);
        } else {
            numbers += "   ";
            percents += "      ";
        }
    }
    // With 8 slots the row holds 24 number characters, 48 percentage characters, a blank and the
    // grade; with 5 slots it holds 15, 30, a blank and the grade. The row readers in yosou_hon and
    // yosou_dr rely on these offsets.
    return numbers + percents + " " + grade;
}

}  // namespace

// Example: 75 races is under 100 but at least 50, so the grade is 'D'; this family never gets 'A'.
char OddsPatternGrade(long long races) {
    if (races >= 500) return 'B';
    if (races >= 100) return 'C';
    if (races >= 50) return 'D';
    if (races >= 20) return 'E';
    if (races >= 10) return 'F';
    return 'G';
}

char DateNumberGrade(long long races) {
    if (races >= 120) return 'A';
    if (races >= 70) return 'B';
    if (races >= 40) return 'C';
    if (races >= 20) return 'D';
    if (races >= 10) return 'E';
    return 'F';
}

CompileResult CompileTables(const Folders& folders, const CompileOptions& options) {
    CompileResult out;
    std::array<Table, 3> odds;  // OddsPattern1..3
    std::array<Table, 6> date;  // DateNumber2..7
    const std::vector<std::string> days = StoredRaceDays(folders, options.from, options.to);
    int done = 0;
    for (const std::string& day : days) {
        if (options.stop && options.stop->load()) {
            out.stopped = true;
            break;
        }
        for (const std::string& key : StoredRaceKeys(folders, day)) {
            const StoredRace race = LoadStoredRace(folders, key);
            const std::vector<int> first = race.placed(1);
            if (!race.loaded() || first.empty()) continue;
            const std::array<std::vector<int>, 3> places{first, race.placed(2), race.placed(3)};
            ++out.races;
            if (out.first.empty()) out.first = race.date;
            out.last = race.date;

            // Odds patterns: the win-odds rank of each placed horse.
            const std::vector<std::string> texts = race.oddsTexts();
            const std::string oddsKey = OddsShapeKey(race.tosu, texts);
            const std::vector<int> order = race.oddsOrder();
            for (std::size_t p = 0; p < 3; ++p) {
                if (places[p].empty()) continue;
                Tally& t = odds[p][oddsKey];
                ++t.races;
                for (int h : places[p]) {
                    const auto at = std::find(order.begin(), order.end(), h);
                    // The rank is the horse's 1-based position in oddsOrder; a placed horse
                    // missing from it still counts the race but adds no rank.
                    if (at != order.end()) ++t.counts[static_cast<int>(at - order.begin()) + 1];
                }
            }
            // Date numbers: per axis place, the horses of the two other places.
            if (race.tosu > 99) continue;
            // Example: date digit 3 and 16 runners give "316", and axis horse 5 then gives the key
            // "31605", the layout RunYosouDr looks up.
            const std::string prefix = std::to_string(DateDigit(race.date)) + two(race.tosu);
            // (axis place, other place) of DateNumber2..7.
            static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
            for (std::size_t i = 0; i < 6; ++i) {
                const auto& axes = places[static_cast<std::size_t>(kPairs[i][0])];
                const auto& others = places[static_cast<std::size_t>(kPairs[i][1])];
                if (others.empty()) continue;
                for (int axis : axes) {
                    Tally& t = date[i][prefix + two(axis)];
                    ++t.races;
                    for (int h : others) ++t.counts[h];
                }
            }
        }
        // Runs after each finished day; the day at which the stop flag is seen gets no call.
        if (options.progress) options.progress(++done, static_cast<int>(days.size()));
    }
    StatTables& tables = out.tables;
    for (TableFamily f : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        tables.clear(f);
        TableSource& src = tables.source(f);
        src.compiled = true;
        src.from = out.first;
        src.to = out.last;
        src.races = out.races;
    }
    for (int t = 1; t <= 3; ++t) {
        for (const auto& [key, tally] : odds[static_cast<std::size_t>(t - 1)]) {
            tables.setOddsPattern(t, key, rowOf(tally, 8, OddsPatternGrade(tally.races)));
        }
    }
    for (int t = 2; t <= 7; ++t) {
        for (const auto& [key, tally] : date[static_cast<std::size_t>(t - 2)]) {
            tables.setDateNumber(t, key, rowOf(tally, 5, DateNumberGrade(tally.races)));
        }
    }
    return out;
}

std::string WriteCompiledTables(const std::filesystem::path& programFolder, const StatTables& tables) {
    const std::filesystem::path folder = CompiledTablesFolder(programFolder);
    MakeDirectory(folder);
    for (TableFamily f : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        std::string error;
        // The odds-pattern file is written first; when it fails, the date-number file is not
        // attempted.
        if (!writeFileAtomic(folder / TableFileName(f), FormatTableFile(tables, f), &error)) return error;
    }
    return {};
}

}  // namespace velbrook
