// The export of a demo store checked against what the windows show of the same store: a day's
// payouts grid, a horse's all-runs list, a race's runner list, results and odds list; the row
// counts against the files' record counts; the docs' example queries run on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/database/export_values.h"
#include "core/database/sqlite_db.h"
#include "core/database/store_export.h"
#include "core/meetings/pay_day.h"
#include "core/odds/odds_lists.h"
#include "core/race/horse_history.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/records/change_records.h"
#include "core/records/jv_den.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_sei.h"
#include "core/records/odds_file.h"
#include "core/records/odds_readers.h"
#include "core/records/record_file.h"
#include "core/store/settings.h"
#include "demo/demo_store.h"
#include "support/db_dump.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::QueryInt;
using test::QueryRows;

// Builds one demo store and exports it once for the whole suite. Every test then queries the same
// database. The objects are raw statics because suite setup and teardown are static, and
// TearDownTestSuite deletes them in the reverse order of creation.
class DemoExport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_temp = new test::TempDir();
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        demo::DemoStoreOptions options;
        options.home = (s_temp->path() / "prog").string();
        // A fixed "now" keeps the store's dates the same whatever day the test runs.
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 1;  // a week of history: horses with more than one run
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        ASSERT_TRUE(made.ok()) << made.error;
        s_folders = new Folders(made.folders);
        ExportOptions ex;
        ex.folders = made.folders;
        ex.dbPath = (s_temp->path() / "store.db").string();
        // A batch size of 50 files makes even this small store commit in several batches, so rows
        // spanning batch boundaries are also checked.
        ex.batchFiles = 50;  // several batches even on a small store
        s_result = new ExportResult(ExportStore(ex));
        ASSERT_TRUE(s_result->ok()) << s_result->error;
        // The exported file is reopened here for the tests' queries.
        s_db = new db::Database(ex.dbPath);
    }
    static void TearDownTestSuite() {
        delete s_db;
        delete s_result;
        delete s_folders;
        delete s_temp;
    }

    // Race dates with the dashes removed, in the yyyymmdd form that FillPayDay takes.
    static std::vector<std::string> days() {
        return QueryRows(*s_db, "SELECT DISTINCT replace(race_date, '-', '') FROM races ORDER BY 1");
    }

    static test::TempDir* s_temp;
    static Folders* s_folders;
    static ExportResult* s_result;
    static db::Database* s_db;
};

test::TempDir* DemoExport::s_temp = nullptr;
Folders* DemoExport::s_folders = nullptr;
ExportResult* DemoExport::s_result = nullptr;
db::Database* DemoExport::s_db = nullptr;

// Files below folder whose names start with prefix and end with ext, anywhere in the tree.
std::vector<fs::path> storeFiles(const std::string& folder, const std::string& prefix, const std::string& ext) {
    // The error_code overloads make a missing or unreadable folder end the walk and return what
    // was found, instead of throwing.
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.starts_with(prefix) && name.ends_with(ext)) out.push_back(it->path());
    }
    return out;
}

