/*
 * Exports the store's record files into an SQLite database and keeps it current between runs.
 * ExportStore scans the race, odds and master folders into StoreFile entries and compares each
 * with the files table by folder, path, size and modification time. It then deletes the rows of
 * files no longer found and reads new and changed files in batches, one transaction per batch.
 * Every data row carries the file_id and byte offset of its record, so a changed file's rows are
 * deleted by file_id and read again. Exporter holds one prepared INSERT per table and sends each
 * file to a reader chosen by its record kind.
 */
#include "core/database/store_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/database/export_values.h"
#include "core/database/sqlite_db.h"
#include "core/records/change_records.h"
#include "core/records/jv_den.h"
#include "core/records/jv_kisi.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_tok.h"
#include "core/records/jv_uma.h"
#include "core/records/odds_file.h"
#include "core/records/odds_readers.h"
#include "core/records/record_file.h"
#include "core/records/v_banusi.h"
#include "core/store/folder_walk.h"
#include "core/store/store_layout.h"

namespace velbrook {

namespace {

namespace fs = std::filesystem;
using db::Database;
using db::Statement;

// Written into export_info the first time a database is opened. openDatabase refuses a database
// holding any other value, because CREATE TABLE IF NOT EXISTS never alters existing tables.
constexpr const char* kSchemaVersion = "1";

// ---- schema --------------------------------------------------------------------------------

#define VELBROOK_RUNNER_COLUMNS                                                                                        \
    "race_key TEXT NOT NULL, race_date TEXT NOT NULL, venue_code TEXT, venue TEXT, race_no INTEGER, horse_no INTEGER " \
    "NOT "                                                                                                             \
    "NULL, bracket INTEGER, ketto_no TEXT, horse_name TEXT, sex TEXT, age INTEGER, affiliation TEXT, centre TEXT, "    \
    "trainer_code TEXT, trainer TEXT, owner_code TEXT, owner TEXT, weight_carried_kg REAL, blinker INTEGER, "          \
    "jockey_code TEXT, jockey TEXT, apprentice TEXT, body_weight_kg INTEGER, weight_change_kg INTEGER, "               \
    "abnormal TEXT, arrival INTEGER, finish INTEGER, time_s REAL, margin TEXT, corner1 INTEGER, corner2 INTEGER, "     \
    "corner3 INTEGER, corner4 INTEGER, win_odds REAL, popularity INTEGER, prize_yen INTEGER, added_prize_yen "         \
    "INTEGER, last3f_s REAL, time_diff_s REAL, dm_time_s REAL, dm_rank INTEGER, running_style TEXT, has_result "       \
    "INTEGER NOT NULL, final INTEGER NOT NULL, data_kind TEXT, "

// runners and horse_runs share the runner columns. runners adds a folder column ('race' or
// 'odds'); horse_runs holds the horses' own runs, keyed by pedigree number. runners_best keeps one
// row per race and horse. With a race row lacking a result and an odds row, the odds row is
// chosen. With a race row that has a result, only that race row is kept. payouts_best uses the
// race folder's payouts, falling back to the odds folder only for races with none.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS export_info(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS files(
  file_id INTEGER PRIMARY KEY, folder TEXT NOT NULL, path TEXT NOT NULL, kind TEXT NOT NULL, race_day TEXT,
  size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, records INTEGER NOT NULL, UNIQUE(folder, path));
CREATE TABLE IF NOT EXISTS races(
  race_key TEXT PRIMARY KEY, race_date TEXT NOT NULL, venue_code TEXT, venue TEXT, kai INTEGER, nichi INTEGER,
  race_no INTEGER, name TEXT, short_name TEXT, grade TEXT, class TEXT, distance_m INTEGER, track_code TEXT,
  track TEXT, post_time TEXT, runners INTEGER, weather TEXT, going_turf TEXT, going_dirt TEXT,
  prize1_yen INTEGER, prize2_yen INTEGER, prize3_yen INTEGER, prize4_yen INTEGER, prize5_yen INTEGER,
  data_kind TEXT, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runners()sql" VELBROOK_RUNNER_COLUMNS R"sql(folder TEXT NOT NULL,
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, horse_no, folder));
CREATE TABLE IF NOT EXISTS horse_runs()sql" VELBROOK_RUNNER_COLUMNS R"sql(
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL, PRIMARY KEY(ketto_no, race_key, horse_no));
CREATE TABLE IF NOT EXISTS payouts(
  race_key TEXT NOT NULL, race_date TEXT NOT NULL, folder TEXT NOT NULL, bet_type TEXT NOT NULL,
  entry INTEGER NOT NULL, combination TEXT NOT NULL, horse1 INTEGER, horse2 INTEGER, horse3 INTEGER,
  payout_yen INTEGER, popularity INTEGER, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_key, folder, bet_type, entry));
CREATE TABLE IF NOT EXISTS refunds(
  race_key TEXT NOT NULL, folder TEXT NOT NULL, horse_no INTEGER NOT NULL, file_id INTEGER NOT NULL,
  rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, folder, horse_no));
CREATE TABLE IF NOT EXISTS odds_win_place(
  race_key TEXT NOT NULL, series TEXT NOT NULL, snap_no INTEGER NOT NULL, snapshot_time TEXT,
  horse_no INTEGER NOT NULL, win REAL, place_low REAL, place_high REAL, win_popularity INTEGER,
  place_popularity INTEGER, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_key, series, snap_no, horse_no));
CREATE TABLE IF NOT EXISTS odds_bracket(
  race_key TEXT NOT NULL, series TEXT NOT NULL, snap_no INTEGER NOT NULL, snapshot_time TEXT,
  bracket1 INTEGER NOT NULL, bracket2 INTEGER NOT NULL, odds REAL, file_id INTEGER NOT NULL,
  rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, series, snap_no, bracket1, bracket2));
CREATE TABLE IF NOT EXISTS odds_combos(
  race_key TEXT NOT NULL, bet_type TEXT NOT NULL, series TEXT NOT NULL, snap_no INTEGER NOT NULL,
  snapshot_time TEXT, combination TEXT NOT NULL, horse1 INTEGER NOT NULL, horse2 INTEGER NOT NULL,
  horse3 INTEGER, odds REAL, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_key, bet_type, series, snap_no, combination));
