#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_market.h"
#include "demo/demo_records.h"

// The demo generator: a deterministic world of racing weeks (horses, people, owners, races and
// their results) and the records the data service would publish about it. The same options give
// the same world, and the same feed and store byte for byte.
//
// The rules that keep it looking like real racing:
// - Market: every runner has a market weight from its rating (exp(1.2 x rating), with some noise);
//   win chances, prices of every bet type and the place and wide bands follow from the weights as
//   demo_market.h describes, with the real takeouts (win and place 20%, bracket quinella, quinella
//   and wide 22.5%, exacta and trio 25%, trifecta 27.5%). Morning snapshots wander around the
//   final weights and settle on them at the off; the runner records carry the final win prices.
// - Running styles: each horse has a natural style (about 12% front-runners, 30% handy, 33%
//   mid-field, 25% held up). How a race was run follows the order in its first furlongs: the
//   leader made the running ("逃", with a born front-runner close behind it also "逃", so one or
//   two a race), the first third of the rest "先", the next third "差", the others "追". Each run
//   stores its own style, and the horse master counts the styles of its stored runs.
// - Totals: horse masters count exactly the stored runs. Jockeys', trainers' and owners' totals
//   of this year, last year and the career are the stored runs plus, for any part of a period
//   before the stored history, the rate of the stored runs per racing day carried back to the
//   start of the career (placing shares leaning on a field's even shares while the stored runs
//   are few); so a career holds this year and last year, and more once it began earlier.
// - Race-day changes change something: a post time moves by ten minutes, a course change moves a
//   turf race to the dirt (200 m shorter from 1800 m on) before it is run, so its result is the
//   dirt race's.
// - The user's vote logs hold a record a race, timed at the race's final post time.
namespace velbrook::demo {

struct DemoOptions {
    std::string date;  // yyyymmdd: the racing weekend of this date is "this week"
    std::uint64_t seed = 1;
    int weeks = 26;  // earlier weeks of results
    int horses = 0;  // size of the horse pool; 0 = enough for the fields to be believable
    // Years of racing rather than a season: horses are foaled every year, run from two and retire
    // after a few seasons; jockeys and trainers start and retire; owners keep joining; every
    // weekend has its special registrations. `horses` is then the foals of a year (0 = 1000).
    // Off by default, which keeps the short demo's sequence as it always was.
    bool longHistory = false;
};

// Deterministic generator: the same seed gives the same sequence on every machine
// (no std:: distributions, whose results differ between standard libraries).
class Rng {
  public:
    // The seed is scrambled first, so neighbouring seeds give unrelated sequences.
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    int range(int lo, int hi);  // inclusive
    double uniform();           // [0, 1)
    double normal();            // standard normal
    bool chance(double p) { return uniform() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(range(0, static_cast<int>(v.size()) - 1))];
    }

  private:
    std::uint64_t m_state;
};

struct Person {
    std::string code, name, ryaku, kanaMyoji, kanaName, birthDate, syotai;
    char tozai = '1';
    char minarai = '0';
    int trainer = -1;  // jockeys: their trainer
    double skill = 0;
    long long activeFrom = -(1LL << 40), activeTo = 1LL << 40;  // days since the epoch, inclusive
};

struct Owner {
    std::string code, name, kana, fukusyoku;
};

struct Horse {
    std::string ketto, name, kana, birthDate;
    char sex = '1';
    std::string keiro = "03";
    std::array<std::string, 14> ancestorNo, ancestorName;
    int trainer = 0, owner = 0;
    std::string breederCode, breeder, sanchi;
    double ability = 0;  // larger is faster
    char surface = 'T';  // preferred surface
    char style = '2';    // natural running style: 1 front-runner .. 4 late closer
    int baseWeight = 470;
    int lastWeight = 0;
    long long lastRunDay = -1000;
    long long retireDay = 1LL << 40;  // runs no race after this day
    std::vector<int> runs;            // indexes of Runner entries in DemoWorld::runs, oldest first
};

