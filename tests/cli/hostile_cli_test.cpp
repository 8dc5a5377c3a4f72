// velbrook-cli against what a careless user, a script or another program running at the same time
// does to its files: outputs that are devices, FIFOs or links, writers at the same moment, store
// files that are not files, standard output that cannot be written.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/records/jv_sei.h"
#include "core/text/cp932.h"
#include "demo/demo_store.h"
#include "support/cli_child.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

// One demo store for the suite (its weekend is 1 and 2 June 2024); tests that change it work on
// a copy.
class HostileCliTest : public ::testing::Test {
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
        const fs::path day = s_temp->path() / "prog" / "JRA-VAN" / "RACE" / "2024" / "20240602";
        std::vector<std::string> keys;
        for (const auto& e : fs::directory_iterator(day)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("RA", 0) == 0) keys.push_back(name.substr(2, 12));
        }
        ASSERT_FALSE(keys.empty());
        std::sort(keys.begin(), keys.end());
        s_key = keys.front();
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
    }

    static fs::path home() { return s_temp->path() / "prog"; }
    static fs::path raceDay() { return home() / "JRA-VAN" / "RACE" / "2024" / "20240602"; }

    static CliRun run(std::vector<std::string> args, const fs::path& program = home()) {
        args.insert(args.begin(), {"--home", program.string()});
        return test::runCli(args, {{"HOME", (s_temp->path() / "home").string()}});
    }

    // A run that must end by itself: killed, and the test failed, when it still runs after a
    // minute (a command waiting on a FIFO would otherwise hang the suite).
    static int runGuarded(const std::vector<std::string>& args, const fs::path& out, const fs::path& program = home()) {
        std::vector<std::string> words{"--home", program.string()};
        words.insert(words.end(), args.begin(), args.end());
        test::CliChild child(words, {out, out.string() + ".err", s_temp->path() / "home", std::nullopt});
        for (int i = 0; i < 600 && child.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (child.running()) {
            ADD_FAILURE() << args.front() << " still runs";
            child.signal(SIGKILL);
        }
        return child.wait();
    }

    // A copy of the program folder and store, its settings pointing at the copy.
    static fs::path copyStore(const std::string& name) {
        const fs::path to = s_temp->path() / name;
        fs::copy(home(), to, fs::copy_options::recursive);
        const fs::path ini = to / "Velbrookjv.ini";
        std::string text = test::readBytes(ini);
        for (std::size_t at; (at = text.find(home().string() + "/")) != std::string::npos;) {
            text.replace(at, home().string().size(), to.string());
        }
        test::writeBytes(ini, text);
        return to;
    }

    static test::TempDir* s_temp;
    static std::string s_key;
};

test::TempDir* HostileCliTest::s_temp = nullptr;
std::string HostileCliTest::s_key;

// A PDF named by the user goes only where a file can be: a FIFO or a folder is refused and left
// as it was, a symbolic link writes the file it leads to and stays a link.
TEST_F(HostileCliTest, PrintWritesOnlyFilesAndFollowsLinks) {
    const CliRun probe = run({"print", "racecard", s_key, "--pdf", (s_temp->path() / "probe.pdf").string()});
    if (probe.code != 0 && probe.err.find("PDF") != std::string::npos) GTEST_SKIP() << "built without PDF output";
    ASSERT_EQ(probe.code, 0) << probe.err;

    const fs::path fifo = s_temp->path() / "print.fifo", folder = s_temp->path() / "print.folder";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder);
    for (const fs::path& target : {fifo, folder}) {
        const int code = runGuarded({"print", "racecard", s_key, "--pdf", target.string()}, s_temp->path() / "p.out");
        EXPECT_EQ(code, 1) << target;
        EXPECT_NE(test::readBytes(s_temp->path() / "p.out.err").find(target.string()), std::string::npos)
            << test::readBytes(s_temp->path() / "p.out.err");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));

    const fs::path target = s_temp->path() / "cards" / "card.pdf", link = s_temp->path() / "card.pdf";
    fs::create_directories(target.parent_path());
    test::writeBytes(target, "old");
    fs::create_symlink(target, link);
    const CliRun linked = run({"print", "racecard", s_key, "--pdf", link.string()});
    EXPECT_EQ(linked.code, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(test::readBytes(target).substr(0, 5), "%PDF-");
}

