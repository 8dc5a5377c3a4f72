#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/betting/vote_log_fixture.h"
#include "core/records/code_tables.h"
#include "demo/demo_store.h"
#include "support/bad_store.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::Damage;

// The demo store's weekend with odds, results and changes ("today" is the Monday before).
constexpr const char* kDay = "20240602";
// The special registrations of the next weekend.
constexpr const char* kTokuDay = "20240609";

// Every grid and listing the windows show, run by velbrook-cli over a demo store whose files in
// the places the windows read are damaged in each way a disk or another program can leave them.
// Whatever the damage: an exit with a status (0, 1 or 2), never a crash, an uncaught exception or
// a hang, and the damaged files are left as they were (reading never "repairs" a store).
class BadStoreCliTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_temp = new test::TempDir();
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        demo::DemoStoreOptions options;
        options.home = (s_temp->path() / "good").string();
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 1;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        ASSERT_TRUE(made.ok()) << made.error;

        // The day's race with the most runners, one of its jockeys and one trainer.
        const fs::path day = s_temp->path() / "good" / "JRA-VAN" / "RACE" / "2024" / kDay;
        std::size_t most = 0;
        for (const auto& e : fs::directory_iterator(day)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("RA", 0) != 0) continue;
            const std::string key = name.substr(2, 12);
            std::size_t runners = 0;
            for (const auto& f : fs::directory_iterator(day)) {
                runners += f.path().filename().string().rfind("SE" + key, 0) == 0;
            }
            if (runners > most || (runners == most && key < s_key)) most = runners, s_key = key;
        }
        ASSERT_GE(most, 8u);
        // The day's vote log, with a bet of every type on the race.
        const std::string venue = BabaName(s_key.substr(8, 2)), race = s_key.substr(10, 2) + "R";
        test::writeBytes(s_temp->path() / "good" / "LOG" / (std::string(kDay) + ".log"),
                         testing::logRecord(kDay, "1000",
                                            {{venue, "日", race, "単勝", "1", "100"},
                                             {venue, "日", race, "複勝", "2", "100"},
                                             {venue, "日", race, "枠連", "1-2", "100"},
                                             {venue, "日", race, "馬連", "1-2", "100"},
                                             {venue, "日", race, "ワイド", "1-3", "100"},
                                             {venue, "日", race, "馬単", "1→2", "100"},
                                             {venue, "日", race, "３連複", "1-2-3", "100"},
                                             {venue, "日", race, "３連単", "1→2→3", "100"}}));
        s_jockey = firstCode(s_temp->path() / "good" / "JRA-VAN" / "MASTER" / "KS");
        s_trainer = firstCode(s_temp->path() / "good" / "JRA-VAN" / "MASTER" / "CH");
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
    }

    static std::string firstCode(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names.empty() ? "" : names.front().substr(2);
    }

    // A copy of the good program folder and store under `name`, its settings pointing at the copy.
    static fs::path copyStore(const std::string& name) {
        const fs::path from = s_temp->path() / "good", to = s_temp->path() / name;
        fs::copy(from, to, fs::copy_options::recursive);
        const fs::path ini = to / "Velbrookjv.ini";
        std::string text = test::readBytes(ini);
        for (std::size_t at; (at = text.find(from.string() + "/")) != std::string::npos;) {
            text.replace(at, from.string().size(), to.string());
        }
        test::writeBytes(ini, text);
        return to;
    }

    // Every command of the windows' grids for the race, the day and its people.
    static std::vector<std::string> commands() {
        const std::string k = " " + s_key;
        std::vector<std::string> c{"days 2024", std::string("races ") + kDay, "race" + k, "race" + k + " --panels",
                                   "meetings"};
        for (const char* name :
             {"runners", "racecard", "results", "payouts", "datamining", "owners", "pedigree", "total", "turfdirt",
              "going", "distance", "jumps", "last5", "jockeys", "trainers", "news"}) {
            c.push_back(std::string("grid ") + name + k);
            c.push_back(std::string("grid ") + name + k + " --format json");
        }
        c.push_back("grid allruns" + k + " --horse 1");
        c.push_back("grid slope" + k + " --horse 2");
        c.push_back("grid jockey" + k + " --code " + s_jockey);
        c.push_back("grid trainer" + k + " --code " + s_trainer);
        for (const char* name : {"oddslist", "oddsranks", "payoutlist"}) c.push_back(std::string("grid ") + name + k);
        for (const char* mode : {"0", "1"}) c.push_back(std::string("grid matrix wakren ") + mode + k);
        for (const char* type : {"umaren", "wide", "umatan"}) {
            for (const char* mode : {"0", "3", "6"}) c.push_back(std::string("grid matrix ") + type + " " + mode + k);
        }
        for (const char* type : {"sanrenpuku", "sanrentan"}) {
            c.push_back(std::string("grid matrix ") + type + " 0" + k + " --axis 1");
        }
        for (const char* mode : {"box", "axis2"}) {
            c.push_back(std::string("grid multi ") + mode + k + " --marks 1:◎,2:○,3:△ --triples");
        }
        for (const char* type : {"umaren", "sanrentan"}) c.push_back(std::string("grid popular ") + type + k);
        c.push_back("grid onehorse 1" + k + " --triples");
        c.push_back("odds-movement " + s_key);
        // The balance reads the race's payouts.
        c.push_back(std::string("votelog --balance {home}/LOG/") + kDay + ".log");
        c.push_back(std::string("votelog --totals {home}/LOG/") + kDay + ".log");
        // The special registration, meeting information, payouts and owners' colours windows.
        const std::string day = s_key.substr(0, 8);
        c.push_back("grid payouts " + day);
        c.push_back("grid payouts " + day + " --format json");
        for (const char* kind : {"WE", "AV", "JC", "TC", "CC"})
            c.push_back(std::string("grid changes ") + kind + " " + day);
        c.push_back("grid owners");
        c.push_back("grid owners --format json");
        c.push_back("grid tokudays 2024");
        c.push_back(std::string("grid toku ") + kTokuDay);
        for (const char* tab : {"special", "total", "foal"}) {
            c.push_back(std::string("grid toku ") + kTokuDay + " --race 1 --tab " + tab);
        }
        c.push_back(std::string("grid toku ") + kTokuDay + " --tab registered");
        c.push_back(std::string("grid toku ") + kTokuDay + " --race 1 --tab history");
        return c;
    }

    // {home} in the command stands for the program folder.
    static CliRun run(const fs::path& home, std::string command) {
        for (std::size_t at; (at = command.find("{home}")) != std::string::npos;) command.replace(at, 6, home.string());
        std::vector<std::string> words{"--home", home.string()};
        for (std::string& w : test::shellWords(command)) words.push_back(std::move(w));
        return test::runCli(words, {{"HOME", home.string()}});
    }

    // Lines the program prints for an exception that escaped a command.
    static bool escaped(const std::string& err) {
        for (std::size_t at = 0; (at = err.find("velbrook-cli: ", at)) != std::string::npos; ++at) {
            if ((at == 0 || err[at - 1] == '\n') && err.compare(at, 23, "velbrook-cli: warning: ") != 0) return true;
        }
        return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
    }

    static test::TempDir* s_temp;
    static std::string s_key, s_jockey, s_trainer;
};