CREATE TABLE IF NOT EXISTS horses(
  ketto_no TEXT PRIMARY KEY, birth_date TEXT, sire TEXT, dam TEXT, dam_sire TEXT, breeder TEXT, birthplace TEXT,
  owner TEXT, prize_flat_yen INTEGER, prize_jumps_yen INTEGER, career_1st INTEGER, career_2nd INTEGER,
  career_3rd INTEGER, career_4th INTEGER, career_5th INTEGER, career_out INTEGER,
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS jockeys(
  code TEXT PRIMARY KEY, short_name TEXT, kana_name TEXT, birth_date TEXT, affiliation TEXT, trainer TEXT,
  career_1st INTEGER, career_2nd INTEGER, career_3rd INTEGER, career_4th INTEGER, career_5th INTEGER,
  career_out INTEGER, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS trainers(
  code TEXT PRIMARY KEY, short_name TEXT, kana_name TEXT, birth_date TEXT, affiliation TEXT,
  career_1st INTEGER, career_2nd INTEGER, career_3rd INTEGER, career_4th INTEGER, career_5th INTEGER,
  career_out INTEGER, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS owners(
  code TEXT PRIMARY KEY, name TEXT, name_kana TEXT, colours TEXT, prize_year_yen INTEGER,
  prize_career_yen INTEGER, added_year_yen INTEGER, added_career_yen INTEGER, career_1st INTEGER,
  career_2nd INTEGER, career_3rd INTEGER, career_4th INTEGER, career_5th INTEGER, career_out INTEGER,
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS registered_races(
  race_key TEXT PRIMARY KEY, race_date TEXT NOT NULL, venue_code TEXT, venue TEXT, race_no INTEGER, name TEXT,
  short_name TEXT, grade TEXT, class TEXT, distance_m INTEGER, track TEXT, nominees INTEGER,
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS registrations(
  race_key TEXT NOT NULL, entry_no INTEGER NOT NULL, ketto_no TEXT, horse_name TEXT, sex TEXT, affiliation TEXT,
  trainer_code TEXT, trainer TEXT, weight_carried_kg REAL, origin TEXT, file_id INTEGER NOT NULL,
  rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, entry_no));
CREATE TABLE IF NOT EXISTS weather_changes(
  race_date TEXT NOT NULL, venue_code TEXT NOT NULL, venue TEXT, folder TEXT NOT NULL, seq INTEGER NOT NULL,
  announced TEXT, change TEXT, weather TEXT, going_turf TEXT, going_dirt TEXT, weather_before TEXT,
  going_turf_before TEXT, going_dirt_before TEXT, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_date, venue_code, folder, seq));
CREATE TABLE IF NOT EXISTS scratches(
  race_key TEXT NOT NULL, horse_no INTEGER NOT NULL, folder TEXT NOT NULL, announced TEXT, horse_name TEXT,
  reason TEXT, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, horse_no, folder));
CREATE TABLE IF NOT EXISTS jockey_changes(
  race_key TEXT NOT NULL, horse_no INTEGER NOT NULL, folder TEXT NOT NULL, announced TEXT, horse_name TEXT,
  weight_carried_kg REAL, weight_carried_before_kg REAL, jockey_code TEXT, jockey TEXT, jockey_before TEXT,
  apprentice TEXT, apprentice_before TEXT, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_key, horse_no, folder));
CREATE TABLE IF NOT EXISTS post_time_changes(
  race_key TEXT NOT NULL, folder TEXT NOT NULL, announced TEXT, post_time TEXT, post_time_before TEXT,
  file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL, PRIMARY KEY(race_key, folder));
CREATE TABLE IF NOT EXISTS course_changes(
  race_key TEXT NOT NULL, folder TEXT NOT NULL, announced TEXT, distance_m INTEGER, distance_before_m INTEGER,
  track TEXT, track_before TEXT, reason TEXT, file_id INTEGER NOT NULL, rec_offset INTEGER NOT NULL,
  PRIMARY KEY(race_key, folder));
CREATE VIEW IF NOT EXISTS runners_best AS
  SELECT * FROM runners r WHERE
    (r.folder = 'race' AND (r.has_result OR NOT EXISTS (SELECT 1 FROM runners o WHERE o.race_key = r.race_key
       AND o.horse_no = r.horse_no AND o.folder = 'odds')))
    OR (r.folder = 'odds' AND NOT EXISTS (SELECT 1 FROM runners o WHERE o.race_key = r.race_key
       AND o.horse_no = r.horse_no AND o.folder = 'race' AND o.has_result));
CREATE VIEW IF NOT EXISTS payouts_best AS
  SELECT * FROM payouts p WHERE p.folder = 'race'
    OR NOT EXISTS (SELECT 1 FROM payouts q WHERE q.race_key = p.race_key AND q.folder = 'race');
)sql";

#undef VELBROOK_RUNNER_COLUMNS

// Every table whose rows come from store files (each has file_id).
constexpr const char* kDataTables[] = {
    "races",          "runners",        "horse_runs",        "payouts",       "refunds",
    "odds_win_place", "odds_bracket",   "odds_combos",       "horses",        "jockeys",
    "trainers",       "owners",         "registered_races",  "registrations", "weather_changes",
    "scratches",      "jockey_changes", "post_time_changes", "course_changes"};

// Run only after a full, unstopped export. IF NOT EXISTS makes later runs cheap. The file_id
// indexes serve deleteRowsOf on later runs.
constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS races_file ON races(file_id);
CREATE INDEX IF NOT EXISTS races_date ON races(race_date, venue_code);
CREATE INDEX IF NOT EXISTS runners_file ON runners(file_id);
CREATE INDEX IF NOT EXISTS runners_horse ON runners(ketto_no);
CREATE INDEX IF NOT EXISTS runners_jockey ON runners(jockey_code);
CREATE INDEX IF NOT EXISTS runners_trainer ON runners(trainer_code);
CREATE INDEX IF NOT EXISTS runners_date ON runners(race_date);
CREATE INDEX IF NOT EXISTS horse_runs_file ON horse_runs(file_id);
CREATE INDEX IF NOT EXISTS horse_runs_race ON horse_runs(race_key);
CREATE INDEX IF NOT EXISTS horse_runs_jockey ON horse_runs(jockey_code);
CREATE INDEX IF NOT EXISTS horse_runs_trainer ON horse_runs(trainer_code);
CREATE INDEX IF NOT EXISTS horse_runs_date ON horse_runs(race_date);
CREATE INDEX IF NOT EXISTS payouts_file ON payouts(file_id);
CREATE INDEX IF NOT EXISTS payouts_date ON payouts(race_date);
CREATE INDEX IF NOT EXISTS refunds_file ON refunds(file_id);
CREATE INDEX IF NOT EXISTS odds_win_place_file ON odds_win_place(file_id);
CREATE INDEX IF NOT EXISTS odds_bracket_file ON odds_bracket(file_id);
CREATE INDEX IF NOT EXISTS odds_combos_file ON odds_combos(file_id);
CREATE INDEX IF NOT EXISTS horses_file ON horses(file_id);
CREATE INDEX IF NOT EXISTS jockeys_file ON jockeys(file_id);
CREATE INDEX IF NOT EXISTS trainers_file ON trainers(file_id);
CREATE INDEX IF NOT EXISTS owners_file ON owners(file_id);
CREATE INDEX IF NOT EXISTS registered_races_file ON registered_races(file_id);
CREATE INDEX IF NOT EXISTS registrations_file ON registrations(file_id);
CREATE INDEX IF NOT EXISTS registrations_horse ON registrations(ketto_no);
CREATE INDEX IF NOT EXISTS weather_changes_file ON weather_changes(file_id);
CREATE INDEX IF NOT EXISTS scratches_file ON scratches(file_id);
CREATE INDEX IF NOT EXISTS jockey_changes_file ON jockey_changes(file_id);
CREATE INDEX IF NOT EXISTS post_time_changes_file ON post_time_changes(file_id);
CREATE INDEX IF NOT EXISTS course_changes_file ON course_changes(file_id);
)sql";