// The grids of a day and the owners' list print as a race's grids do: a PDF, and only its name on
// standard output.
TEST_F(HostileCliTest, PrintTakesTheGridsOfADayAndTheOwners) {
    const std::vector<std::vector<std::string>> grids{
        {"payouts", "20240602"}, {"changes", "WE", "20240602"}, {"tokudays", "2024"}, {"owners"}};
    for (const auto& g : grids) {
        const fs::path pdf = s_temp->path() / (g.front() + ".pdf");
        std::vector<std::string> args{"print"};
        args.insert(args.end(), g.begin(), g.end());
        args.insert(args.end(), {"--pdf", pdf.string()});
        const CliRun r = run(args);
        if (r.code != 0 && r.err.find("no PDF output") != std::string::npos) GTEST_SKIP() << "built without PDF output";
        EXPECT_EQ(r.code, 0) << g.front() << "\n" << r.err;
        EXPECT_EQ(r.out, pdf.string() + "\n") << g.front();
        EXPECT_EQ(test::readBytes(pdf).substr(0, 5), "%PDF-") << g.front();
    }
}

// Dates past the last one the program supports are refused with a message, before anything is
// made; the last supported date still works.
TEST_F(HostileCliTest, DemoDatesPastTheSupportedRangeAreRefused) {
    const fs::path out = s_temp->path() / "far";
    const struct {
        std::vector<std::string> args;
    } cases[] = {{{"demo-feed", "--out", (out / "feed").string(), "--date", "99991231", "--weeks", "0"}},
                 {{"demo-feed", "--out", (out / "feed").string(), "--date", "99990101", "--weeks", "0"}},
                 {{"--home", (out / "prog").string(), "demo", "--now", "99991231", "--weeks", "0"}}};
    for (const auto& c : cases) {
        const CliRun r = test::runCli(c.args, {{"HOME", (s_temp->path() / "home").string()}});
        EXPECT_EQ(r.code, 1) << c.args[3] << "\n" << r.err;
        EXPECT_NE(r.err.find("99981231"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("basic_string"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out / "feed" / "stored"));
    const CliRun last =
        test::runCli({"demo-feed", "--out", (out / "last").string(), "--date", "99981231", "--weeks", "0"},
                     {{"HOME", (s_temp->path() / "home").string()}});
    EXPECT_EQ(last.code, 0) << last.err;
}

// Ten scripts saving bet lists at the same moment: ten files, each with its own list.
TEST_F(HostileCliTest, ParallelBetWritesKeepEveryList) {
    const fs::path program = copyStore("bets");
    const auto betFiles = [&] {
        std::set<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(program)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("240602", 0) == 0 && name.ends_with(".bet")) files.insert(e.path());
        }
        return files;
    };
    const std::set<fs::path> before = betFiles();
    const int kWriters = 10;
    std::vector<std::unique_ptr<test::CliChild>> children;
    for (int i = 0; i < kWriters; ++i) {
        const fs::path rows = s_temp->path() / ("rows" + std::to_string(i) + ".tsv");
        test::writeBytes(rows, "東京(日)\t" + std::to_string(i + 1) + "\t単勝\t1\t\t\t2.5\t100\n");
        const fs::path out = s_temp->path() / ("bets" + std::to_string(i) + ".out");
        children.push_back(std::make_unique<test::CliChild>(
            std::vector<std::string>{"--home", program.string(), "bets", "write", rows.string(), "--day", "20240602"},
            test::CliChildOptions{out, out.string() + ".err", s_temp->path() / "home", std::nullopt}));
    }
    std::set<std::string> names;
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_EQ(children[i]->wait(), 0)
            << test::readBytes(s_temp->path() / ("bets" + std::to_string(i) + ".out.err"));
        names.insert(test::readBytes(s_temp->path() / ("bets" + std::to_string(i) + ".out")));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters));  // every one reported its own file
    std::set<std::string> races;
    const std::set<fs::path> after = betFiles();
    EXPECT_EQ(after.size(), before.size() + kWriters);
    for (const fs::path& file : after) {
        if (before.contains(file)) continue;
        const CliRun parsed = run({"bets", "parse", file.string()}, program);
        ASSERT_EQ(parsed.code, 0) << parsed.err;
        for (const std::string& line : parsed.lines())
            races.insert(line.substr(0, line.find('\t', line.find('\t') + 1)));
    }
    EXPECT_EQ(races.size(), static_cast<std::size_t>(kWriters));
}

