// Crash safety and limits of the downloads, through velbrook-cli processes: killed at random
// moments, run on a store with an awkward path, and run out of disk space.
//
// The suites are named Slow*: ctest gives them the label "slow".

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/records/atomic_file.h"
#include "core/records/change_records.h"
#include "core/records/jv_den.h"
#include "core/records/jv_kisi.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_rec.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_slop.h"
#include "core/records/jv_tok.h"
#include "core/records/jv_uma.h"
#include "core/records/odds_readers.h"
#include "core/records/v_banusi.h"
#include "core/store/store_layout.h"
#include "core/store/store_writer.h"
#include "core/text/cp932.h"
#include "demo/demo_feed.h"
#include "feed/feed_writer.h"
#include "support/cli_child.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kNow = "20240610130000";  // the Monday after the weekend: everything is out

// The flows of a race week in the order a user runs them: the stored week, then live odds and
// live results.
const std::vector<std::string> kFlows{"week", "odds", "results"};

// A demo feed of race 1 of every meeting of the weekend, so a whole week downloads in seconds.
void writeSmallFeed(const fs::path& feed) {
    demo::DemoOptions options;
    options.date = "20240608";
    options.weeks = 0;
    demo::DemoWorld world = demo::buildDemoWorld(options);
    for (auto& day : world.days)
        std::erase_if(day.races, [&](int i) { return world.races[static_cast<std::size_t>(i)].key.race > 1; });
    for (auto& race : world.races)
        if (race.week == 0 && race.key.race > 1) race.week = 1;  // neither this week nor history
    if (world.nextWeekTk.size() > 2) world.nextWeekTk.resize(2);
    demo::DemoFeedSummary summary;
    std::string error;
    ASSERT_TRUE(demo::writeDemoFeed(world, FeedWriter(feed), summary, &error)) << error;
}

// A program folder whose settings put the store at `store` and point the stand-in at `feed`.
void writeProgram(const fs::path& prog, const fs::path& store, const fs::path& cache, const fs::path& feed,
                  const std::string& clock = kNow) {
    fs::create_directories(prog);
    std::string ini = "[Dir Directory]\r\n";
    const char* keys[] = {"DirDen", "DirUma", "DirOdz", "DirBet", "DirLog"};
    const char* names[] = {"RACE", "MASTER", "ODDS", "BET", "LOG"};
    for (int i = 0; i < 5; ++i) ini += std::string(keys[i]) + "=" + (store / names[i]).string() + "/\r\n";
    ASSERT_TRUE(writeFileAtomic(prog / "Velbrookjv.ini", encodeCp932(ini)));
    const std::string feedIni = "[Feed]\r\nFolder=" + feed.string() + "\r\nSavePath=" + cache.string() +
                                "\r\nServiceKey=ok\r\nSpeed=0\r\nClock=" + clock + "\r\n";
    ASSERT_TRUE(writeFileAtomic(prog / "feedjvlink.ini", encodeCp932(feedIni)));
}

// A velbrook-cli process running one download flow of a program folder, its output in
// cli-out.txt and cli-err.txt of `root`. fileSizeLimit: a cap on the size of every file the
// process writes (a full disk), bytes.
test::CliChild startFlow(const fs::path& root, const fs::path& prog, const std::string& flow,
                         std::optional<unsigned long long> fileSizeLimit = std::nullopt,
                         const std::string& now = kNow) {
    return test::CliChild({"--home", prog.string(), "download", flow, "--now", now},
                          {root / "cli-out.txt", root / "cli-err.txt", root / "home", fileSizeLimit});
}

std::string fileText(const fs::path& p) {
    std::string s;
    readWholeFile(p, s);
    return s;
}

// Runs a flow to its end; its exit code.
int runFlow(const fs::path& root, const fs::path& prog, const std::string& flow, const std::string& now = kNow) {
    test::CliChild cli = startFlow(root, prog, flow, std::nullopt, now);
    return cli.started() ? cli.wait() : -1;
}

using Snapshot = test::TreeSnapshot;

// The store (paths relative to it) and the meeting file of the program folder.
Snapshot storeOf(const fs::path& store, const fs::path& prog) {
    Snapshot snap;
    test::AddTree(snap, store, store);
    const fs::path meetings = prog / "Jvinfo.txt";
    if (fs::exists(meetings)) snap["Jvinfo.txt"] = fileText(meetings);
    return snap;
}
Snapshot storeOf(const fs::path& root) { return storeOf(root / "store", root / "prog"); }

bool isTemporary(const std::string& name) {
    // writeFileAtomic's temporary files
    return IsAtomicTemporaryName(name);
}

std::vector<fs::path> temporaries(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && isTemporary(e.path().filename().string())) found.push_back(e.path());
    return found;
}