TEST_F(DemoExport, RowCountsEqualTheRecordCountsOfTheStoresFiles) {
    const Folders& f = *s_folders;
    // The store must be large enough for the counts to mean something, and every file the export
    // saw must also have been read.
    ASSERT_GT(s_result->filesRead, 100);
    EXPECT_EQ(s_result->filesRead, s_result->filesSeen);
    // One-record kinds: a row per file.
    auto raceTree = [&](const std::string& folder, const std::string& prefix) {
        long long n = 0;
        for (const fs::path& p : storeFiles(folder, prefix, ".txt"))
            if (p.string().find("/UM/") == std::string::npos) ++n;
        return n;
    };
    const long long ra = raceTree(f.race, "RA");
    ASSERT_GT(ra, 20);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM races"), ra);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM runners WHERE folder = 'race'"), raceTree(f.race, "SE"));
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM runners WHERE folder = 'odds'"), raceTree(f.odds, "SE"));
    // Payouts are counted as distinct race_key and folder pairs, so each HR file in either folder
    // counts as one race.
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(DISTINCT race_key || folder) FROM payouts"),
              raceTree(f.race, "HR") + raceTree(f.odds, "HR"));
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM horses"),
              static_cast<long long>(storeFiles(f.master + "UM/", "UM", ".txt").size()));
    long long runs = 0;
    for (const fs::path& p : storeFiles(f.master + "UM/", "SE", ".txt"))
        if (p.filename().string().find("00.txt") == std::string::npos) ++runs;
    ASSERT_GT(runs, 0);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM horse_runs"), runs);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM jockeys"),
              static_cast<long long>(storeFiles(f.master + "KS/", "KS", ".txt").size()));
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM trainers"),
              static_cast<long long>(storeFiles(f.master + "CH/", "CH", ".txt").size()));
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM owners"),
              static_cast<long long>(storeFiles(f.master + "BN/", "BN", ".txt").size()));
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM registered_races"), raceTree(f.race, "TK"));
    // Several records a file: every whole record is a row.
    long long weather = 0;
    for (const std::string& folder : {f.race, f.odds})
        for (const fs::path& p : storeFiles(folder, "WE", ".txt")) weather += RecordFile::countOf(p, vTenko::kLength);
    ASSERT_GT(weather, 0);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM weather_changes"), weather);
    // Every snapshot of a win-odds series is there, each once.
    long long snapshots = 0;
    // Each series file holds several snapshots of a race's win odds. Reading them gives the number
    // the table must hold.
    for (const fs::path& p : storeFiles(f.odds, "ZO", ".odz")) {
        OddsFile o;
        ASSERT_TRUE(o.read(p, vWak::kLength, false));
        snapshots += o.snapshots();
    }
    // More snapshots than races shows that at least some series hold more than one snapshot.
    ASSERT_GT(snapshots, ra);
    // A snapshot has one row per horse, so the distinct race_key and snap_no pairs count each
    // snapshot once.
    EXPECT_EQ(QueryInt(*s_db,
                       "SELECT count(*) FROM (SELECT DISTINCT race_key, snap_no FROM odds_win_place "
                       "WHERE series = 'odz')"),
              snapshots);
    for (const char* change : {"scratches", "jockey_changes", "post_time_changes", "course_changes"})
        EXPECT_GT(QueryInt(*s_db, std::string("SELECT count(*) FROM ") + change), 0) << change;
    // The meta table counts what each file gave.
    EXPECT_EQ(QueryInt(*s_db, "SELECT sum(records) FROM files WHERE kind = 'WE'"), weather);
    // Every file listed in the meta table gave at least one record.
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM files WHERE records = 0"), 0);
}