// The watch list from the command line: parallel adds all kept, untouched lines kept byte for
// byte, names the file cannot hold refused, and the last name removed leaves an empty list.
TEST_F(HostileCliTest, WatchListChangesKeepEveryNameAndCanEmptyTheList) {
    const fs::path program = copyStore("watch");
    const fs::path list = program / "MyHouse.txt";
    const std::string foreign = encodeCp932("ｳﾏ") + "\r\n";  // half-width, as another program wrote it
    test::writeBytes(list, foreign);
    const int kWriters = 10;
    std::vector<std::unique_ptr<test::CliChild>> children;
    for (int i = 0; i < kWriters; ++i) {
        const fs::path out = s_temp->path() / ("watch" + std::to_string(i) + ".out");
        children.push_back(std::make_unique<test::CliChild>(
            std::vector<std::string>{"--home", program.string(), "watch", "add", "ホース" + std::to_string(i)},
            test::CliChildOptions{out, out.string() + ".err", s_temp->path() / "home", std::nullopt}));
    }
    for (auto& c : children) EXPECT_EQ(c->wait(), 0);
    const CliRun listed = run({"watch", "list"}, program);
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.lines().size(), static_cast<std::size_t>(kWriters + 1)) << listed.out;
    EXPECT_EQ(test::readBytes(list).substr(0, foreign.size()), foreign);

    const struct {
        const char* name;
        const char* said;
    } refused[] = {{"🐎ウマ", "🐎"}, {"二行\nの名前", "U+000A"}};
    for (const auto& r : refused) {
        const CliRun added = run({"watch", "add", r.name}, program);
        EXPECT_NE(added.code, 0) << r.name;
        EXPECT_EQ(added.out, "") << r.name;
        EXPECT_NE(added.err.find(r.said), std::string::npos) << added.err;
    }

    for (int i = 0; i < kWriters; ++i) {
        const CliRun removed = run({"watch", "remove", "ホース" + std::to_string(i)}, program);
        EXPECT_EQ(removed.code, 0) << removed.err;
    }
    EXPECT_EQ(test::readBytes(list), foreign);
    const CliRun last = run({"watch", "remove", "ウマ"}, program);  // the name the half-width line holds
    EXPECT_EQ(last.code, 0) << last.err;
    EXPECT_TRUE(fs::is_regular_file(list));
    EXPECT_EQ(test::readBytes(list), "");
    EXPECT_EQ(run({"watch", "list"}, program).out, "");
}

// Whatever a command printed counts only when it was written: standard output on a full disk is
// a failure with a message, for every kind of command.
TEST_F(HostileCliTest, AnOutputThatCannotBeWrittenFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<std::vector<std::string>> commands{
        {"grid", "racecard", s_key}, {"race", s_key},
        {"races", "20240602"},       {"days", "2024"},
        {"watch", "list"},           {"grid", "popular", "sanrentan", s_key}};
    test::writeBytes(home() / "MyHouse.txt", encodeCp932("サクラ\r\n"));
    for (const auto& args : commands) {
        const fs::path err = s_temp->path() / "full.err";
        test::CliChild child(
            [&] {
                std::vector<std::string> words{"--home", home().string()};
                words.insert(words.end(), args.begin(), args.end());
                return words;
            }(),
            {"/dev/full", err, s_temp->path() / "home", std::nullopt});
        EXPECT_EQ(child.wait(), 1) << args.front() << " " << args.back();
        EXPECT_NE(test::readBytes(err).find("cannot write the output"), std::string::npos) << test::readBytes(err);
    }
    fs::remove(home() / "MyHouse.txt");
}