// Record lengths (CR LF included) of the kinds the readers know, by file-name prefix.
const std::map<std::string, std::size_t>& recordLengths() {
    static const std::map<std::string, std::size_t> lengths = [] {
        const std::map<std::string, std::size_t> byKind{
            {"RA", JvDen::kLength},   {"SE", JvSei::kLength},  {"HR", JvPay::kLength},  {"O1", vWak::kLength},
            {"O2", vUma::kLength},    {"O3", vWide::kLength},  {"O4", vTan::kLength},   {"O5", vFuk::kLength},
            {"O6", vTan3::kLength},   {"UM", JvUma::kLength},  {"KS", JvKisi::kLength}, {"CH", JvChok::kLength},
            {"BN", vBanusi::kLength}, {"RC", JvRec::kLength},  {"HC", JvSlop::kLength}, {"TK", JvTok::kLength},
            {"WH", vTkg::kLength},    {"DM", vDmt::kLength},   {"WE", vTenko::kLength}, {"AV", vIjo::kLength},
            {"JC", vJokey::kLength},  {"TC", vHasso::kLength}, {"CC", vTrack::kLength}};
        std::map<std::string, std::size_t> byPrefix;
        for (const auto& [kind, length] : byKind) byPrefix[FilePrefix(kind)] = length;
        return byPrefix;
    }();
    return lengths;
}

// "" when every file of the snapshot holds whole records of the kind its name gives; else the
// first problem found.
std::string brokenRecords(const Snapshot& snap) {
    for (const auto& [path, bytes] : snap) {
        const std::string name = fs::path(path).filename().string();
        if (name.ends_with(".bmp")) continue;  // owners' colours: pictures, not records
        if (isTemporary(name)) continue;       // a write cut short, never read: the next run removes it
        const std::string prefix = name == "Jvinfo.txt" ? FilePrefix("RA") : name.substr(0, 2);
        const auto known = recordLengths().find(prefix);
        if (bytes.empty()) return path + ": empty";
        std::size_t pos = 0;
        // The meeting file ends with an empty line.
        const std::size_t end = name == "Jvinfo.txt" && bytes.ends_with("\r\n\r\n") ? bytes.size() - 2 : bytes.size();
        while (pos < end) {
            const std::size_t end = bytes.find("\r\n", pos);
            if (end == std::string::npos) return path + ": a record without its CR LF at byte " + std::to_string(pos);
            const std::size_t length = end + 2 - pos;
            if (known != recordLengths().end() && length != known->second)
                return path + ": a record of " + std::to_string(length) + " bytes at byte " + std::to_string(pos);
            pos = end + 2;
        }
    }
    return "";
}

