// `velbrook-cli export sqlite` and `velbrook-cli find` on a demo store: the export killed
// (SIGKILL) and stopped (Ctrl-C) part way, on a new database and over an earlier export, and run
// again; the search's list.
//
// The kill suite is named Slow*: ctest gives it the label "slow".

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/database/sqlite_db.h"
#include "core/text/width_conv.h"
#include "demo/demo_store.h"
#include "support/cli_child.h"
#include "support/cli_runner.h"
#include "support/db_dump.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::QueryInt;

// One demo store for the file: the weekend of 1 and 2 June 2024 and a week before it.
class ExportCli : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_temp = new test::TempDir();
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        demo::DemoStoreOptions options;
        options.home = prog().string();
        options.now = LocalDateTime{2024, 6, 3, 0, 0, 0};
        options.world.weeks = 1;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        ASSERT_TRUE(made.ok()) << made.error;
        s_folders = new Folders(made.folders);
    }
    static void TearDownTestSuite() {
        delete s_folders;
        delete s_temp;
    }
    static fs::path prog() { return s_temp->path() / "prog"; }
    static CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", prog().string()});
        return test::runCli(args, {{"HOME", (s_temp->path() / "home").string()}});
    }
    static std::vector<std::string> exportArgs(const fs::path& db, int batch) {
        return {"--home",    prog().string(), "export",  "sqlite",
                db.string(), "--progress",    "--batch", std::to_string(batch)};
    }

    static test::TempDir* s_temp;
    static Folders* s_folders;
};

test::TempDir* ExportCli::s_temp = nullptr;
Folders* ExportCli::s_folders = nullptr;

// The progress lines an export printed ("export: DONE/TOTAL files, ROWS rows").
int progressLines(const fs::path& err) {
    const std::string text = test::readBytes(err);
    int n = 0;
    for (std::size_t at = 0; (at = text.find("export: ", at)) != std::string::npos; ++at) ++n;
    return n;
}

// Every file of the meta table is wholly in the database: a one-record file has its one row, no
// row names a file the meta table lacks.
void expectWholeFiles(const fs::path& dbPath) {
    db::Database db(dbPath.string());
    EXPECT_EQ(test::QueryRows(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    for (const std::string& t : test::DataTables(db))
        EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM " + t + " WHERE file_id NOT IN (SELECT file_id FROM files)"), 0)
            << t;
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM files f WHERE kind = 'RA' AND (SELECT count(*) FROM races r "
                       "WHERE r.file_id = f.file_id) <> 1"),
              0);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM files f WHERE kind = 'SE' AND folder <> 'master' AND "
                       "(SELECT count(*) FROM runners r WHERE r.file_id = f.file_id) <> 1"),
              0);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM files f WHERE kind = 'O1' AND (SELECT count(DISTINCT snap_no) FROM "
                       "odds_win_place o WHERE o.file_id = f.file_id) <> f.records"),
              0);
}

// Katakana made hiragana (three-byte UTF-8 characters U+30A1..U+30F6 less 0x60).
std::string hiragana(const std::string& katakana) {
    std::string out;
    for (std::size_t i = 0; i < katakana.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(katakana[i + k]); };
        if (b(0) == 0xE3 && i + 2 < katakana.size()) {
            unsigned cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
            if (cp >= 0x30A1 && cp <= 0x30F6) cp -= 0x60;
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 3;
        } else {
            out += katakana[i++];
        }
    }
    return out;
}

// Wide katakana made half-width.
std::string halfWidth(const std::string& text) { return ToNarrow(text); }

std::map<std::string, std::vector<std::string>> dumpOf(const fs::path& dbPath) {
    db::Database db(dbPath.string());
    return test::DumpAll(db);
}

