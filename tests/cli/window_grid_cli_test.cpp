/*
 * Runs the "grid" command against a RaceStore fixture. SetUp stores RA and HR records for races 1
 * and 2 of 2024-05-26 at course 05, one TK record with two nominees for race 11 of 2024-06-02, and
 * one AV record in the odds area. It then writes an ini file in the prog folder whose DirDen,
 * DirUma and DirOdz entries point at the store's folders. run() puts "--home <prog>" before the
 * words and points HOME at a separate folder, so the command locates its data through that ini.
 * The tests check the payouts, tokudays/toku, changes and owners views and the exit code 2 for bad
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using test::CliRun;
using testing::RaceStore;

// A store with a day of payouts and changes (2024-05-26), the special registrations of the next
// Sunday (2024-06-02) and a program folder whose settings point at it.
class WindowGridCliTest : public ::testing::Test {
  protected:
    RaceStore store;

    void SetUp() override {
        // Each race gets both a race record and a payout record, so the payouts grid of the day
        // has rows for races 1 and 2.
        for (int race : {1, 2}) {
            const demo::RaceKeyData k = RaceStore::key("20240526", "05", race);
            store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 8, "1000", '7')));
            store.put(RaceArea::Race, "HR", k.key(), demo::buildHR(RaceStore::payouts(k, 8, {race, 5})));
        }
        demo::TkData tk;
        tk.key = RaceStore::key("20240602", "05", 11);
        tk.makeDate = "20240527";
        tk.hondai = "テスト記念";
        tk.ryakusyo6 = "テスト";
        for (int n = 1; n <= 2; ++n) {
            demo::TkEntry e;
            e.no = n;
            // Keys differ per nominee: for n=1 ketto is "2020001000", chokCode is "01001" and
            // futan is 550; the trainer tab test below looks up "01002", which is nominee 2.
            e.ketto = "20200" + RaceStore::twoDigit(n) + "000";
            e.bamei = "ノミニー" + std::to_string(n);
            e.chokCode = "0100" + std::to_string(n);
            e.chokRyaku = "調教師" + std::to_string(n);
            e.futan = 560 - 10 * n;
            tk.entries.push_back(e);
        }
        store.put(RaceArea::Race, "TK", tk.key.key(), demo::buildTK(tk));
        demo::AvData av;
        av.key = RaceStore::key("20240526", "05", 3);
        av.makeDate = "20240526";
        av.happyo = "05260815";
        av.umaban = 4;
        av.bamei = "トリケシ";
        store.put(RaceArea::Odds, "AV", av.key.key(), demo::buildAV(av), "04");

        const Folders& f = store.folders();
        // The ini uses CRLF line ends and a "[Dir Directory]" section.
        RaceStore::write(
            (store.root() / "prog" / "Velbrookjv.ini").string(),
            "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    }

    CliRun run(const std::string& args) {
        std::vector<std::string> words{"--home", (store.root() / "prog").string()};
        // shellWords splits the argument string into words, which follow the --home pair.
        for (std::string& w : test::shellWords(args)) words.push_back(std::move(w));
        return test::runCli(words, {{"HOME", (store.root() / "home").string()}});
    }
};

TEST_F(WindowGridCliTest, PayoutsOfADayOrOfOneRaceByTheLengthOfTheKey) {
    const CliRun day = run("grid payouts 20240526");
    ASSERT_EQ(day.code, 0) << day.err;
    const std::vector<std::string> lines = day.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "発走");
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "東京01R");
    EXPECT_EQ(lines[4].substr(0, lines[4].find('\t')), "東京02R");
    const CliRun race = run("grid payouts 202405260501");
    ASSERT_EQ(race.code, 0) << race.err;
    EXPECT_EQ(race.lines().at(0).substr(0, race.lines().at(0).find('\t')), "式別");
    EXPECT_EQ(run("grid payouts 2024052605").code, 2);
    EXPECT_EQ(run("grid payouts 20241399").code, 2);
}

TEST_F(WindowGridCliTest, SpecialRegistrationsByDayRaceAndTab) {
    const CliRun days = run("grid tokudays 2024");
    ASSERT_EQ(days.code, 0) << days.err;
    EXPECT_EQ(days.lines(), (std::vector<std::string>{"開催日", "20240602"}));
    // The day's race list is a header plus one row per race that has registrations; here there is
    // only race 11.
    const CliRun races = run("grid toku 20240602");
    ASSERT_EQ(races.code, 0) << races.err;
    ASSERT_EQ(races.lines().size(), 2u);
    EXPECT_NE(races.lines()[1].find("202406020511"), std::string::npos);

    // The nominees sorted as the window shows them: in registration order.
    const CliRun special = run("grid toku 20240602 --race 1");
    // "--race 1" picks the first race in the day's list, not race number 1: the only race is race
    // 11, and "--race 2" is rejected below. A full race key picks the same race.
    ASSERT_EQ(special.code, 0) << special.err;
    ASSERT_EQ(special.lines().size(), 3u);
    EXPECT_EQ(special.lines()[1].substr(0, 2), "1\t");
    EXPECT_NE(special.lines()[1].find("ノミニー1"), std::string::npos);
    EXPECT_EQ(run("grid toku 20240602 --race 202406020511 --tab total").lines().size(), 3u);
    EXPECT_EQ(run("grid toku 20240602 --tab registered").lines().size(), 3u);
    // The trainer tab filters by --code: "01002" matches only the second nominee, so the output is
    // a header plus one row.
    const CliRun trainer = run("grid toku 20240602 --tab trainer --code 01002");
    ASSERT_EQ(trainer.code, 0) << trainer.err;
    ASSERT_EQ(trainer.lines().size(), 2u);
    EXPECT_NE(trainer.lines()[0].find("調教師2"), std::string::npos);
    const CliRun json = run("grid toku 20240602 --race 1 --tab foal --format json");
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(json.out.front(), '{');

    // Rejected: a 7-digit date, a list position with no race, an unknown tab, the total tab
    // without a race, the trainer tab without --code, the slope tab and --horse together with a
    // race, a 2-digit year, and --race on the runners view.
    for (const char* bad : {"grid toku 2024060", "grid toku 20240602 --race 2", "grid toku 20240602 --tab nosuch",
                            "grid toku 20240602 --tab total", "grid toku 20240602 --tab trainer",
                            "grid toku 20240602 --race 1 --tab slope", "grid toku 20240602 --race 1 --horse 3",
                            "grid tokudays 24", "grid runners 202405260501 --race 1"}) {
        EXPECT_EQ(run(bad).code, 2) << bad;
    }
}

TEST_F(WindowGridCliTest, ChangesOfAKindAndTheOwners) {
    // The AV view lists a header plus the one stored record. WE has no stored data and yields only
    // its header line.
    const CliRun av = run("grid changes AV 20240526");
    ASSERT_EQ(av.code, 0) << av.err;
    ASSERT_EQ(av.lines().size(), 2u);
    EXPECT_NE(av.lines()[1].find("トリケシ"), std::string::npos);
    EXPECT_EQ(run("grid changes WE 20240526").lines().size(), 1u);
    // WH is not an accepted kind, and the date must be given as a full 8-digit day.
    for (const char* bad : {"grid changes WH 20240526", "grid changes AV", "grid changes AV 2024"}) {
        EXPECT_EQ(run(bad).code, 2) << bad;
    }
    // With no owner data the view still exits 0 and prints a message, not an error.
    const CliRun none = run("grid owners");
    ASSERT_EQ(none.code, 0) << none.err;
    EXPECT_NE(none.out.find("馬主データがありません。"), std::string::npos);
    EXPECT_EQ(run("grid owners 202405260501 --race 1").code, 2);
}

}  // namespace
}  // namespace velbrook