// ---- the store's files ---------------------------------------------------------------------

enum class Area { Race, Odds, Master };

// These texts are stored in files.folder and in the tables' folder columns. The views compare
// against 'race' and 'odds', so changing them breaks the views.
const char* areaName(Area a) {
    switch (a) {
        case Area::Race:
            return "race";
        case Area::Odds:
            return "odds";
        case Area::Master:
            return "master";
    }
    return "";
}

enum class Ext { Txt, Odz, Jra };

// size and mtime are filled in by addFile. mtime is in nanoseconds and is only ever compared for
// equality with the stored mtime_ns.
struct StoreFile {
    Area area;
    std::string path;  // below the area's folder
    std::string kind;  // record kind: RA, SE ... O1..O6
    Ext ext = Ext::Txt;
    std::string raceDay;  // yyyy-mm-dd, empty for master files
    std::int64_t size = 0;
    std::int64_t mtime = 0;
};

// True only for exactly n ASCII digits.
bool allDigits(std::string_view s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The record kind of a race-tree file name, empty when the export does not read it.
std::string raceTreeKind(std::string_view name, Area area, Ext& ext) {
    // Odds files are known by their two-letter prefix and mapped to O1 through O6. A .txt file is
    // accepted in either folder, .odz only in the odds folder, and .jra only for O1 and O2 in the
    // odds folder; ext records which. All other kinds must be .txt. A name under six characters
    // cannot hold a prefix and ".txt".
    if (name.size() < 6) return {};
    const std::string_view prefix = name.substr(0, 2);
    static const std::pair<std::string_view, std::string_view> kOdds[] = {{"ZO", "O1"}, {"UO", "O2"}, {"WO", "O3"},
                                                                          {"SO", "O4"}, {"YO", "O5"}, {"QO", "O6"}};
    for (const auto& [p, kind] : kOdds) {
        if (prefix != p) continue;
        if (endsWith(name, ".txt"))
            ext = Ext::Txt;
        else if (area == Area::Odds && endsWith(name, ".odz"))
            ext = Ext::Odz;
        else if (area == Area::Odds && (kind == "O1" || kind == "O2") && endsWith(name, ".jra"))
            ext = Ext::Jra;
        else
            return {};
        return std::string(kind);
    }
    if (!endsWith(name, ".txt")) return {};
    ext = Ext::Txt;
    static constexpr std::string_view kBoth[] = {"SE", "HR", "WE", "AV", "JC", "TC", "CC"};
    for (std::string_view k : kBoth)
        if (prefix == k) return std::string(k);
    // Race records and special registrations are read from the race folder only, as the windows do.
    if (area == Area::Race && (prefix == "RA" || prefix == "TK")) return std::string(prefix);
    return {};
}

// On failure ec is set and the caller drops the file.
std::int64_t mtimeOf(const fs::path& p, std::error_code& ec) {
    const auto t = fs::last_write_time(p, ec);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// A file whose size or time cannot be read is left out of the scan. If it was exported before, it
// then counts as removed, unless --since protects its day.
void addFile(std::vector<StoreFile>& out, StoreFile f, const std::string& folder) {
    std::error_code ec;
    const fs::path full = folder + f.path;
    f.size = static_cast<std::int64_t>(fs::file_size(full, ec));
    if (ec) return;
    f.mtime = mtimeOf(full, ec);
    if (ec) return;
    out.push_back(std::move(f));
}

// Sorted, so the files are read in path order within each folder.
std::vector<std::string> listNames(const std::string& folder, bool folders) {
    std::vector<std::string> names;
    WalkFolder(folder, [&](std::string_view name, bool isFolder) {
        if (isFolder == folders) names.emplace_back(name);
        return true;
    });
    std::sort(names.begin(), names.end());
    return names;
}

// since is yyyymmdd. Because every name has fixed-width digits, string comparison works: with
// since "20240315", year 2023 and day 20240314 are skipped, while 20240315 is kept. A day folder
// must also begin with its year. raceDay is stored as yyyy-mm-dd.
void scanRaceTree(const std::string& root, Area area, const std::string& since, std::vector<StoreFile>& out) {
    if (root.empty()) return;
    for (const std::string& year : listNames(root, true)) {
        if (!allDigits(year, 4) || (!since.empty() && year < since.substr(0, 4))) continue;
        for (const std::string& day : listNames(root + year + "/", true)) {
            if (!allDigits(day, 8) || day.substr(0, 4) != year || (!since.empty() && day < since)) continue;
            const std::string rel = year + "/" + day + "/";
            const std::string iso = day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
            for (const std::string& name : listNames(root + rel, false)) {
                StoreFile f{area, rel + name, {}, Ext::Txt, iso};
                f.kind = raceTreeKind(name, area, f.ext);
                if (!f.kind.empty()) addFile(out, std::move(f), root);
            }
        }
    }
}

// Takes UM and SE .txt files from UM/yyyy/<ten-digit horse>/, and KS, CH and BN files from their
// own folders. Master files carry no raceDay, so --since never protects them from removal.
void scanMaster(const std::string& root, std::vector<StoreFile>& out) {
    if (root.empty()) return;
    for (const std::string& year : listNames(root + "UM/", true)) {
        if (!allDigits(year, 4)) continue;
        for (const std::string& horse : listNames(root + "UM/" + year + "/", true)) {
            if (!allDigits(horse, 10)) continue;
            const std::string rel = "UM/" + year + "/" + horse + "/";
            for (const std::string& name : listNames(root + rel, false)) {
                if (!endsWith(name, ".txt")) continue;
                const std::string_view prefix = std::string_view(name).substr(0, 2);
                // A horse's runs are listed as the windows list them: a name holding "00.txt" is none.
                if (prefix == "SE" && name.find("00.txt") != std::string::npos) continue;
                if (prefix == "UM" || prefix == "SE")
                    addFile(out, {Area::Master, rel + name, std::string(prefix), Ext::Txt, {}}, root);
            }
        }
    }
    for (const char* kind : {"KS", "CH", "BN"}) {
        const std::string rel = std::string(kind) + "/";
        for (const std::string& name : listNames(root + rel, false))
            if (name.rfind(kind, 0) == 0 && endsWith(name, ".txt"))
                addFile(out, {Area::Master, rel + name, kind, Ext::Txt, {}}, root);
    }
}

// ---- the export ----------------------------------------------------------------------------

struct Known {
    std::int64_t id;
    std::int64_t size;
    std::int64_t mtime;
    // The stored race_day, used to keep files outside a --since scan from counting as removed.
    std::string raceDay;
};

// Keys have the form area:path. The same key is built from the files table and from the scan, so
// folder and path must be stored exactly as scanned.
std::string fileKey(const char* area, std::string_view path) {
    std::string k(area);
    k += ':';
    k += path;
    return k;
}

// prepare must run before readFile or deleteRowsOf, because the statements do not exist until
// then. m_rows counts executed inserts, including those INSERT OR IGNORE drops as duplicates.
class Exporter {
  public:
    Exporter(Database& db, const ExportOptions& options) : m_db(db), m_opt(options) {}

    void prepare();
    // Reads one file's records into the tables; the number of records read.
    int readFile(const StoreFile& f, std::int64_t fileId);
    // Runs DELETE ... WHERE file_id = ? on every data table, not on files. run leaves each
    // statement reset for the next id.
    void deleteRowsOf(std::int64_t fileId) {
        for (Statement& s : m_deletes) s.bind(1, fileId).run();
    }
    long long rows() const { return m_rows; }

  private:
    // Paths in StoreFile are relative to this folder and joined by concatenation.
    const std::string& folderOf(Area a) const {
        return a == Area::Race ? m_opt.folders.race : a == Area::Odds ? m_opt.folders.odds : m_opt.folders.master;
    }
    // Used for all single inserts so that m_rows counts each one.
    void insert(Statement& s) {
        s.run();
        ++m_rows;
    }

    int readRace(const std::string& path, std::int64_t id);
    int readRunner(const std::string& path, std::int64_t id, Area area);
    int readPayout(const std::string& path, std::int64_t id, Area area);
    int readOdds(const std::string& path, std::int64_t id, const StoreFile& f);
    int readHorse(const std::string& path, std::int64_t id);
    int readPerson(const std::string& path, std::int64_t id, bool jockey);
    int readOwner(const std::string& path, std::int64_t id);
    int readRegistration(const std::string& path, std::int64_t id);
    int readWeather(const std::string& path, std::int64_t id, Area area);
    int readChange(const std::string& path, std::int64_t id, const StoreFile& f);

    void bindRunner(Statement& s, const JvSei& se);
    void winPlaceRows(const vWak& r, const char* series, int snap, std::int64_t id, std::int64_t off);

    Database& m_db;
    // Held by reference, so the options must outlive the Exporter.
    const ExportOptions& m_opt;
    long long m_rows = 0;
    std::vector<Statement> m_deletes;
    // Each holds one INSERT OR IGNORE statement, prepared once and reused for every file.
    std::unique_ptr<Statement> m_race, m_runner, m_horseRun, m_payout, m_refund, m_winPlace, m_bracket, m_combo,
        m_horse, m_jockey, m_trainer, m_owner, m_tkRace, m_tk, m_weather, m_scratch, m_jockeyChange, m_postTime,
        m_course;
};

// Statement has no move assignment, so members are held through pointers that prepare can fill
// after construction.
std::unique_ptr<Statement> prep(Database& db, const std::string& sql) {
    return std::make_unique<Statement>(db.prepare(sql));
}

// For example, placeholders(3) gives "(?,?,?)".
std::string placeholders(int n) {
    std::string s = "(";
    for (int i = 1; i <= n; ++i) s += (i > 1 ? ",?" : "?");
    return s + ")";
}

// Must equal both the number of columns in the shared runner definition and the number of binds
// bindRunner makes. runners adds folder, file_id and rec_offset (48 in all); horse_runs adds
// file_id and rec_offset (47).
constexpr int kRunnerColumns = 45;  // the shared runner columns, data_kind last

// The inserts use VALUES without a column list. Each placeholder count must therefore match its
// table's column count in kSchema.
void Exporter::prepare() {
    for (const char* t : kDataTables)
        m_deletes.push_back(m_db.prepare(std::string("DELETE FROM ") + t + " WHERE file_id = ?"));
    // A record whose key repeats one already stored (a damaged file naming another race) keeps the first.
    const std::string ins = "INSERT OR IGNORE INTO ";
    m_race = prep(m_db, ins + "races VALUES" + placeholders(27));
    m_runner = prep(m_db, ins + "runners VALUES" + placeholders(kRunnerColumns + 3));
    m_horseRun = prep(m_db, ins + "horse_runs VALUES" + placeholders(kRunnerColumns + 2));
    m_payout = prep(m_db, ins + "payouts VALUES" + placeholders(13));
    m_refund = prep(m_db, ins + "refunds VALUES" + placeholders(5));
    m_winPlace = prep(m_db, ins + "odds_win_place VALUES" + placeholders(12));
    m_bracket = prep(m_db, ins + "odds_bracket VALUES" + placeholders(9));
    m_combo = prep(m_db, ins + "odds_combos VALUES" + placeholders(12));
    m_horse = prep(m_db, ins + "horses VALUES" + placeholders(18));
    m_jockey = prep(m_db, ins + "jockeys VALUES" + placeholders(14));
    m_trainer = prep(m_db, ins + "trainers VALUES" + placeholders(13));
    m_owner = prep(m_db, ins + "owners VALUES" + placeholders(16));
    m_tkRace = prep(m_db, ins + "registered_races VALUES" + placeholders(14));
    m_tk = prep(m_db, ins + "registrations VALUES" + placeholders(12));
    m_weather = prep(m_db, ins + "weather_changes VALUES" + placeholders(15));
    m_scratch = prep(m_db, ins + "scratches VALUES" + placeholders(8));
    m_jockeyChange = prep(m_db, ins + "jockey_changes VALUES" + placeholders(14));
    m_postTime = prep(m_db, ins + "post_time_changes VALUES" + placeholders(7));
    m_course = prep(m_db, ins + "course_changes VALUES" + placeholders(10));
}

// The last complete record of a one-record file: the reader loads it, the offset is where it starts.
template <class Reader>
std::optional<std::int64_t> loadLastRecord(Reader& r, const std::string& path) {
    // For a file with three complete records of length L, record 3 is loaded and the offset is 2 ×
    // L. A file with no complete record gives nothing, and its reader inserts no row.
    RecordFile f;
    if (!f.open(path, r.recordLength())) return std::nullopt;
    const int n = f.completeCount();
    std::string buf;
    if (n < 1 || !f.read(n, buf)) return std::nullopt;
    r.setBytes(std::move(buf));
    return static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(r.recordLength());
}

// The count returned is stored in files.records. Race and odds files that are not RA, SE, HR, TK,
// WE or odds go to readChange.
int Exporter::readFile(const StoreFile& f, std::int64_t id) {
    const std::string path = folderOf(f.area) + f.path;
    if (f.area == Area::Master) {
        if (f.kind == "UM") return readHorse(path, id);
        if (f.kind == "SE") return readRunner(path, id, Area::Master);
        if (f.kind == "KS") return readPerson(path, id, true);
        if (f.kind == "CH") return readPerson(path, id, false);
        if (f.kind == "BN") return readOwner(path, id);
        return 0;
    }
    if (f.kind == "RA") return readRace(path, id);
    if (f.kind == "SE") return readRunner(path, id, f.area);
    if (f.kind == "HR") return readPayout(path, id, f.area);
    if (f.kind == "TK") return readRegistration(path, id);
    if (f.kind == "WE") return readWeather(path, id, f.area);
    if (f.kind.size() == 2 && f.kind[0] == 'O') return readOdds(path, id, f);
    return readChange(path, id, f);
}

// One row per file, from its last record. Empty texts bind as NULL.
int Exporter::readRace(const std::string& path, std::int64_t id) {
    JvDen ra;
    const auto off = loadLastRecord(ra, path);
    if (!off) return 0;
    Statement& s = *m_race;
    s.bind(1, ra.DateBabaRace()).bind(2, IsoDate(ra.xDate())).bind(3, ra.BabaNo()).bind(4, ra.Baba());
    s.bind(5, IntOf(ra.Kaiji())).bind(6, IntOf(ra.Nichi())).bind(7, IntOf(ra.Race()));
    s.bind(8, ra.Hondai()).bind(9, ra.Ryakusyo10()).bind(10, ra.Grade()).bind(11, ra.Class());
    s.bind(12, IntOf(ra.Kyori())).bind(13, ra.TrackCD()).bind(14, ra.Track()).bind(15, ra.StartTime());
    s.bind(16, IntOf(ra.Tosu())).bind(17, ra.Tenki()).bind(18, ra.JotaiSiba()).bind(19, ra.JotaiDirt());
    // Prizes 1 to 5 go to columns 20 to 24, converted by ManYen from units of 10,000 yen to yen.
    for (int i = 1; i <= 5; ++i) s.bind(19 + i, ManYen(ra.Honsyokin(i)));
    s.bind(25, ra.DataKubun()).bind(26, id).bind(27, *off);
    insert(s);
    return 1;
}

// put increments i before each bind, so values land in columns 1, 2, 3 and so on in call order.
// Reordering the runner columns requires the same reordering here.
void Exporter::bindRunner(Statement& s, const JvSei& se) {
    int i = 0;
    auto put = [&s, &i](const auto& v) { s.bind(++i, v); };
    put(se.DateBabaRace());
    put(IsoDate(se.xDate()));
    put(se.BabaNo());
    put(se.Baba());
    put(IntOf(se.Race()));
    put(IntOf(se.UmaNo()));
    put(IntOf(se.Wak()));
    put(se.KettoNo());
    put(se.Bamei());
    put(se.Sex());
    put(IntOf(se.Age()));
    put(se.Tozai());
    put(se.Syozoku());
    put(se.ChokCode());
    put(se.Chok());
    put(se.BanusiCode());
    put(se.Banusi());
    put(RealOf(se.Futan()));
    // 1 when the blinker field holds any text at all.
    put(static_cast<std::int64_t>(se.Blinker().empty() ? 0 : 1));
    put(se.KisiCode());
    put(se.Kisi());
    put(se.Minarai());
    put(IntOf(se.Batai()));
    put(IntOf(se.Zogen()));
    put(se.Ijo());
    put(IntOf(se.ChakuNyusen()));
    put(IntOf(se.ChakuKakutei()));
    put(RaceTimeSeconds(se.Time()));
    put(se.Chakusa());
    for (int k = 1; k <= JvSei::kCornerCount; ++k) put(IntOf(se.Corner(k)));
    put(RealOf(se.Odds()));
    put(IntOf(se.Ninki()));
    put(ManYen(se.Honsyokin()));
    put(ManYen(se.Fukasyokin()));
    put(RealOf(se.HaronTimeL3()));
    put(RealOf(se.TimeDiff()));
    put(MiningTimeSeconds(se.DataMiningTime()));
    put(IntOf(se.DataMiningRank()));
    put(se.Kyakusitu());
    // has_result is what runners_best uses to prefer a race-folder row.
    put(static_cast<std::int64_t>(se.DataFile() ? 1 : 0));
    put(static_cast<std::int64_t>(se.DataKubunKakutei() ? 1 : 0));
    put(se.DataKubun());
}

// A record without a readable horse number is skipped, because horse_no is NOT NULL and part of
// both primary keys. Master SE runs go to horse_runs, which has no folder column, so file_id lands
// at column 46 there instead of 47.
int Exporter::readRunner(const std::string& path, std::int64_t id, Area area) {
    JvSei se;
    const auto off = loadLastRecord(se, path);
    if (!off || IntOf(se.UmaNo()) == std::nullopt) return 0;
    Statement& s = area == Area::Master ? *m_horseRun : *m_runner;
    bindRunner(s, se);
    int next = kRunnerColumns + 1;
    if (area != Area::Master) s.bind(next++, areaName(area));
    s.bind(next, id);
    s.bind(next + 1, *off);
    insert(s);
    return 1;
}

// Writes one payout row per non-empty combination of each bet type. entry is the combination's
// position within its bet type, and missing horse positions are NULL. The return is 1 for the one
// record, however many rows result.
int Exporter::readPayout(const std::string& path, std::int64_t id, Area area) {
    JvPay hr;
    const auto off = loadLastRecord(hr, path);
    if (!off) return 0;
    const std::string key = hr.DateBabaRace(), date = IsoDate(hr.xDate());
    struct Bet {
        const char* name;
        int entries;
        std::string (JvPay::*combo)(int) const;
        std::string (JvPay::*pay)(int) const;
        std::string (JvPay::*ninki)(int) const;
    };
    static const Bet kBets[] = {
        {"単勝", JvPay::kTanCount, &JvPay::Tan, &JvPay::TanPay, &JvPay::TanNinki},
        {"複勝", JvPay::kFukCount, &JvPay::Fuk, &JvPay::FukPay, &JvPay::FukNinki},
        {"枠連", JvPay::kWakCount, &JvPay::Wak, &JvPay::WakPay, &JvPay::WakNinki},
        {"馬連", JvPay::kUmaCount, &JvPay::Uma, &JvPay::UmaPay, &JvPay::UmaNinki},
        {"ワイド", JvPay::kWideCount, &JvPay::Wide, &JvPay::WidePay, &JvPay::WideNinki},
        {"馬単", JvPay::kTan2Count, &JvPay::Tan2, &JvPay::Tan2Pay, &JvPay::Tan2Ninki},
        {"３連複", JvPay::kFuk3Count, &JvPay::Fuk3, &JvPay::Fuk3Pay, &JvPay::Fuk3Ninki},
        {"３連単", JvPay::kTan3Count, &JvPay::Tan3, &JvPay::Tan3Pay, &JvPay::Tan3Ninki},
    };
    for (const Bet& b : kBets) {
        for (int i = 1; i <= b.entries; ++i) {
            const std::string combo = (hr.*b.combo)(i);
            if (combo.empty()) continue;
            const std::vector<std::optional<std::int64_t>> horses = ComboNumbers(combo);
            Statement& s = *m_payout;
            s.bind(1, key).bind(2, date).bind(3, areaName(area)).bind(4, b.name).bind(5, i).bind(6, combo);
            for (int h = 0; h < 3; ++h)
                s.bind(7 + h, h < static_cast<int>(horses.size()) ? horses[static_cast<std::size_t>(h)] : std::nullopt);
            s.bind(10, IntOf((hr.*b.pay)(i))).bind(11, IntOf((hr.*b.ninki)(i))).bind(12, id).bind(13, *off);
            insert(s);
        }
    }
    // Refunded horses count only while the win bet's refund flag is set, as the payouts window reads them.
    if (IntOf(hr.Henkan(1)) == 1) {
        // Each slot n marked "1" adds one refund row for horse n.
        for (int n = 1; n <= JvPay::kHenkanUmaCount; ++n) {
            if (hr.HenkanUma(n) != "1") continue;
            m_refund->bind(1, key).bind(2, areaName(area)).bind(3, n).bind(4, id).bind(5, *off);
            insert(*m_refund);
        }
    }
    return 1;
}

// The series column keeps the same race's snapshots from .txt, .odz and .jra files apart.
const char* seriesOf(const StoreFile& f) { return f.ext == Ext::Odz ? "odz" : f.ext == Ext::Jra ? "jra" : "final"; }

// Writes one odds_combos row per offered combination. A combination whose numbers cannot be read,
// or that names a horse above the runner count tosu, is skipped; with tosu 12, "3-13" is dropped.
// zUma3 is only called when the reader has it. A missing snapshot time stays NULL because step
// cleared the last bindings. rows is a reference because a free function cannot call insert.
template <class Reader>
void comboRows(Statement& s, Reader& r, const char* betType, const std::string& key, const char* series, int snap,
               const std::optional<std::string>& when, std::int64_t id, std::int64_t off, int horses, long long& rows) {
    const int n = r.tosu();
    for (int k = 1; k <= r.entries(); ++k) {
        const std::string odds = r.zOdds(k);
        if (odds.empty()) continue;  // not offered
        const auto h1 = IntOf(r.zUma1(k)), h2 = IntOf(r.zUma2(k));
        std::optional<std::int64_t> h3;
        if constexpr (requires { r.zUma3(k); }) h3 = IntOf(r.zUma3(k));
        if (!h1 || !h2 || *h1 > n || *h2 > n || (horses == 3 && (!h3 || *h3 > n))) continue;
        s.bind(1, key).bind(2, betType).bind(3, series).bind(4, snap);
        if (when) s.bind(5, *when);
        s.bind(6, r.zUma(k)).bind(7, *h1).bind(8, *h2).bind(9, h3).bind(10, RealOf(odds)).bind(11, id).bind(12, off);
        s.run();
        ++rows;
    }
}

// Each snapshot of an odds file (only the last when lastOnly) loaded into the reader in turn.
template <class Reader, class Rows>
int eachSnapshot(const std::string& path, Reader& reader, bool lastOnly, Rows&& rows) {
    // With five snapshots and lastOnly, n runs from 5 to 5; otherwise from 1 to 5. A file without
    // snapshots reads none. The count returned is the number of snapshots read.
    OddsFile file;
    if (!file.read(path, reader.recordLength(), reader.readsTextLines())) return 0;
    const int total = file.snapshots();
    int read = 0;
    for (int n = lastOnly ? total : 1; n >= 1 && n <= total; ++n) {
        reader.setBytes(std::string(file.snapshot(n)));
        rows(n, static_cast<std::int64_t>(file.offset(n)));
        ++read;
    }
    return read;
}

// Writes one horse row for each horse 1 to tosu that has a win or place odds, then one row per
// bracket pair w1 ≤ w2 over eight brackets (at most 36) with odds.
void Exporter::winPlaceRows(const vWak& r, const char* series, int snap, std::int64_t id, std::int64_t off) {
    const std::string key = r.DateBabaRace();
    const std::optional<std::string> when = SnapshotTime(r.GetOddsDate());
    for (int h = 1; h <= r.tosu(); ++h) {
        const std::string win = r.Tan(h), low = r.FukL(h), high = r.FukH(h);
        if (win.empty() && low.empty() && high.empty()) continue;
        Statement& s = *m_winPlace;
        s.bind(1, key).bind(2, series).bind(3, snap);
        if (when) s.bind(4, *when);
        s.bind(5, h).bind(6, RealOf(win)).bind(7, RealOf(low)).bind(8, RealOf(high));
        s.bind(9, IntOf(r.TanNinki(h))).bind(10, IntOf(r.FukNinki(h))).bind(11, id).bind(12, off);
        insert(s);
    }
    for (int w1 = 1; w1 <= 8; ++w1) {
        for (int w2 = w1; w2 <= 8; ++w2) {
            const std::string odds = r.Odds(w1, w2);
            if (odds.empty()) continue;
            Statement& s = *m_bracket;
            s.bind(1, key).bind(2, series).bind(3, snap);
            if (when) s.bind(4, *when);
            s.bind(5, w1).bind(6, w2).bind(7, RealOf(odds)).bind(8, id).bind(9, off);
            insert(s);
        }
    }
}

// Win and place (O1) keep every snapshot. Combination odds keep only the last snapshot unless
// allComboSnapshots is set.
int Exporter::readOdds(const std::string& path, std::int64_t id, const StoreFile& f) {
    const char* series = seriesOf(f);
    if (f.kind == "O1") {
        vWak r;
        return eachSnapshot(path, r, false,
                            [&](int snap, std::int64_t off) { winPlaceRows(r, series, snap, id, off); });
    }
    const bool lastOnly = !m_opt.allComboSnapshots;
    // A generic lambda, so one body serves each reader type.
    auto combos = [&](auto& r, const char* betType, int horses) {
        return eachSnapshot(path, r, lastOnly, [&](int snap, std::int64_t off) {
            comboRows(*m_combo, r, betType, r.DateBabaRace(), series, snap, SnapshotTime(r.GetOddsDate()), id, off,
                      horses, m_rows);
        });
    };
    if (f.kind == "O2") {
        vUma r;
        return combos(r, "馬連", 2);
    }
    if (f.kind == "O3") {
        vWide r;
        return combos(r, "ワイド", 2);
    }
    if (f.kind == "O4") {
        vTan r;
        return combos(r, "馬単", 2);
    }
    if (f.kind == "O5") {
        vFuk r;
        return combos(r, "３連複", 3);
    }
    if (f.kind == "O6") {
        vTan3 r;
        return combos(r, "３連単", 3);
    }
    return 0;
}

// The offset is the start of the last whole record: with a size of 3 × L + 10, it is 2 × L. A file
// smaller than one record, or whose size cannot be read, gives a negative value that std::max
// turns into 0.
int Exporter::readHorse(const std::string& path, std::int64_t id) {
    JvUma um;
    if (!um.loadLast(path) || um.File() != kTrue) return 0;
    std::error_code ec;
    const auto size = static_cast<std::int64_t>(fs::file_size(path, ec));
    const auto len = static_cast<std::int64_t>(um.recordLength());
    const std::int64_t off = len > 0 ? (size / len - 1) * len : 0;
    Statement& s = *m_horse;
    s.bind(1, um.KettoNo()).bind(2, IsoDate(um.BirthDay())).bind(3, Trimmed(um.KettoBamei(1)));
    s.bind(4, Trimmed(um.KettoBamei(2))).bind(5, Trimmed(um.KettoBamei(5))).bind(6, Trimmed(um.Breeder()));
    s.bind(7, Trimmed(um.Sanchi())).bind(8, Trimmed(um.Banusi()));
    s.bind(9, ManYen(um.RuikeiHonsyoHeiti())).bind(10, ManYen(um.RuikeiHonsyoSyogai()));
    // The six career place counts go to columns 11 to 16.
    for (int c = 1; c <= 6; ++c) s.bind(10 + c, IntOf(um.ChakuSogo(c)));
    s.bind(17, id).bind(18, std::max<std::int64_t>(off, 0));
    insert(s);
    return 1;
}

// Jockeys have a trainer column, so their counts start at column 7; trainers' counts start at
// column 6. The offset is always 0, the first record.
int Exporter::readPerson(const std::string& path, std::int64_t id, bool jockey) {
    // The master's first record is the one the windows read.
    auto fill = [&](auto& r, Statement& s, int at) {
        for (int c = 1; c <= 6; ++c) s.bind(at + c - 1, IntOf(r.ChakuKaisuHeichi_Ruikei(c)));
        s.bind(at + 6, id).bind(at + 7, static_cast<std::int64_t>(0));
        insert(s);
    };
    // For example, "KS01234.txt" gives stem "KS01234" and code "01234".
    const std::string code = fs::path(path).stem().string().substr(2);
    if (jockey) {
        JvKisi ks;
        if (!ks.Jv_Open(path) || ks.File() != kTrue) return 0;
        Statement& s = *m_jockey;
        s.bind(1, code).bind(2, ks.KisiRyaku()).bind(3, JoinSpaced(ks.KisiKanaMyoji(), ks.KisiKanaName()));
        s.bind(4, IsoDate(ks.BirthDate())).bind(5, ks.Tozai()).bind(6, ks.Chok());
        fill(ks, s, 7);
    } else {
        JvChok ch;
        if (!ch.Jv_Open(path) || ch.File() != kTrue) return 0;
        Statement& s = *m_trainer;
        s.bind(1, code).bind(2, ch.ChokRyaku()).bind(3, JoinSpaced(ch.ChokKanaMyoji(), ch.ChokKanaName()));
        s.bind(4, IsoDate(ch.BirthDate())).bind(5, ch.Tozai());
        fill(ch, s, 6);
    }
    return 1;
}

// Annual and career figures come from the record's indexed fields 1 and 2. Places come from
// Chakukaisu with first index 2.
int Exporter::readOwner(const std::string& path, std::int64_t id) {
    vBanusi bn;
    const auto off = loadLastRecord(bn, path);
    if (!off) return 0;
    Statement& s = *m_owner;
    s.bind(1, bn.BanusiCode()).bind(2, Trimmed(bn.BanusiName())).bind(3, Trimmed(bn.BanusiNameKana()));
    s.bind(4, Trimmed(bn.Fukusyoku())).bind(5, ManYen(bn.HonSyokinTotal(1))).bind(6, ManYen(bn.HonSyokinTotal(2)));
    s.bind(7, ManYen(bn.Fukasyokin(1))).bind(8, ManYen(bn.Fukasyokin(2)));
    for (int c = 1; c <= 6; ++c) s.bind(8 + c, IntOf(bn.Chakukaisu(2, c)));
    s.bind(15, id).bind(16, *off);
    insert(s);
    return 1;
}

// Writes one registered_races row, then one registrations row per entry slot that holds a name or
// a pedigree number. entry_no is the slot index.
int Exporter::readRegistration(const std::string& path, std::int64_t id) {
    JvTok tk;
    const auto off = loadLastRecord(tk, path);
    if (!off) return 0;
    const std::string key = tk.DateBabaRace();
    Statement& r = *m_tkRace;
    r.bind(1, key).bind(2, IsoDate(tk.xDate())).bind(3, tk.BabaNo()).bind(4, tk.Baba()).bind(5, IntOf(tk.Race()));
    r.bind(6, tk.Hondai()).bind(7, tk.Ryakusyo6()).bind(8, tk.Grade()).bind(9, tk.Class());
    r.bind(10, IntOf(tk.Kyori())).bind(11, tk.TrackRyaku()).bind(12, IntOf(tk.Tosu())).bind(13, id).bind(14, *off);
    insert(r);
    for (int i = 1; i <= JvTok::kEntries; ++i) {
        const std::string ketto = tk.UmaKetto(i);
        const std::string name = Trimmed(tk.UmaBamei(i));
        // A blank, all-zero or unreadable pedigree number counts as none.
        if (name.empty() && IntOf(ketto).value_or(0) == 0) continue;
        Statement& s = *m_tk;
        s.bind(1, key).bind(2, i).bind(3, ketto).bind(4, name).bind(5, tk.UmaSex(i)).bind(6, tk.UmaTozai(i));
        s.bind(7, tk.UmaChokCode(i)).bind(8, Trimmed(tk.UmaChok(i))).bind(9, RealOf(tk.UmaFutan(i)));
        s.bind(10, tk.UmaKoryu(i)).bind(11, id).bind(12, *off);
        insert(s);
    }
    return 1;
}

// Writes one row per complete record. seq is the 1-based record number and the offset is (seq - 1)
// × record length. Reading stops at the first failed read, and the count of rows is returned.
int Exporter::readWeather(const std::string& path, std::int64_t id, Area area) {
    vTenko we;
    RecordFile file;
    if (!file.open(path, we.recordLength())) return 0;
    const int n = file.completeCount();
    std::string buf;
    int read = 0;
    for (int i = 1; i <= n; ++i) {
        if (!file.read(i, buf)) break;
        we.setBytes(buf);
        Statement& s = *m_weather;
        s.bind(1, IsoDate(we.xDate())).bind(2, we.BabaNo()).bind(3, we.Baba()).bind(4, areaName(area)).bind(5, i);
        s.bind(6, we.HappyoTime()).bind(7, we.Henko()).bind(8, we.Tenko()).bind(9, we.Siba()).bind(10, we.Dirt());
        s.bind(11, we.TenkoBefore()).bind(12, we.SibaBefore()).bind(13, we.DirtBefore()).bind(14, id);
        s.bind(15, static_cast<std::int64_t>(i - 1) * static_cast<std::int64_t>(we.recordLength()));
        insert(s);
        ++read;
    }
    return read;
}

// Each change file gives one row from its last record: AV scratches, JC jockey changes, TC
// post-time changes, CC course changes. Any other kind gives 0.
int Exporter::readChange(const std::string& path, std::int64_t id, const StoreFile& f) {
    const char* area = areaName(f.area);
    if (f.kind == "AV") {
        vIjo av;
        const auto off = loadLastRecord(av, path);
        if (!off || !IntOf(av.UmaNo())) return 0;
        Statement& s = *m_scratch;
        s.bind(1, av.DateBabaRace()).bind(2, *IntOf(av.UmaNo())).bind(3, area).bind(4, av.HappyoTime());
        s.bind(5, av.Bamei()).bind(6, av.Ijyo()).bind(7, id).bind(8, *off);
        insert(s);
        return 1;
    }
    if (f.kind == "JC") {
        vJokey jc;
        const auto off = loadLastRecord(jc, path);
        // The record's horse number (the file is named by it).
        const auto horse = off ? IntOf(RecordField(jc.bytes(), 36, 2)) : std::nullopt;
        if (!horse) return 0;
        Statement& s = *m_jockeyChange;
        s.bind(1, jc.DateBabaRace()).bind(2, *horse).bind(3, area).bind(4, jc.HappyoTime()).bind(5, jc.Bamei());
        s.bind(6, RealOf(jc.Futan())).bind(7, RealOf(jc.FutanBefore())).bind(8, jc.KisiCode()).bind(9, jc.Kisi());
        s.bind(10, jc.KisiBefore()).bind(11, jc.Minarai()).bind(12, jc.MinaraiBefore()).bind(13, id).bind(14, *off);
        insert(s);
        return 1;
    }
    if (f.kind == "TC") {
        vHasso tc;
        const auto off = loadLastRecord(tc, path);
        if (!off) return 0;
        Statement& s = *m_postTime;
        s.bind(1, tc.DateBabaRace()).bind(2, area).bind(3, tc.HappyoTime()).bind(4, tc.HassoTime());
        s.bind(5, tc.HassoTimeBefore()).bind(6, id).bind(7, *off);
        insert(s);
        return 1;
    }
    if (f.kind == "CC") {
        vTrack cc;
        const auto off = loadLastRecord(cc, path);
        if (!off) return 0;
        Statement& s = *m_course;
        s.bind(1, cc.DateBabaRace()).bind(2, area).bind(3, cc.HappyoTime()).bind(4, IntOf(cc.Kyori()));
        s.bind(5, IntOf(cc.KyoriBefore())).bind(6, cc.Track()).bind(7, cc.TrackRyakuBefore()).bind(8, cc.Jiyu());
        s.bind(9, id).bind(10, *off);
        insert(s);
        return 1;
    }
    return 0;
}

// A negative cache_size is in KiB, so -65536 is 64 MiB. The schema is created when missing. A
// version mismatch throws DbError, which ExportStore reports as result.error.
void openDatabase(Database& db) {
    db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536;");
    db.exec(kSchema);
    auto version = db.prepare("SELECT value FROM export_info WHERE key = 'schema_version'");
    if (version.step()) {
        const std::string v = version.text(0);
        // Ends the query that was read only part-way.
        version.reset();
        if (v != kSchemaVersion)
            throw db::DbError("the database was written by another version of the export (schema " + v +
                              "); export into a new file");
    } else {
        db.exec(std::string("INSERT INTO export_info VALUES('schema_version', '") + kSchemaVersion + "')");
    }
}

}  // namespace

// Gives callers the schema text.
const char* ExportSchemaSql() { return kSchema; }
// Gives callers the index text.
const char* ExportIndexSql() { return kIndexes; }

// The steps run in order: validate since, open and check the database, scan, load the files table,
// remove vanished files, read changed ones in batches, then build indexes. Only DbError is caught;
// its message becomes result.error, and the counters keep what was done.
ExportResult ExportStore(const ExportOptions& options) {
    ExportResult result;
    // since is checked here because scanRaceTree compares it against folder names as text.
    if (!options.since.empty() && !IsStoreDate(options.since)) {
        result.error = "--since takes a date yyyymmdd";
        return result;
    }
    try {
        Database db(options.dbPath);
        openDatabase(db);

        std::vector<StoreFile> files;
        scanRaceTree(options.folders.race, Area::Race, options.since, files);
        scanRaceTree(options.folders.odds, Area::Odds, options.since, files);
        scanMaster(options.folders.master, files);
        result.filesSeen = static_cast<long long>(files.size());

        // Every exported file is loaded. Each one the scan finds is erased, so what is left was
        // not found.
        std::unordered_map<std::string, Known> known;
        {
            auto q = db.prepare("SELECT file_id, folder, path, size, mtime_ns, race_day FROM files");
            while (q.step())
                known.emplace(fileKey(q.text(1).c_str(), q.text(2)),
                              Known{q.integer(0), q.integer(3), q.integer(4), q.text(5)});
        }

        Exporter ex(db, options);
        ex.prepare();
        auto deleteFile = db.prepare("DELETE FROM files WHERE file_id = ?");
        auto insertFile = db.prepare(
            "INSERT INTO files(folder, path, kind, race_day, size, mtime_ns, records) VALUES(?,?,?,?,?,?,0)");
        auto updateFile = db.prepare("UPDATE files SET size = ?, mtime_ns = ?, records = ? WHERE file_id = ?");

        // What to read: new files and files whose size or time changed.
        std::vector<std::pair<const StoreFile*, std::int64_t>> toRead;  // file, known id or 0
        for (const StoreFile& f : files) {
            auto it = known.find(fileKey(areaName(f.area), f.path));
            if (it == known.end()) {
                toRead.emplace_back(&f, 0);
                continue;
            }
            // A file counts as unchanged only when both size and mtime match. A change in either
            // causes it to be read again.
            if (it->second.size == f.size && it->second.mtime == f.mtime)
                ++result.filesUnchanged;
            else
                toRead.emplace_back(&f, it->second.id);
            known.erase(it);
        }
        // Whatever is left was not found: gone from the store, unless --since kept its day out of the scan.
        {
            // Removals commit as one transaction before any reading starts.
            db::Transaction tx(db);
            for (const auto& [key, k] : known) {
                // With since 20240315, a known file of day 2024-03-10 was outside the scan and is
                // kept. IsoDate turns since into yyyy-mm-dd to match race_day.
                if (!options.since.empty() && !k.raceDay.empty() && k.raceDay < IsoDate(options.since)) continue;
                ex.deleteRowsOf(k.id);
                deleteFile.bind(1, k.id).run();
                ++result.filesRemoved;
            }
            tx.commit();
        }

        ExportProgress progress;
        progress.filesToRead = static_cast<long long>(toRead.size());
        // A batchFiles below 1 is treated as 1.
        const std::size_t batch = static_cast<std::size_t>(std::max(1, options.batchFiles));
        // Stop is checked before each file. On a stop, the files already read in the batch are
        // still committed.
        for (std::size_t start = 0; start < toRead.size() && !result.stopped; start += batch) {
            db::Transaction tx(db);
            const std::size_t end = std::min(toRead.size(), start + batch);
            for (std::size_t i = start; i < end; ++i) {
                if (options.stop && options.stop->load()) {
                    result.stopped = true;
                    break;
                }
                const StoreFile& f = *toRead[i].first;
                std::int64_t id = toRead[i].second;
                // A known file's old rows are deleted before reading. A new file first gets a
                // files row with records 0, so its id exists for the rows' file_id.
                if (id != 0) {
                    ex.deleteRowsOf(id);
                } else {
                    insertFile.bind(1, areaName(f.area)).bind(2, f.path).bind(3, f.kind).bind(4, f.raceDay);
                    insertFile.bind(5, f.size).bind(6, f.mtime).run();
                    id = db.lastInsertId();
                }
                const int records = ex.readFile(f, id);
                // Storing size and mtime after reading lets the next run treat the file as
                // unchanged. If a DbError rolls the batch back, these updates go too, and the
                // files are read again.
                updateFile.bind(1, f.size).bind(2, f.mtime).bind(3, records).bind(4, id).run();
                ++result.filesRead;
                ++progress.filesDone;
            }
            tx.commit();
            progress.rows = ex.rows();
            // Reported after each committed batch.
            if (options.progress) options.progress(progress);
        }
        result.rows = ex.rows();
        // After a stop, index creation and the checkpoint are skipped. The TRUNCATE checkpoint
        // copies the WAL into the database file and empties the WAL.
        if (!result.stopped) {
            db.exec(kIndexes);
            db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    } catch (const db::DbError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace velbrook