TEST_F(ExportCli, SlowKilledPartWayTheExportKeepsWholeFilesAndTheSameCommandFinishesIt) {
    test::TempDir dir;
    const fs::path reference = dir / "reference.db";
    const CliRun whole = run({"export", "sqlite", reference.string()});
    ASSERT_EQ(whole.code, 0) << whole.err;
    const auto want = dumpOf(reference);
    ASSERT_GT(want.at("files").size(), 1000u);

    // A kill at a few moments of a first export (small batches: many commits to land between).
    const fs::path db = dir / "killed.db";
    int killed = 0;
    for (int afterBatches : {2, 40, 150}) {
        SCOPED_TRACE(afterBatches);
        test::CliChild child(exportArgs(db, 5), {dir / "out.txt", dir / "err.txt", dir / "home", std::nullopt});
        ASSERT_TRUE(child.started());
        while (child.running() && progressLines(dir / "err.txt") < afterBatches)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        child.signal(SIGKILL);
        if (child.wait() == -1) ++killed;
        expectWholeFiles(db);
    }
    EXPECT_GE(killed, 2) << "the export ended before the kills";
    const CliRun rest = run({"export", "sqlite", db.string()});
    ASSERT_EQ(rest.code, 0) << rest.err;
    EXPECT_EQ(dumpOf(db), want);

    // Killed over an earlier export: every file looks changed (a new time), the kill lands part
    // way, and the earlier rows of the files not yet read are still there.
    for (const auto& e : fs::recursive_directory_iterator(s_folders->race)) {
        if (e.is_regular_file()) fs::last_write_time(e.path(), fs::last_write_time(e.path()) + std::chrono::seconds(5));
    }
    {
        test::CliChild child(exportArgs(db, 5), {dir / "out.txt", dir / "err.txt", dir / "home", std::nullopt});
        ASSERT_TRUE(child.started());
        while (child.running() && progressLines(dir / "err.txt") < 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        child.signal(SIGKILL);
        EXPECT_EQ(child.wait(), -1);
    }
    expectWholeFiles(db);
    {
        db::Database d(db.string());
        EXPECT_EQ(QueryInt(d, "SELECT count(*) FROM races"),
                  QueryInt(d, "SELECT count(*) FROM files WHERE kind = 'RA'"));
        EXPECT_GT(QueryInt(d, "SELECT count(*) FROM races"), 20);
    }
    const CliRun again = run({"export", "sqlite", db.string()});
    ASSERT_EQ(again.code, 0) << again.err;
    auto got = dumpOf(db);
    auto fresh = want;
    // The sizes are the same; only the times moved, which the dump leaves out.
    EXPECT_EQ(got, fresh);
}

TEST_F(ExportCli, CtrlCStopsTheExportWhichTheSameCommandResumes) {
    test::TempDir dir;
    const fs::path db = dir / "stopped.db";
    test::CliChild child(exportArgs(db, 5), {dir / "out.txt", dir / "err.txt", dir / "home", std::nullopt});
    ASSERT_TRUE(child.started());
    while (child.running() && progressLines(dir / "err.txt") < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    child.signal(SIGINT);
    const int code = child.wait();
    if (code == 0) GTEST_SKIP() << "the export ended before the stop";
    EXPECT_EQ(code, 130);
    EXPECT_NE(test::readBytes(dir / "err.txt").find("velbrook-cli export: stopped; what was exported is kept"),
              std::string::npos);
    expectWholeFiles(db);
    const CliRun rest = run({"export", "sqlite", db.string()});
    ASSERT_EQ(rest.code, 0) << rest.err;
    EXPECT_NE(rest.out.find("files_unchanged="), std::string::npos);
    EXPECT_EQ(rest.out.find("files_unchanged=0\n"), std::string::npos) << rest.out;
    const fs::path reference = dir / "reference.db";
    ASSERT_EQ(run({"export", "sqlite", reference.string()}).code, 0);
    EXPECT_EQ(dumpOf(db), dumpOf(reference));
}

TEST_F(ExportCli, BadArgumentsAreRefusedWithAMessage) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const std::vector<Case> cases{
        {{"export", "sqlite", (dir / "a.db").string(), "--since", "2024-06-01"}, 2, "--since"},
        {{"export", "sqlite", (dir / "a.db").string(), "--since", "20240231"}, 2, "--since"},
        {{"export", "sqlite"}, 2, "FILE"},
        {{"export", "sqlite", (dir / "no" / "such" / "folder" / "a.db").string()}, 1, "velbrook-cli export:"},
        {{"find"}, 2, "TEXT"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ExportCli, FindListsEveryKindByPartOfItsNameInAnyWidthOrKana) {
    // A horse of the store and its jockey, looked up by part of the name.
    const fs::path db = s_temp->path() / "find.db";
    ASSERT_EQ(run({"export", "sqlite", db.string()}).code, 0);
    db::Database d(db.string());
    const auto pick = test::QueryRows(d,
                                      "SELECT horse_name, ketto_no, jockey, jockey_code, max(race_key) FROM runners "
                                      "WHERE length(horse_name) >= 9 GROUP BY ketto_no ORDER BY ketto_no LIMIT 1");
    ASSERT_EQ(pick.size(), 1u);
    std::vector<std::string> p;
    for (std::size_t s = 0, e; s <= pick[0].size(); s = e + 1) {
        e = pick[0].find('|', s);
        if (e == std::string::npos) e = pick[0].size();
        p.push_back(pick[0].substr(s, e - s));
    }
    const std::string name = p[0], ketto = p[1];
    const std::string part = name.substr(3, 6);  // two katakana from the middle of the name
    const CliRun found = run({"find", part});
    ASSERT_EQ(found.code, 0) << found.err;
    const auto lines = found.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "種別\t名前\t最終出走\tコード");
    bool horse = false;
    for (const std::string& l : lines)
        horse = horse || (l.starts_with("馬\t" + name + "\t") && l.ends_with("\t" + ketto));
    EXPECT_TRUE(horse) << found.out;
    // The same in hiragana and in half-width kana gives the same list; a limit cuts it.
    EXPECT_EQ(run({"find", hiragana(part)}).out, found.out);
    EXPECT_EQ(run({"find", halfWidth(part)}).out, found.out);
    const CliRun few = run({"find", part, "--limit", "1"});
    ASSERT_EQ(few.code, 0);
    EXPECT_EQ(few.lines().size(), 2u);
    // Nothing found: a message and status 1.
    const CliRun none = run({"find", "ＺＺＺＺＺＺ"});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no horse, jockey, trainer or owner"), std::string::npos);
}

}  // namespace
}  // namespace velbrook