test::TempDir* BadStoreCliTest::s_temp = nullptr;
std::string BadStoreCliTest::s_key, BadStoreCliTest::s_jockey, BadStoreCliTest::s_trainer;

// One test, so the demo store is made once: each damage in turn on its own copy.
TEST_F(BadStoreCliTest, EveryCommandEndsWithAStatusWhateverTheDamage) {
    // The list itself is right: on the undamaged store every command prints and succeeds.
    for (const std::string& c : commands()) {
        const CliRun r = run(s_temp->path() / "good", c);
        EXPECT_EQ(r.code, 0) << c << "\n" << r.err;
        EXPECT_FALSE(r.out.empty()) << c;
    }

    for (Damage how :
         {Damage::Truncated, Damage::Empty, Damage::Garbled, Damage::WrongKind, Damage::Oversized, Damage::Mixed}) {
        SCOPED_TRACE(test::damageName(how));
        const fs::path home = copyStore(test::damageName(how));
        const fs::path store = home / "JRA-VAN";
        const std::string raFile = "RA" + s_key + ".txt";
        // The day's race and odds files and every master; the race's own RA stays whole, so the
        // windows get past it to the files behind. Oversized files: the race's own and its horses'.
        const int damaged = test::damageFiles(
            store, how,
            [&](const fs::path& p) {
                const std::string s = p.string(), name = p.filename().string();
                if (name == raFile) return false;
                if (how == Damage::Oversized) {
                    return name.find(s_key) != std::string::npos ||
                           (s.find("/MASTER/UM/") != std::string::npos && name.rfind("UM", 0) == 0);
                }
                return s.find(std::string("/") + kDay + "/") != std::string::npos ||
                       s.find(std::string("/") + kTokuDay + "/") != std::string::npos ||
                       s.find("/MASTER/") != std::string::npos;
            },
            20240602u + static_cast<unsigned>(how));
        ASSERT_GT(damaged, 20);
        std::vector<std::pair<fs::path, std::string>> before;
        for (const auto& e : fs::recursive_directory_iterator(store / "RACE" / "2024" / kDay)) {
            if (e.is_regular_file()) before.emplace_back(e.path(), test::readBytes(e.path()));
        }

        for (const std::string& c : commands()) {
            const CliRun r = run(home, c);
            EXPECT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << c << " ended with " << r.code << "\n" << r.err;
            EXPECT_FALSE(escaped(r.err)) << c << "\n" << r.err;
        }
        for (const auto& [path, bytes] : before) EXPECT_EQ(test::readBytes(path), bytes) << path;

        // And with the race's RA damaged too: the race is not there, which is said, not crashed on.
        test::damageFiles(
            store, how, [&](const fs::path& p) { return p.filename() == raFile; }, 7u);
        for (const std::string& c : {"race " + s_key, "grid runners " + s_key, "grid oddslist " + s_key}) {
            const CliRun r = run(home, c);
            EXPECT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << c << " ended with " << r.code << "\n" << r.err;
            EXPECT_FALSE(escaped(r.err)) << c << "\n" << r.err;
        }
        fs::remove_all(home);
    }
}

}  // namespace
}  // namespace velbrook