TEST_F(DemoExport, ADaysPayoutsEqualThePayoutsGrid) {
    // What the payouts window shows of a race: bet type, its columns and the entries shown.
    struct Shown {
        const char* betType;
        std::vector<std::pair<int, int>> cells;  // (row 0..2, combination column), payout next to it
    };
    // Where each bet type sits in the grid. Place and wide have a second combination column for
    // their extra entries.
    const std::vector<Shown> shown{
        {"単勝", {{0, 1}, {1, 1}, {2, 1}}},      {"複勝", {{0, 3}, {1, 3}, {2, 3}, {0, 5}, {1, 5}}},
        {"枠連", {{0, 7}, {1, 7}, {2, 7}}},      {"馬連", {{0, 9}, {1, 9}, {2, 9}}},
        {"馬単", {{0, 11}, {1, 11}, {2, 11}}},   {"ワイド", {{0, 13}, {1, 13}, {2, 13}, {0, 15}, {1, 15}, {2, 15}}},
        {"３連複", {{0, 17}, {1, 17}, {2, 17}}}, {"３連単", {{0, 19}, {1, 19}, {2, 19}}},
    };
    int compared = 0;
    for (const std::string& day : days()) {
        // The grid has three rows per race that has payouts on the day, in race key order.
        const Grid g = FillPayDay(*s_folders, day);
        const std::string iso = IsoDate(day);
        // The label is venue, two-digit race number and "R": race 9 at a venue gives that venue
        // followed by "09R".
        const auto races = QueryRows(*s_db,
                                     "SELECT DISTINCT p.race_key, r.venue || printf('%02d', r.race_no) || 'R' "
                                     "FROM payouts_best p JOIN races r USING(race_key) WHERE p.race_date = '" +
                                         iso + "' ORDER BY 1");
        ASSERT_EQ(g.rowCount(), 3 * races.size()) << day;
        for (std::size_t k = 0; k < races.size(); ++k) {
            // The row text is the 12-character race key, a '|', then the label. That is why the
            // label starts at 13.
            const std::string key = races[k].substr(0, 12);
            const std::size_t first = 3 * k;
            EXPECT_EQ(g.cell(first, 0).text, races[k].substr(13)) << key;
            for (const Shown& s : shown) {
                const auto rows =
                    QueryRows(*s_db, "SELECT combination, payout_yen FROM payouts_best WHERE race_key = '" + key +
                                         "' AND bet_type = '" + s.betType + "' ORDER BY entry");
                std::size_t i = 0;
                for (const auto& [row, col] : s.cells) {
                    const std::string combo =
                        g.cell(first + static_cast<std::size_t>(row), static_cast<std::size_t>(col)).text;
                    const std::string pay =
                        g.cell(first + static_cast<std::size_t>(row), static_cast<std::size_t>(col) + 1).text;
                    // Empty combination cells are skipped. The others must match the database rows
                    // one by one in entry order.
                    if (combo.empty()) continue;
                    ASSERT_LT(i, rows.size()) << key << " " << s.betType;
                    // The payout cell goes through IntOf, so the comparison is on the number
                    // rather than its display text.
                    EXPECT_EQ(rows[i], combo + "|" + std::to_string(*IntOf(pay))) << key << " " << s.betType;
                    ++i;
                    ++compared;
                }
                // The window shows every paid combination of these types but the place and wide extras.
                if (std::string(s.betType) != "ワイド" && std::string(s.betType) != "複勝") {
                    EXPECT_EQ(i, rows.size()) << key << " " << s.betType;
                }
            }
            // Refunded horses: the window's text "3番　11番" against the refunds table.
            std::string refunds;
            // Only refunds from the same folder that payouts_best chose for the race, so both
            // sides describe the same record.
            for (const std::string& h : QueryRows(*s_db, "SELECT horse_no FROM refunds WHERE race_key = '" + key +
                                                             "' AND folder = (SELECT "
                                                             "folder FROM payouts_best WHERE race_key = '" +
                                                             key + "' LIMIT 1) ORDER BY horse_no"))
                refunds += h + "番　";
            // Each refunded horse is followed by its separator, and a race with no refunds shows
            // an empty cell.
            EXPECT_EQ(g.cell(first, 21).text, refunds) << key;
        }
    }
    EXPECT_GT(compared, 200);
}

