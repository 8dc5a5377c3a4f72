/*
 * Builds the table of every runner of one race day from that day's runner files, then derives the
 * day's jockey and trainer lists. On request it also gives one person's rides with a profile read
 * from the master record. LoadDayRunners lists the files and decodes them 64 at a time on three
 * threads, then turns each file into a row in file order. Three stable sorts follow: by jockey
 * code for the jockey list, by trainer code for the trainer list, and last by the course-and-race
 * key. The progress callback is asked before every file and every sort step, and a false answer
 * discards the partial work. ShowJockey and ShowTrainer only read the finished table.
 */
#include "core/race/day_runners.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "core/race/grid_helpers.h"
#include "core/race/race_state.h"
#include "core/records/change_records.h"
#include "core/records/jv_kisi.h"
#include "core/records/jv_sei.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"

namespace velbrook {

namespace {

using namespace race_detail;

// The day's runner files SE<date>*.txt, whole-race files (horse number 00) left out, ascending.
std::vector<std::string> dayRunnerFiles(const Folders& folders, std::string_view date) {
    std::vector<std::string> files;
    StorePath day = RaceDayFolder(folders, RaceArea::Race, date);
    if (!day) return files;
    const std::string stem = "SE" + std::string(date);
    std::error_code ec;
    // The error-code form of the iterator never throws; a listing error just ends the loop with
    // the names collected so far.
    for (std::filesystem::directory_iterator it(day.path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || !EndsWith(name, ".txt")) {
            continue;
        }
        // Any name containing "00.txt" is dropped, as are names no longer than the stem plus
        // ".txt".
        if (name.find("00.txt") != std::string::npos) continue;
        files.push_back(day.path + name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void stableSortOn(TextRows& rows, int col) {
    // col is 1-based like the DayUmaColumn values, and every row needs at least col texts.
    // Stability keeps the previous order among equal keys, and the chained sorts in LoadDayRunners
    // rely on that.
    const auto c = static_cast<std::size_t>(col - 1);
    std::stable_sort(rows.begin(), rows.end(),
                     [c](const std::vector<std::string>& a, const std::vector<std::string>& b) { return a[c] < b[c]; });
}

// One list row per run of rows with the same name, in the rows' order.
Grid staffList(Grid g, const TextRows& rows, int nameCol, int thirdCol, int codeCol) {
    const auto name = static_cast<std::size_t>(nameCol - 1);
    std::size_t r = 0;
    int no = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows must already be ordered so that equal names are adjacent. A repeat only bumps the
        // count in cell 2, so names A, A, B give rows (1, A, 2) and (2, B, 1). The third and code
        // cells come from the first row of each run.
        if (i > 0 && rows[i][name] == rows[i - 1][name]) {
            Cell& count = g.cell(r, 2);
            count.text = std::to_string(std::stoi(count.text) + 1);
            continue;
        }
        r = g.addRow({std::to_string(++no), rows[i][name], "1", rows[i][static_cast<std::size_t>(thirdCol - 1)],
                      rows[i][static_cast<std::size_t>(codeCol - 1)]});
        g.cell(r, 1).fontSize = 9;
        g.cell(r, 3).fontSize = 9;
    }
    return g;
}

Grid staffLayout(const char* person) {
    std::vector<Column> cols{{"馬場", 700, Align::Center}, {"Ｒ", 400, Align::Center},     {"枠", 500, Align::Center},
                             {"馬", 500, Align::Center},   {"馬名", 1800, Align::Left},    {"斤量", 600, Align::Center},
                             {person, 1200, Align::Left},  {"見習", 500, Align::Center},   {"性年", 600, Align::Center},
                             {"毛色", 600, Align::Center}, {"所属", 500, Align::Center},   {"B", 400, Align::Center},
                             {"脚質", 500, Align::Center}, {"DM", 400, Align::Center},     {"人気", 500, Align::Center},
                             {"確定", 500, Align::Center}, {"入線", 500, Align::Center},   {"Time", 800, Align::Center},
                             {"着差", 700, Align::Center}, {"１(２)馬", 1800, Align::Left}};
    return GridLayout(std::move(cols));
}

// The rides (runners) of one code: codeCol holds the code, personCol the other person's name,
// nameCol the name shown in the header.
Grid staffRuns(Grid g, const DayUma& day, std::string_view code, int codeCol, int personCol, int nameCol) {
    // Grid column c shows day column source[c]. Column 6 is the other person (the trainer in a
    // jockey's view, the jockey in a trainer's), so one layout serves both views.
    const int source[20] = {kDayBaba,    kDayRace,   kDayWak,    kDayUma,   kDayBamei,    kDayFutan,     personCol,
                            kDayMinarai, kDaySexAge, kDayKeiro,  kDayTozai, kDayBlinker,  kDayKyakusitu, kDayDmRank,
                            kDayNinki,   kDayChaku,  kDayNyusen, kDayTime,  kDayTimeDiff, kDayWinName};
    std::string header;
    bool first = true;
    for (std::size_t i = 0; i < day.rows.size(); ++i) {
        if (day.at(i, codeCol) != code) continue;
        // The first matching row's name later becomes the header of grid column 4, which otherwise
        // shows the horse name. It stays empty when the code has no rides that day.
        if (first) header = day.at(i, nameCol);
        first = false;
        const std::size_t r = g.addRow();
        for (std::size_t c = 0; c < 20; ++c) g.cell(r, c).text = day.at(i, source[c]);
        for (std::size_t c : {4u, 6u, 7u, 9u, 10u, 12u, 19u}) g.cell(r, c).fontSize = 9;
        const std::string& chaku = day.at(i, kDayChaku);
        MarkRank(g.cell(r, 4), chaku, 3);
        MarkRank(g.cell(r, 15), chaku, 3);
    }
    g.columns()[4].header = header;
    return g;
}

// "1着 n回　" .. "5着 n回　着外 n回　" of one kind of count.
template <class Count>
std::string placings(Count&& count) {
    std::string s;
    for (int k = 1; k <= 6; ++k) s += (k < 6 ? std::to_string(k) + "着" : std::string("着外")) + count(k) + "回　";
    return s;
}

std::string ageText(const PersonMaster& m, const Clock& clock) {
    const double born = LeadingNumber(m.BirthYear());
    // No year of birth, no age (rather than the whole calendar year).
    if (!(born >= 1)) return {};
    // The age is a plain difference of years, not adjusted for the birthday: a birth year 40 below
    // the clock's year gives 40 all year. The !(born >= 1) test above also rejects a NaN from an
    // unreadable year.
    return std::to_string(clock.now().year - static_cast<int>(born));
}

std::string profileTail(const PersonMaster& m) {
    const std::string crlf = "\r\n";
    // The text starts with CR LF so that it follows the caller's first line. Then come the two
    // Jusyo fields, this year's, last year's and cumulative flat placings, Syotai, and the as-of
    // line.
    return crlf + m.Jusyo_Ryaku10(1) + "　" + m.Jusyo_Bamei(1) + crlf +
           placings([&](int k) { return m.ChakuKaisuHeichi_Honnen(k); }) + crlf +
           placings([&](int k) { return m.ChakuKaisuHeichi_Zennen(k); }) + crlf +
           placings([&](int k) { return m.ChakuKaisuHeichi_Ruikei(k); }) + crlf + m.Syotai() + crlf +
           "成績：本年－前年－通算　" + m.JvDate() + "現在";
}

// Runner files [from, from + count) read on a few threads: each entry the decoded runner, or null
// where the file could not be read or holds no runner.
std::vector<std::unique_ptr<JvSei>> readRunnerBatch(const std::vector<std::string>& files, std::size_t from,
                                                    std::size_t count) {
    // end is clamped to the file count while out keeps count slots, so slots past the last file of
    // the final batch stay null.
    const std::size_t end = std::min(files.size(), from + count);
    std::vector<std::unique_ptr<JvSei>> out(count);
    std::atomic<std::size_t> next{from};
    auto work = [&] {
        // Each thread claims indexes with fetch_add, so each file is read by one thread only, and
        // each thread writes only its own out slot. No lock is needed: the calling thread works
        // too, and the joins below make every write visible before the return.
        for (std::size_t i; (i = next.fetch_add(1)) < end;) {
            auto sei = std::make_unique<JvSei>();
            if (sei->Jv_Open_Loop(files[i]) && sei->File() == kTrue) out[i - from] = std::move(sei);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 0; t < 2; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return out;
}

}  // namespace

Grid DayJockeysLayout() {
    return GridLayout({{"No", 600, Align::Center},
                       {"騎手", 1200, Align::Left},
                       {"出走", 500, Align::Center},
                       {"見習", 500, Align::Center},
                       {"コード", 800, Align::Center}});
}

Grid DayTrainersLayout() {
    return GridLayout({{"No", 600, Align::Center},
                       {"調教師", 1200, Align::Left},
                       {"出走", 500, Align::Center},
                       {"所属", 500, Align::Center},
                       {"コード", 800, Align::Center}});
}

Grid JockeyRidesLayout() { return staffLayout("調教師"); }
Grid TrainerRunnersLayout() { return staffLayout("騎手"); }

DayUma LoadDayRunners(const Folders& folders, std::string_view date, const DayProgress& progress) {
    DayUma day;
    day.date = std::string(date);
    day.jockeys = DayJockeysLayout();
    day.trainers = DayTrainersLayout();
    const std::vector<std::string> files = dayRunnerFiles(folders, date);
    if (files.empty()) return day;
    auto report = [&](const std::string& panel) { return !progress || progress(panel); };
    // A stop returns a fresh table holding only the date and empty list layouts. Because it has no
    // rows, built() is false, and the next request builds it again.
    auto stopped = [&] {
        DayUma empty;
        empty.date = day.date;
        empty.jockeys = DayJockeysLayout();
        empty.trainers = DayTrainersLayout();
        return empty;
    };

    const std::string n = std::to_string(files.size());
    day.rows.reserve(files.size());
    // The files are read a batch ahead on a few threads (their order does not matter to the
    // reading); the rows are still made, reported and stoppable file by file, in order.
    constexpr std::size_t kBatch = 64;
    std::vector<std::unique_ptr<JvSei>> batch;
    for (std::size_t j = 0; j < files.size(); ++j) {
        // A new batch is read every 64 files, and j % kBatch indexes into it, so the current batch
        // always holds file j.
        if (j % kBatch == 0) batch = readRunnerBatch(files, j, kBatch);
        if (!report(std::to_string(j + 1) + " / " + n)) return stopped();
        const std::unique_ptr<JvSei>& loaded = batch[j % kBatch];
        if (!loaded) continue;
        const JvSei& sei = *loaded;
        std::vector<std::string> row(kDayUmaColumns);
        auto put = [&](int col, std::string text) { row[static_cast<std::size_t>(col - 1)] = std::move(text); };
        put(kDayBaba, sei.Baba());
        put(kDayRace, NumberText(sei.Race()));
        put(kDayChok, sei.Chok());
        put(kDayWak, sei.Wak());
        put(kDayUma, sei.Uma());
        put(kDayBamei, sei.Bamei());
        put(kDayFutan, sei.Futan());
        put(kDayKisi, sei.Kisi());
        put(kDayMinarai, sei.Minarai());
        put(kDaySexAge, sei.Sex() + sei.Age());
        put(kDayKeiro, sei.Keiro());
        put(kDayTozai, sei.Tozai());
        put(kDayBlinker, sei.Blinker());
        put(kDayKisiCode, sei.KisiCode());
        // Files with result data fill columns 15 to 22. The others leave those columns empty and
        // look for a jockey-change record instead, which never touches the trainer.
        if (sei.DataFile()) {
            put(kDayKyakusitu, sei.Kyakusitu());
            put(kDayDmRank, sei.DataMiningRank());
            put(kDayNinki, sei.Ninki());
            put(kDayChaku, sei.ChakuKakutei());
            put(kDayNyusen, sei.ChakuNyusen());
            put(kDayTime, sei.Time());
            put(kDayTimeDiff, sei.TimeDiff());
            put(kDayWinName, sei.ChakuWinName(1));
        } else if (StorePath jc = RaceFilePath(folders, RaceArea::Odds, "JC", sei.DateBabaRace(), sei.UmaNo())) {
            // A jockey change announced before the race moves the ride to the new jockey.
            vJokey jokey;
            if (jokey.Jv_Open(jc.path) && jokey.File() == kTrue) {
                put(kDayFutan, jokey.Futan());
                put(kDayKisi, jokey.Kisi());
                put(kDayMinarai, jokey.Minarai());
                put(kDayKisiCode, jokey.KisiCode());
            }
        }
        // The raw course code and race texts are joined here as the key of the last sort; the race
        // column itself holds the NumberText form.
        put(kDaySortKey, sei.BabaNo() + sei.Race());
        put(kDayChokCode, sei.ChokCode());
        day.rows.push_back(std::move(row));
    }
    if (day.rows.empty()) return day;

    if (!report("騎手。。。")) return stopped();
    // Sorting by code puts each jockey's rides together before staffList groups them by name.
    // Within one code, rows keep their file order.
    stableSortOn(day.rows, kDayKisiCode);
    day.jockeys = staffList(DayJockeysLayout(), day.rows, kDayKisi, kDayMinarai, kDayKisiCode);
    if (!report("調教師。。。")) return stopped();
    stableSortOn(day.rows, kDayChokCode);
    day.trainers = staffList(DayTrainersLayout(), day.rows, kDayChok, kDayTozai, kDayChokCode);
    if (!report("並び替え。。。")) return stopped();
    // The last stable sort puts the rows in course-and-race order. Runners of one race keep the
    // trainer-code order left by the previous sort.
    stableSortOn(day.rows, kDaySortKey);
    // The final empty text's answer is ignored, because the table is already complete.
    report("");
    return day;
}

StaffView ShowJockey(const Folders& folders, const DayUma& day, std::string_view code, const Clock& clock) {
    // Rows are picked by jockey code, show the trainer beside each ride, and take the header from
    // the jockey name.
    StaffView v{staffRuns(JockeyRidesLayout(), day, code, kDayKisiCode, kDayChok, kDayKisi), {}};
    if (StorePath path = JockeyPath(folders, code)) {
        JvKisi m;
        // Without a master file or a readable record the profile stays empty, but the rides still
        // show.
        if (m.Jv_Open(path.path) && m.File() == kTrue) {
            v.profile = m.KisiRyaku() + "　" + m.KisiKanaMyoji() + " " + m.KisiKanaName() + "　" + m.BirthDate() +
                        "　" + ageText(m, clock) + "才　" + m.Tozai() + "　" + m.Chok() + profileTail(m);
        }
    }
    return v;
}

StaffView ShowTrainer(const Folders& folders, const DayUma& day, std::string_view code, const Clock& clock) {
    // Mirrors ShowJockey: rows are picked by trainer code with the jockey shown beside each
    // runner, and the profile has no trainer field.
    StaffView v{staffRuns(TrainerRunnersLayout(), day, code, kDayChokCode, kDayKisi, kDayChok), {}};
    if (StorePath path = TrainerPath(folders, code)) {
        JvChok m;
        if (m.Jv_Open(path.path) && m.File() == kTrue) {
            v.profile = m.ChokRyaku() + "　" + m.ChokKanaMyoji() + " " + m.ChokKanaName() + "　" + m.BirthDate() +
                        "　" + ageText(m, clock) + "才　" + m.Tozai() + profileTail(m);
        }
    }
    return v;
}

}  // namespace velbrook
