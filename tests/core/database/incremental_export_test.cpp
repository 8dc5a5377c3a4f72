// A second export reads only what changed and replaces exactly its rows; a stopped export
// leaves every file wholly in the database or not at all, and the next run finishes the job.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/database/sqlite_db.h"
#include "core/database/store_export.h"
#include "core/records/jv_sei.h"
#include "core/records/odds_readers.h"
#include "demo/demo_store.h"
#include "support/db_dump.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::DumpAll;
using test::QueryInt;
using test::QueryRows;
using Dump = std::map<std::string, std::vector<std::string>>;

// One demo store for the suite; each test works on its own copy.
class IncrementalExport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_temp = new test::TempDir();
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        demo::DemoStoreOptions options;
        options.home = (s_temp->path() / "prog").string();
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 0;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        ASSERT_TRUE(made.ok()) << made.error;
        s_folders = new Folders(made.folders);
    }
    static void TearDownTestSuite() {
        delete s_folders;
        delete s_temp;
    }

    void SetUp() override {
        // The store folders keep their names below the copy.
        auto copy = [&](const std::string& from) {
            const fs::path src = fs::path(from).parent_path();
            const fs::path dst = m_dir.path() / src.filename();
            test::CopyTree(src.string(), dst.string());
            return dst.string() + "/";
        };
        m_folders.race = copy(s_folders->race);
        m_folders.master = copy(s_folders->master);
        m_folders.odds = copy(s_folders->odds);
    }

    ExportResult run(const std::string& db, const std::string& since = {}, const std::atomic<bool>* stop = nullptr,
                     int batch = 400) {
        ExportOptions o;
        o.folders = m_folders;
        o.dbPath = (m_dir.path() / db).string();
        o.since = since;
        o.stop = stop;
        o.batchFiles = batch;
        return ExportStore(o);
    }
    Dump dump(const std::string& db) {
        db::Database d((m_dir.path() / db).string());
        return DumpAll(d);
    }
    // A file of the copy, by its name, anywhere below folder.
    fs::path find(const std::string& folder, const std::string& prefix, const std::string& ext) {
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string n = e.path().filename().string();
            if (e.is_regular_file() && n.starts_with(prefix) && n.ends_with(ext)) return e.path();
        }
        return {};
    }
    // Rewrites a file with a later modification time (a same-size change must be seen too).
    static void rewrite(const fs::path& p, const std::string& bytes) {
        const auto before = fs::last_write_time(p);
        test::writeBytes(p, bytes);
        fs::last_write_time(p, before + std::chrono::seconds(2));
    }

    static test::TempDir* s_temp;
    static Folders* s_folders;
    test::TempDir m_dir;
    Folders m_folders;
};

test::TempDir* IncrementalExport::s_temp = nullptr;
Folders* IncrementalExport::s_folders = nullptr;

// Rows of `after` not in `before` and the other way round, over every table.
std::pair<std::vector<std::string>, std::vector<std::string>> diff(const Dump& before, const Dump& after) {
    std::vector<std::string> added, removed;
    for (const auto& [table, rows] : after) {
        const auto& old = before.count(table) ? before.at(table) : std::vector<std::string>{};
        std::set_difference(rows.begin(), rows.end(), old.begin(), old.end(), std::back_inserter(added));
        std::set_difference(old.begin(), old.end(), rows.begin(), rows.end(), std::back_inserter(removed));
    }
    return {added, removed};
}

TEST_F(IncrementalExport, ASecondExportOfAnUnchangedStoreReadsNothingAndChangesNothing) {
    const ExportResult first = run("a.db");
    ASSERT_TRUE(first.ok()) << first.error;
    ASSERT_GT(first.filesRead, 100);
    const Dump before = dump("a.db");
    const ExportResult second = run("a.db");
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_EQ(second.filesRead, 0);
    EXPECT_EQ(second.filesRemoved, 0);
    EXPECT_EQ(second.filesUnchanged, first.filesRead);
    EXPECT_EQ(second.rows, 0);
    EXPECT_EQ(dump("a.db"), before);
}

TEST_F(IncrementalExport, AChangedFileReplacesExactlyItsRows) {
    ASSERT_TRUE(run("a.db").ok());
    const Dump before = dump("a.db");
    // A runner's horse name changes (same size: only the time tells).
    const fs::path se = find(m_folders.race, "SE", ".txt");
    ASSERT_FALSE(se.empty());
    std::string bytes = test::readBytes(se);
    ASSERT_GE(bytes.size(), JvSei::kLength);
    bytes.replace(40, 6, "ABCDEF");  // Bamei starts at byte 41
    rewrite(se, bytes);
    const ExportResult r = run("a.db");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.filesRead, 1);
    const auto [added, removed] = diff(before, dump("a.db"));
    // The runner's row and the file's meta row, nothing else.
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_NE(added[0].find("ABCDEF"), std::string::npos);
    EXPECT_NE(added[0].find(se.filename().string()), std::string::npos);
    // The same as a fresh export of the changed store.
    ASSERT_TRUE(run("fresh.db").ok());
    EXPECT_EQ(dump("a.db"), dump("fresh.db"));
}