// A race card that cannot be built whole (a horse's folder is a file): the grid is still printed,
// the error is said, and the command fails, as every command does that printed an error.
TEST_F(HostileCliTest, ACommandThatPrintedAnErrorFails) {
    const fs::path program = copyStore("readerr");
    const fs::path se = program / "JRA-VAN" / "RACE" / "2024" / "20240602" / ("SE" + s_key + "01.txt");
    JvSei runner;
    ASSERT_TRUE(runner.Jv_Open(se)) << se;
    const std::string ketto = runner.KettoNo();
    ASSERT_EQ(ketto.size(), 10u);
    const fs::path folder = program / "JRA-VAN" / "MASTER" / "UM" / ketto.substr(0, 4) / ketto;
    fs::remove_all(folder);
    test::writeBytes(folder, "not a folder");
    for (const char* grid : {"racecard", "runners", "last5"}) {
        const CliRun r = run({"grid", grid, s_key}, program);
        EXPECT_EQ(r.code, 1) << grid;
        EXPECT_NE(r.err.find("RACE READ ERR"), std::string::npos) << r.err;
        EXPECT_FALSE(r.out.empty()) << grid;
    }
    EXPECT_EQ(run({"grid", "racecard", s_key}).code, 0);  // the store without the damage
}

// "Jvinfo.txt" that is a folder is an error, not a week without meetings; bets written without a
// bet folder in the settings say where they went.
TEST_F(HostileCliTest, StoreFilesThatAreNoFilesAndDefaultFoldersAreSaid) {
    const fs::path program = copyStore("nofile");
    fs::remove(program / "Jvinfo.txt");
    fs::create_directories(program / "Jvinfo.txt");
    const CliRun meetings = run({"meetings", "--now", "20240601"}, program);
    EXPECT_EQ(meetings.code, 1);
    EXPECT_NE(meetings.err.find("Jvinfo.txt"), std::string::npos) << meetings.err;

    std::string ini = test::readBytes(program / "Velbrookjv.ini");
    const std::size_t at = ini.find("DirBet=");
    ASSERT_NE(at, std::string::npos) << ini;
    ini.erase(at, ini.find('\n', at) + 1 - at);
    test::writeBytes(program / "Velbrookjv.ini", ini);
    test::writeBytes(s_temp->path() / "one.tsv", "東京(日)\t1\t単勝\t1\t\t\t2.5\t100\n");
    const CliRun bets = run({"bets", "write", (s_temp->path() / "one.tsv").string(), "--day", "20240602"}, program);
    EXPECT_EQ(bets.code, 0) << bets.err;
    EXPECT_NE(bets.err.find("DirBet"), std::string::npos) << bets.err;
    EXPECT_NE(bets.err.find("/Keiba/BET/"), std::string::npos) << bets.err;
}

// Files of the store and of the user that are FIFOs or folders: every command ends, with an
// error, and none of them waits for a writer that never comes.
TEST_F(HostileCliTest, FifosAndFoldersInPlaceOfFilesNeverHang) {
    const fs::path program = copyStore("fifo");
    const fs::path day = program / "JRA-VAN" / "RACE" / "2024" / "20240602";
    const fs::path ra = day / ("RA" + s_key + ".txt");
    fs::remove(ra);
    ASSERT_EQ(::mkfifo(ra.c_str(), 0644), 0);
    const fs::path betFifo = s_temp->path() / "bets.fifo";
    ASSERT_EQ(::mkfifo(betFifo.c_str(), 0644), 0);
    fs::remove(program / "MyHouse.txt");
    ASSERT_EQ(::mkfifo((program / "MyHouse.txt").c_str(), 0644), 0);
    const struct {
        std::vector<std::string> args;
        bool fails;  // exits non-zero (the others list what they can without the race)
    } cases[] = {
        {{"race", s_key}, true},
        {{"grid", "racecard", s_key}, true},
        {{"grid", "popular", "umaren", s_key}, true},
        {{"races", "20240602"}, false},
        {{"bets", "parse", betFifo.string()}, true},
        {{"watch", "list"}, true},
        {{"watch", "add", "サクラ"}, true},
    };
    for (const auto& c : cases) {
        const fs::path out = s_temp->path() / "fifo.out";
        const int code = runGuarded(c.args, out, program);
        if (c.fails) {
            EXPECT_NE(code, 0) << c.args.front() << " " << c.args.back();
        } else {
            EXPECT_EQ(code, 0) << c.args.front();
        }
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(ra)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(program / "MyHouse.txt")));
}

}  // namespace
}  // namespace velbrook