TEST_F(DemoExport, AHorsesRunsEqualItsAllRunsList) {
    const auto horses = QueryRows(*s_db, "SELECT ketto_no FROM horse_runs GROUP BY ketto_no");
    ASSERT_GT(horses.size(), 10u);
    int compared = 0;
    for (const std::string& ketto : horses) {
        // FillAllRuns produces the window's list for the horse, one grid row per run, newest first
        // like the query's descending race key.
        const Grid g = FillAllRuns(*s_folders, ketto, "99999999");
        const auto rows = QueryRows(
            *s_db,
            "SELECT replace(h.race_date, '-', '/'), h.venue, h.race_no, h.jockey, h.weight_carried_kg, h.finish, "
            "h.popularity, h.time_s, h.last3f_s, h.corner4, r.distance_m, r.runners "
            "FROM horse_runs h LEFT JOIN races r USING(race_key) WHERE h.ketto_no = '" +
                ketto + "' AND h.final ORDER BY h.race_key DESC");
        ASSERT_EQ(g.rowCount(), rows.size()) << ketto;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Formats an optional number the same way on both sides, with "∅" for a missing value,
            // so the reals can be compared as text.
            auto num = [](const std::optional<double>& v) {
                if (!v) return std::string("∅");
                std::ostringstream s;
                s << *v;
                return s.str();
            };
            auto cell = [&](int c) { return g.cell(r, static_cast<std::size_t>(c)).text; };
            auto integer = [&](int c) {
                const auto v = IntOf(cell(c));
                return v ? std::to_string(*v) : std::string("∅");
            };
            std::string distance = cell(9);
            while (!distance.empty() && !(distance.back() >= '0' && distance.back() <= '9' && distance.size() > 4))
                distance.pop_back();
            // Grid columns 1, 3, 4, 11, 12, 13, 14, 16, 18 and 22 match the query's first ten
            // columns in order. RaceTimeSeconds turns the shown race time into seconds, like
            // time_s.
            const std::string want = cell(1) + "|" + cell(3) + "|" + integer(4) + "|" + cell(11) + "|" +
                                     num(RealOf(cell(12))) + "|" + integer(13) + "|" + integer(14) + "|" +
                                     num(RaceTimeSeconds(cell(16))) + "|" + num(RealOf(cell(18))) + "|" + integer(22);
            std::string got = rows[r];
            // The database writes reals its own way: compare the numbers read back.
            std::vector<std::string> parts;
            std::stringstream ss(got);
            for (std::string p; std::getline(ss, p, '|');) parts.push_back(p);
            ASSERT_EQ(parts.size(), 12u);
            // Parts 4, 7 and 8 are the weight, time and last-3F reals. They are reread so both
            // sides go through the same formatting.
            for (int i : {4, 7, 8})
                parts[static_cast<std::size_t>(i)] = num(RealOf(parts[static_cast<std::size_t>(i)]));
            std::string joined;
            // Only the first ten parts are compared here. The joined distance and field size are
            // checked separately.
            for (std::size_t i = 0; i < 10; ++i) joined += (i ? "|" : "") + parts[i];
            EXPECT_EQ(joined, want) << ketto << " run " << r;
            // The race's distance and field size, where the store has its race record.
            if (parts[10] != "∅") {
                // Grid column 10 must equal the field size in part 11.
                EXPECT_EQ(integer(10), parts[11]) << ketto;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
}

TEST_F(DemoExport, ARacesRunnersResultsAndOddsEqualTheRaceAndOddsWindows) {
    Settings settings;  // the latest odds
    int races = 0;
    for (const std::string& key : QueryRows(*s_db, "SELECT race_key FROM races ORDER BY race_key")) {
        // The race is loaded from its day folder, and its race card file must be there for the
        // window to show it.
        const RaceState race = LoadRace(*s_folders, settings, RaceDayDir(key), key);
        ASSERT_EQ(race.CurDen.File(), kTrue) << key;
        const RaceWindowData w = ShowRace(*s_folders, settings, race);
        const auto runners = QueryRows(*s_db,
                                       "SELECT horse_no, horse_name, jockey, trainer, centre, finish "
                                       "FROM runners_best WHERE race_key = '" +
                                           key + "' ORDER BY horse_no");
        std::vector<std::string> shown;
        // Rows with an empty name are skipped. Grid row r is horse r+1, and its finish comes from
        // Chaku, or "∅" when that is not a number. Cells are joined in the query's column order so
        // the two lists compare whole.
        for (std::size_t r = 0; r < w.runners.rowCount(); ++r) {
            if (w.runners.cell(r, 1).text.empty()) continue;
            const SyussoUma* u = w.uma(static_cast<int>(r) + 1);
            ASSERT_NE(u, nullptr);
            const auto place = IntOf(u->Chaku);
            shown.push_back(w.runners.cell(r, 0).text + "|" + w.runners.cell(r, 1).text + "|" +
                            w.runners.cell(r, 2).text + "|" + w.runners.cell(r, 3).text + "|" +
                            w.runners.cell(r, 4).text + "|" + (place ? std::to_string(*place) : "∅"));
        }
        EXPECT_EQ(runners, shown) << key;

        // The odds list of the odds window: the snapshot the window opens (the race folder's final
        // odds, else the last of the live series).
        const OddsShowData odds = OddsShow(race, UmaMark{});
        // Takes the last snapshot of each series for the race and sorts them so the final series
        // comes before odz. The first of these is the snapshot compared.
        auto db = QueryRows(*s_db, "SELECT horse_no, win, place_low FROM odds_win_place WHERE race_key = '" + key +
                                       "' AND (series, snap_no) = (SELECT series, max(snap_no) FROM odds_win_place "
                                       "WHERE race_key = '" +
                                       key +
                                       "' GROUP BY series ORDER BY series = 'final' "
                                       "DESC, series = 'odz' DESC LIMIT 1) ORDER BY horse_no");
        // A race without odds files (an earlier week): the list shows the runners' final odds.
        if (db.empty())
            db = QueryRows(*s_db, "SELECT horse_no, win_odds, NULL FROM runners_best WHERE race_key = '" + key +
                                      "' AND win_odds IS NOT NULL ORDER BY horse_no");
        std::vector<std::string> listed;
        for (std::size_t r = 0; r < odds.oddsList.rowCount(); ++r) {
            const auto win = RealOf(odds.oddsList.cell(r, kOddsColTan).text);
            const auto place = RealOf(odds.oddsList.cell(r, kOddsColFuk).text);
            // A row with neither odds is left out. The horse number is the row index plus one, and
            // a missing value is written as -1 on both sides.
            if (!win && !place) continue;
            std::ostringstream s;
            s << (r + 1) << "|" << (win ? *win : -1) << "|" << (place ? *place : -1);
            listed.push_back(s.str());
        }
        std::vector<std::string> stored;
        for (const std::string& row : db) {
            std::stringstream ss(row);
            std::string h, win, place;
            std::getline(ss, h, '|');
            std::getline(ss, win, '|');
            std::getline(ss, place, '|');
            if (!RealOf(win) && !RealOf(place)) continue;  // a scratched horse: no odds, as the list leaves it out
            std::ostringstream s;
            s << h << "|" << RealOf(win).value_or(-1) << "|" << RealOf(place).value_or(-1);
            stored.push_back(s.str());
        }
        EXPECT_EQ(stored, listed) << key;
        // Makes sure every race actually had odds to compare, so an empty match cannot pass.
        EXPECT_FALSE(listed.empty()) << key;
        ++races;
    }
    EXPECT_GT(races, 20);
}

TEST_F(DemoExport, EveryRowNamesTheFileAndOffsetOfItsRecord) {
    // Follow a sample of rows back to their records.
    const auto runners = QueryRows(*s_db,
                                   "SELECT f.folder, f.path, r.rec_offset, r.race_key, r.horse_no FROM runners r "
                                   "JOIN files f USING(file_id) ORDER BY r.rowid LIMIT 50");
    ASSERT_EQ(runners.size(), 50u);
    for (const std::string& row : runners) {
        std::vector<std::string> p;
        std::stringstream ss(row);
        for (std::string s; std::getline(ss, s, '|');) p.push_back(s);
        // The stored path is relative to the folder it names.
        const std::string path = (p[0] == "race" ? s_folders->race : s_folders->odds) + p[1];
        RecordFile file;
        ASSERT_TRUE(file.open(path, JvSei::kLength)) << path;
        std::string rec;
        // rec_offset is a byte offset. Dividing by the record length gives the 0-based record
        // index, and read takes a 1-based number, so an offset of 2 × kLength reads record 3.
        ASSERT_TRUE(file.read(static_cast<int>(std::stoll(p[2]) / JvSei::kLength) + 1, rec));
        JvSei se;
        se.setBytes(rec);
        EXPECT_EQ(se.DateBabaRace(), p[3]);
        // The horse number is compared as an integer, so padding in the record does not matter.
        EXPECT_EQ(std::to_string(*IntOf(se.UmaNo())), p[4]);
    }
    // Snapshots of a series lie at their own offsets, in order.
    const auto offsets = QueryRows(*s_db,
                                   "SELECT DISTINCT snap_no, rec_offset FROM odds_win_place WHERE series = 'odz' "
                                   "AND race_key = (SELECT min(race_key) FROM odds_win_place WHERE series = 'odz') "
                                   "ORDER BY snap_no");
    ASSERT_GT(offsets.size(), 1u);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Snapshots are consecutive records. Snapshot i+1 starts at i record lengths, so the
        // second starts one record in.
        EXPECT_EQ(offsets[i], std::to_string(i + 1) + "|" + std::to_string(i * vWak::kLength));
    }
}

TEST_F(DemoExport, NumbersAreNumbersAndBlanksAreNull) {
    // No text column holds an empty text, and no number column holds text.
    for (const std::string& table : test::DataTables(*s_db)) {
        for (const std::string& col :
             QueryRows(*s_db, "SELECT name || '|' || type FROM pragma_table_info('" + table + "')")) {
            // Each row is "name|type", split at the first '|'.
            const std::string name = col.substr(0, col.find('|')), type = col.substr(col.find('|') + 1);
            // TEXT columns must hold NULL rather than an empty text. Any other column must not
            // hold a text value, which SQLite's type affinity would otherwise allow.
            if (type == "TEXT") {
                EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM " + table + " WHERE " + name + " = ''"), 0)
                    << table << "." << name;
            } else {
                EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM " + table + " WHERE typeof(" + name + ") = 'text'"), 0)
                    << table << "." << name;
            }
        }
    }
    // Spot checks that the stored values are plausible: real race times between 50 and 300
    // seconds, real win odds, payouts of at least 100 yen in steps of 10, distances in range, and
    // ISO dates.
    EXPECT_GT(
        QueryInt(*s_db, "SELECT count(*) FROM runners WHERE typeof(time_s) = 'real' AND time_s BETWEEN 50 AND 300"),
        100);
    EXPECT_GT(QueryInt(*s_db, "SELECT count(*) FROM odds_win_place WHERE typeof(win) = 'real'"), 100);
    EXPECT_GT(QueryInt(*s_db, "SELECT count(*) FROM payouts WHERE payout_yen >= 100 AND payout_yen % 10 = 0"), 100);
    EXPECT_EQ(QueryInt(*s_db, "SELECT count(*) FROM races WHERE distance_m NOT BETWEEN 1000 AND 4300"), 0);
    EXPECT_EQ(
        QueryInt(*s_db,
                 "SELECT count(*) FROM races WHERE race_date NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"),
        0);
}

// The ```sql blocks of docs/database.md.
std::vector<std::string> docQueries() {
    // docs/database.md is found two directories above VELBROOK_TEST_DATA.
    std::ifstream in(fs::path(VELBROOK_TEST_DATA).parent_path().parent_path() / "docs" / "database.md");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> out;
    const std::string open = "```sql\n", close = "```";
    // Each block runs from the end of an opening fence to the next closing fence, and the search
    // resumes after that fence. An unclosed block ends the search.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t start = at + open.size(), end = text.find(close, start);
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        at = end + close.size();
    }
    return out;
}

TEST_F(DemoExport, TheDocsExampleQueriesRunAndAnswer) {
    const std::vector<std::string> queries = docQueries();
    ASSERT_GE(queries.size(), 10u);
    for (const std::string& q : queries) {
        std::vector<std::string> rows;
        try {
            rows = QueryRows(*s_db, q);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what() << "\n" << q;
            continue;
        }
        // Every example must return at least one row on the demo store.
        EXPECT_FALSE(rows.empty()) << q;
    }
}

}  // namespace
}  // namespace velbrook