TEST_F(IncrementalExport, NewSnapshotsAndGoneFilesAreFollowed) {
    ASSERT_TRUE(run("a.db").ok());
    // A live odds series gains a snapshot; a payout file goes; a new runner file comes.
    const fs::path odz = find(m_folders.odds, "ZO", ".odz");
    ASSERT_FALSE(odz.empty());
    std::string series = test::readBytes(odz);
    ASSERT_GE(series.size(), vWak::kLength);
    series += series.substr(series.size() - vWak::kLength);
    rewrite(odz, series);
    const fs::path hr = find(m_folders.race, "HR", ".txt");
    ASSERT_FALSE(hr.empty());
    fs::remove(hr);
    const fs::path se = find(m_folders.race, "SE", ".txt");
    const fs::path copy = se.parent_path() / (se.filename().string().substr(0, 14) + "99.txt");  // horse 99
    std::string runner = test::readBytes(se);
    runner.replace(28, 2, "99");
    test::writeBytes(copy, runner);

    db::Database before((m_dir.path() / "a.db").string());
    const long long snaps = QueryInt(before,
                                     "SELECT max(snap_no) FROM odds_win_place o JOIN files f USING(file_id) "
                                     "WHERE f.path LIKE '%" +
                                         odz.filename().string() + "'");
    const ExportResult r = run("a.db");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.filesRead, 2);
    EXPECT_EQ(r.filesRemoved, 1);
    EXPECT_EQ(QueryInt(before,
                       "SELECT max(snap_no) FROM odds_win_place o JOIN files f USING(file_id) "
                       "WHERE f.path LIKE '%" +
                           odz.filename().string() + "'"),
              snaps + 1);
    EXPECT_EQ(QueryInt(before, "SELECT count(*) FROM files WHERE folder = 'race' AND path LIKE '%" +
                                   hr.filename().string() + "'"),
              0);
    EXPECT_EQ(QueryInt(before, "SELECT count(*) FROM runners WHERE horse_no = 99"), 1);
    ASSERT_TRUE(run("fresh.db").ok());
    EXPECT_EQ(dump("a.db"), dump("fresh.db"));
}

TEST_F(IncrementalExport, SinceReadsOnlyLaterDaysAndKeepsTheEarlierRows) {
    ASSERT_TRUE(run("a.db").ok());
    db::Database d((m_dir.path() / "a.db").string());
    const auto dates = QueryRows(d, "SELECT DISTINCT race_date FROM races ORDER BY 1");
    ASSERT_GE(dates.size(), 2u);
    const std::string last = dates.back();
    const std::string since = last.substr(0, 4) + last.substr(5, 2) + last.substr(8, 2);
    const long long earlier = QueryInt(d, "SELECT count(*) FROM races WHERE race_date < '" + last + "'");
    ASSERT_GT(earlier, 0);
    // An earlier day's race file goes: an export from the last day on neither reads nor drops it.
    const fs::path ra = find(m_folders.race + dates.front().substr(0, 4) + "/" + dates.front().substr(0, 4) +
                                 dates.front().substr(5, 2) + dates.front().substr(8, 2) + "/",
                             "RA", ".txt");
    ASSERT_FALSE(ra.empty());
    fs::remove(ra);
    const ExportResult r = run("a.db", since);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.filesRemoved, 0);
    EXPECT_EQ(QueryInt(d, "SELECT count(*) FROM races WHERE race_date < '" + last + "'"), earlier);
    // A fresh export with --since holds the later days and every master, nothing earlier.
    ASSERT_TRUE(run("since.db", since).ok());
    db::Database s((m_dir.path() / "since.db").string());
    EXPECT_EQ(QueryInt(s, "SELECT count(*) FROM races WHERE race_date < '" + last + "'"), 0);
    EXPECT_GT(QueryInt(s, "SELECT count(*) FROM races"), 0);
    EXPECT_EQ(QueryInt(s, "SELECT count(*) FROM horses"), QueryInt(d, "SELECT count(*) FROM horses"));
    EXPECT_FALSE(run("bad.db", "20241345").ok());
}

TEST_F(IncrementalExport, AStoppedExportKeepsWholeFilesAndTheNextRunFinishes) {
    // A stop raised from the progress report, after the second batch.
    std::atomic<bool> stop{false};
    ExportOptions o;
    o.folders = m_folders;
    o.dbPath = (m_dir.path() / "a.db").string();
    o.batchFiles = 30;
    int batches = 0;
    o.progress = [&](const ExportProgress&) {
        if (++batches == 2) stop = true;
    };
    o.stop = &stop;
    const ExportResult stopped = ExportStore(o);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.filesRead, 60);
    {
        db::Database d(o.dbPath);
        EXPECT_EQ(QueryInt(d, "SELECT count(*) FROM files"), 60);
        // Every data row belongs to a file of the meta table.
        for (const std::string& t : test::DataTables(d))
            EXPECT_EQ(QueryInt(d, "SELECT count(*) FROM " + t + " WHERE file_id NOT IN (SELECT file_id FROM files)"), 0)
                << t;
    }
    stop = false;
    o.progress = nullptr;
    const ExportResult rest = ExportStore(o);
    ASSERT_TRUE(rest.ok()) << rest.error;
    EXPECT_EQ(rest.filesUnchanged, 60);
    ASSERT_TRUE(run("fresh.db").ok());
    EXPECT_EQ(dump("a.db"), dump("fresh.db"));
}

TEST_F(IncrementalExport, AFileThatIsNotADatabaseIsRefusedUntouched) {
    const fs::path bad = m_dir.path() / "notes.db";
    test::writeBytes(bad, "these are my notes, not a database\n");
    const ExportResult r = run("notes.db");
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(test::readBytes(bad), "these are my notes, not a database\n");
}

}  // namespace
}  // namespace velbrook