struct Runner {
    int race = 0;  // index into DemoWorld::races
    int horse = 0;
    int jockey = 0;
    int umaban = 0, wak = 0;
    int futan = 550;
    int batai = 0;
    int zogen = 0;  // change in kg
    bool firstRun = true;
    char ijo = '0';           // 1 scratched, 3 pulled up before finish ...
    double rating = 0;        // expected performance before the race (horse, going, jockey, trainer)
    double strength = 0;      // realised performance, higher is better
    double marketWeight = 0;  // how strongly the market fancies the horse; 0 = not running
    double winProb = 0;       // market's final win probability (winChances of the weights)
    int oddsTenths = 0, ninki = 0;
    int nyusen = 0, kakutei = 0;
    int time = 0;  // tenths of a second
    std::string chakusa = "   ";
    std::array<int, 4> corner{};
    int haronL3 = 0;        // tenths
    char style = '0';       // how it was run: '1' led, '2' handy, '3' mid-field, '4' held up; '0' none
    long long prize = 0;    // units of 100 yen
    int dmTime = 0;         // hundredths of a second
    int jockeyBefore = -1;  // a jockey change: the jockey first declared
};

struct Race {
    RaceKeyData key;
    std::string hondai, ryakusyo10, ryakusyo6, ryakusyo3;
    char grade = ' ';
    int kai = 0;
    std::string syubetu = "13";
    std::string kigo = "000";
    std::string jyuryo = "2";
    int joken = 5;  // youngest group's condition code
    int kyori = 1600;
    std::string trackCd = "17";
    std::string post;           // hhmm
    std::string postBefore;     // a post-time change: the time first announced
    std::string trackCdBefore;  // a course change: the track first announced
    int kyoriBefore = 0;        // a course change: the distance first announced
    char tenko = '1', siba = '1', dirt = '1';
    int week = 0;  // 0 = this week, -1 last week ...
    std::array<long long, 7> honsyokin{};
    std::vector<int> runners;  // indexes into DemoWorld::runs, by horse number
    bool isDirt() const { return trackCd >= "23" && trackCd <= "29"; }
};

struct RaceDay {
    std::string date;        // yyyymmdd
    std::vector<int> races;  // indexes into DemoWorld::races
    std::vector<std::string> venues;
};

struct DemoWorld {
    DemoOptions options;
    std::string saturday, sunday;  // this week's racing days
    std::vector<Person> jockeys, trainers;
    std::vector<Owner> owners;
    std::vector<Horse> horses;
    std::vector<Race> races;
    std::vector<Runner> runs;
    std::vector<RaceDay> days;       // oldest first; the last two are this week
    std::vector<TkData> nextWeekTk;  // special registrations of the following weekend
    // Long history only: each earlier weekend's registrations for the weekend after it, by the
    // date of the Sunday they were announced on.
    std::vector<std::pair<std::string, TkData>> historyTk;
};

DemoWorld buildDemoWorld(const DemoOptions& options);

// The last date a demo can be made for: the racing week, the next week's registrations and the
// store's four-digit years must all fit before 10000.
inline constexpr const char* kLastDemoDate = "99981231";
// Why `date` (yyyymmdd) cannot be a demo's date; empty when it can.
std::string DemoDateProblem(const std::string& date);

// The record data of one race as the service would describe it at a stage:
// '1' entries, '2' race card, '4' provisional result, '7' final result.
RaData raceData(const DemoWorld& w, const Race& r, char stage, const std::string& makeDate);
SeData runnerData(const DemoWorld& w, const Runner& run, char stage, const std::string& makeDate);
HrData payoutData(const DemoWorld& w, const Race& r, char stage, const std::string& makeDate);
// Odds snapshot of a race at minute `minute` of its day (announcement time), converging on the
// final market; dataKubun '1' interim, '3' final before the off, '4' confirmed.
OddsData oddsData(const DemoWorld& w, const Race& r, int minute, char dataKubun, const std::string& makeDate);
UmData horseData(const DemoWorld& w, int horse, const std::string& asOfDate);
PersonData jockeyData(const DemoWorld& w, int jockey, const std::string& asOfDate);
PersonData trainerData(const DemoWorld& w, int trainer, const std::string& asOfDate);
BnData ownerData(const DemoWorld& w, int owner, const std::string& asOfDate);

}  // namespace velbrook::demo