// Ages every leftover temporary file past the age at which a later run may remove it.
void ageTemporaries(const fs::path& root) {
    for (const fs::path& t : temporaries(root))
        fs::last_write_time(t, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

void copyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// One small feed for the whole test program, and the store of every flow run to its end in
// order: reference[i] is the state after flows 0..i-1.
class DownloadWorld {
  public:
    static DownloadWorld& get() {
        static DownloadWorld world;
        return world;
    }

    const fs::path& feed() const { return m_feed; }
    // A new working folder holding the program folder, store and cache after the first n flows.
    fs::path stateAfter(std::size_t n, const std::string& name) const {
        const fs::path root = m_dir.path() / name;
        fs::remove_all(root);
        copyTree(m_states[n], root);
        return root;
    }
    const Snapshot& finalStore() const { return m_final; }
    // The store after the first n flows.
    Snapshot storeAfter(std::size_t n) const { return storeOf(m_states[n]); }
    const fs::path& state(std::size_t n) const { return m_states[n]; }
    double seconds(std::size_t flow) const { return m_seconds[flow]; }
    bool ok() const { return m_ok; }

  private:
    DownloadWorld() : m_feed(m_dir.path() / "feed") {
        writeSmallFeed(m_feed);
        fs::path root = m_dir.path() / "state0";
        writeProgram(root / "prog", root / "store", root / "cache", m_feed);
        m_states.push_back(root);
        for (std::size_t i = 0; i < kFlows.size(); ++i) {
            const fs::path next = m_dir.path() / ("state" + std::to_string(i + 1));
            copyTree(root, next);
            writeProgram(next / "prog", next / "store", next / "cache", m_feed);
            const auto start = std::chrono::steady_clock::now();
            const int code = runFlow(next, next / "prog", kFlows[i]);
            m_seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (code != 0) {
                ADD_FAILURE() << kFlows[i] << " exited " << code << ": " << fileText(next / "cli-err.txt");
                return;
            }
            m_states.push_back(next);
            root = next;
        }
        m_final = storeOf(root);
        m_ok = !m_final.empty();
    }

    TempDir m_dir;
    fs::path m_feed;
    std::vector<fs::path> m_states;
    std::vector<double> m_seconds;
    Snapshot m_final;
    bool m_ok = false;
};

// Folders are rewritten with the store's own paths: a state copied elsewhere must point there.
void repoint(const fs::path& root) {
    writeProgram(root / "prog", root / "store", root / "cache", DownloadWorld::get().feed());
}

TEST(SlowDownloadKill, KilledDownloadsLeaveWholeRecordsAndResumeToTheSameStore) {
    DownloadWorld& world = DownloadWorld::get();
    ASSERT_TRUE(world.ok());
    const Snapshot& reference = world.finalStore();
    ASSERT_EQ(brokenRecords(reference), "");
    ASSERT_TRUE(temporaries(world.stateAfter(kFlows.size(), "check")).empty());

    std::mt19937 rng(18);
    int killedMidway = 0;
    for (int round = 0; round < 20; ++round) {
        const std::size_t flow = static_cast<std::size_t>(round) % kFlows.size();
        // A moment within the flow's undisturbed running time (a little past its start-up).
        std::uniform_real_distribution<double> moment(0.0, world.seconds(flow));
        const double at = moment(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + kFlows[flow] + " killed after " + std::to_string(at) +
                     " s");
        const fs::path root = world.stateAfter(flow, "round" + std::to_string(round));
        repoint(root);
        {
            test::CliChild cli = startFlow(root, root / "prog", kFlows[flow]);
            ASSERT_TRUE(cli.started());
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            cli.signal(SIGKILL);
            if (cli.wait() == -1) ++killedMidway;
        }
        ASSERT_EQ(brokenRecords(storeOf(root)), "") << "after the kill";

        // The next run finishes the flow; the flows after it run as usual.
        ageTemporaries(root);
        for (std::size_t f = flow; f < kFlows.size(); ++f) {
            ASSERT_EQ(runFlow(root, root / "prog", kFlows[f]), 0)
                << kFlows[f] << ": " << fileText(root / "cli-err.txt");
        }
        EXPECT_EQ(temporaries(root), std::vector<fs::path>{});
        EXPECT_EQ(test::TreeDifference(storeOf(root), reference), "");
        fs::remove_all(root);
    }
    // The moments are spread over the running time: most kills land while the flow runs.
    EXPECT_GE(killedMidway, 10);
}

// The store in a folder with spaces, Japanese and a name near the longest a folder may have,
// below a path longer than a file name may be: every flow fills it exactly as it fills a plain one.
TEST(SlowStoreLimits, AnAwkwardStorePathHoldsTheSameStore) {
    DownloadWorld& world = DownloadWorld::get();
    ASSERT_TRUE(world.ok());
    const fs::path root = world.stateAfter(0, "awkward");
    std::string longName = "競馬 データ ";
    while (longName.size() < 230) longName += "長い名前 ";
    const fs::path store = root / "my store" / "ダウンロード 先" / longName;
    ASSERT_GT(store.string().size(), 300u);
    writeProgram(root / "prog", store, root / "cache", world.feed());
    for (const std::string& flow : kFlows) {
        ASSERT_EQ(runFlow(root, root / "prog", flow), 0) << flow << ": " << fileText(root / "cli-err.txt");
    }
    EXPECT_EQ(test::TreeDifference(storeOf(store, root / "prog"), world.finalStore()), "");
}

// The disk fills up (a file-size limit on the process) while a week's results replace the race
// cards of the store: the download stops with the store's write-error message, every file of the store is
// as it was, and the next run with room completes the store.
TEST(SlowStoreLimits, AFullDiskStopsTheDownloadAndKeepsTheOldFiles) {
    DownloadWorld& world = DownloadWorld::get();
    ASSERT_TRUE(world.ok());
    const fs::path root = world.stateAfter(0, "full");
    // The stand-in's own cache is complete beforehand, so the only writes are the store's.
    fs::remove_all(root / "cache");
    copyTree(world.state(1) / "cache", root / "cache");

    // Sunday evening: race cards of both days are stored, the results are not out yet.
    const std::string sunday = "20240609190000";
    writeProgram(root / "prog", root / "store", root / "cache", world.feed(), sunday);
    ASSERT_EQ(runFlow(root, root / "prog", "week", sunday), 0) << fileText(root / "cli-err.txt");
    const Snapshot before = storeOf(root);
    ASSERT_TRUE(before.count("Jvinfo.txt"));

    // Monday: every result record replaces a card, but no file may grow past 500 bytes (less
    // than any record of the week's files).
    writeProgram(root / "prog", root / "store", root / "cache", world.feed());
    {
        test::CliChild cli = startFlow(root, root / "prog", "week", 500);
        ASSERT_TRUE(cli.started());
        EXPECT_EQ(cli.wait(), 1);
    }
    // The store's write-error message for the failing file, with the system's reason.
    const std::string err = fileText(root / "cli-err.txt");
    const StoreError full = StoreErrorFromErrno(EFBIG);
    EXPECT_EQ(full.number, 61);
    EXPECT_NE(err.find("Err 61 " + full.description), std::string::npos) << err;
    EXPECT_EQ(test::TreeDifference(storeOf(root), before), "");
    EXPECT_EQ(temporaries(root), std::vector<fs::path>{});

    ASSERT_EQ(runFlow(root, root / "prog", "week"), 0) << fileText(root / "cli-err.txt");
    EXPECT_EQ(test::TreeDifference(storeOf(root), world.storeAfter(1)), "");
}

}  // namespace
}  // namespace velbrook
