/*
 * Builds the race window's per-horse grids. Six summary tabs are filled from data already gathered
 * for the race's runners, with a prize index and its rank. For one horse, or for a group of run
 * files, the runs are read from the store. Run files are walked in descending name order; each
 * confirmed run fills the shared run columns, looks up its race record for the race conditions,
 * and gets the rest interval to the run listed before it. A progress callback can end the run
 * lists early, keeping the rows already made. Slope training reads the horse's training files up
 * to a fixed count.
 */
#include "core/race/horse_history.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/race/grid_helpers.h"
#include "core/race/race_card.h"
#include "core/race/show_race.h"
#include "core/records/jv_den.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_slop.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {

namespace {

using namespace race_detail;

// "#,##0" of an amount; empty when there is no amount text at all (no master).
std::string amountText(const std::string& text) {
    // Blank text gives an empty cell, but text that is merely unreadable shows 0. "0012345" shows
    // "12,345".
    if (Trim(text).empty()) return {};
    return VbFormat(static_cast<double>(WholeValue(text)), "#,##0");
}

// Files prefix + kettoNo + "*.txt" in the horse's folder, names with "00.txt" left out, descending
// by name. A folder that cannot be listed lists nothing.
std::vector<std::string> horseFiles(const Folders& folders, const std::string& kettoNo, std::string_view prefix) {
    std::vector<std::string> files;
    if (kettoNo == "0000000000") return files;
    StorePath folder = HorseFolder(folders, kettoNo);
    if (!folder) return files;
    const std::string stem = std::string(prefix) + kettoNo;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || !EndsWith(name, ".txt")) {
            continue;
        }
        if (name.find("00.txt") != std::string::npos) continue;
        files.push_back(folder.path + name);
    }
    // FillAllRuns walks files in this order and measures each run's rest against the run listed
    // just before it.
    std::sort(files.begin(), files.end(), std::greater<>());
    return files;
}

// With no callback the walk always continues. Otherwise the callback gets the number done so far
// and the total, and false stops the walk.
bool keepGoing(const FillProgress& progress, int done, int total) { return !progress || progress(done, total); }

// Columns 3, 4, 5 to 10 and 11 to 32 of one run (the all-runs and group lists share them).
void fillRunColumns(const Folders& folders, const JvSei& sei, Grid& g, std::size_t r) {
    // Columns are 0-based and follow AllRunsLayout, which GroupRunsLayout shares. Columns 0 to 2
    // are left to the callers.
    auto put = [&](std::size_t col, std::string text) { g.cell(r, col).text = std::move(text); };
    put(3, sei.Baba());
    put(4, NumberText(sei.Race()));
    put(11, sei.Kisi());
    put(12, sei.Futan());
    const std::string chaku = sei.ChakuKakutei();
    put(13, chaku);
    put(14, sei.Ninki());
    put(15, sei.ChakuNyusen());
    put(16, sei.Time());
    put(17, sei.TimeDiff());
    put(18, sei.HaronTimeL3());
    for (int k = 1; k <= 4; ++k) put(static_cast<std::size_t>(18 + k), sei.Corner(k));
    put(23, sei.Kyakusitu());
    put(24, sei.Ijo());
    put(25, sei.DataMiningRank());
    put(26, sei.DataMiningTime());
    put(27, sei.DataMiningGosaP());
    put(28, sei.DataMiningGosaM());
    put(30, sei.ChakuWinName(1));
    put(31, FixNumber(sei.Honsyokin(), 8));
    put(32, FixNumber(sei.Fukasyokin(), 8));

    // The run's own race record, only when it is the same race: the key comes from a record, so
    // it goes through the store's key checks before naming a file.
    const std::string key = sei.DateBabaRace();
    if (StorePath ra = RaceFilePath(folders, RaceArea::Race, "RA", key)) {
        JvDen den;
        // Success is judged only by File() and the key match, so a missing or different race
        // leaves columns 5 to 10 and 29 empty.
        den.Jv_OLD(ra.path);
        if (den.File() == kTrue && den.DateBabaRace() == key) {
            const std::string babaNo = sei.BabaNo();
            // The inner/outer course text is filled only for course codes "04" and "08".
            if (babaNo == "04" || babaNo == "08") put(5, den.TrackUchiSoto());
            put(6, den.JotaiSiba() + den.JotaiDirt());
            put(7, den.Class());
            put(8, den.Ryakusyo3());
            put(9, den.TrackRyaku() + den.Kyori());
            put(10, NumberText(den.Tosu()));
            put(29, den.Ryakusyo10());
        }
    }
    // The conditions, DM rank and race-name cells are marked from the placing with 3; the placing
    // and both prize cells are marked with 5.
    for (std::size_t c : {7u, 25u, 29u}) MarkRank(g.cell(r, c), chaku, 3);
    for (std::size_t c : {13u, 31u, 32u}) MarkRank(g.cell(r, c), chaku, 5);
}

std::string restText(const std::string& jvDate, const std::string& later) {
    // Dates compare as text, so they must have the same width. An empty later date, or a run not
    // earlier than it, gives no interval.
    if (later.empty() || !(jvDate < later)) return {};
    return IntervalText(jvDate, later);
}

}  // namespace

// ---- layouts ---------------------------------------------------------------------------------

std::array<Grid, 6> HorseRecordLayouts() {
    const std::string share = "　単連複率（出走数）";
    // The six grids are indexed by the kTab constants. In the going, distance and jumps tabs, only
    // the first data column carries the share suffix.
    std::array<Grid, 6> g;
    g[kTabTotal] = GridLayout({{"馬番", 500, Align::Center},
                               {"Total" + share, 3000, Align::Center},
                               {"逃先差追", 2500, Align::Center},
                               {"本賞金", 1000, Align::Right},
                               {"総賞金", 1000, Align::Right},
                               {"賞金指数", 1000, Align::Right},
                               {"順位", 600, Align::Center}});
    std::vector<Column> turf{{"馬番", 500, Align::Center}};
    for (const char* k : {"芝右", "芝左", "ダ右", "ダ左", "芝直", "ダ直", "障害"}) {
        turf.push_back({k + share, 3000, Align::Center});
    }
    g[kTabTurfDirt] = GridLayout(std::move(turf));
    std::vector<Column> going{{"馬番", 500, Align::Center}, {"芝良" + share, 3000, Align::Center}};
    for (const char* k : {"芝稍", "芝重", "芝不", "ダ良", "ダ稍", "ダ重", "ダ不"})
        going.push_back({k, 3000, Align::Center});
    g[kTabGoing] = GridLayout(std::move(going));
    std::vector<Column> distance{{"馬番", 500, Align::Center}, {"芝短" + share, 3000, Align::Center}};
    for (const char* k : {"ダ短　1600未満", "芝中　1600～2200", "ダ中　1600～2200", "芝長　2200超", "ダ長　2200超"}) {
        distance.push_back({k, 3000, Align::Center});
    }
    g[kTabDistance] = GridLayout(std::move(distance));
    std::vector<Column> jumps{{"馬番", 500, Align::Center}, {"障害" + share, 3000, Align::Center}};
    for (const char* k : {"良", "稍", "重", "不"}) jumps.push_back({k, 3000, Align::Center});
    g[kTabJumps] = GridLayout(std::move(jumps));
    std::vector<Column> last5{{"枠", 400, Align::Center}, {"馬", 400, Align::Center}, {"馬名", 2500, Align::Left}};
    for (const char* k : {"前走", "前々走", "３走前", "４走前", "５走前"}) last5.push_back({k, 3300, Align::Left});
    // The last-five tab uses 10 pt; every other tab uses the default 10.5.
    g[kTabLast5] = GridLayout(std::move(last5), 10);
    return g;
}

Grid AllRunsLayout() {
    // fillRunColumns and its callers index cells by number in this order: 0 No, 1 date, 2
    // interval, 3 course, 4 race, and so on up to 32 added prize. Inserting or moving a column
    // shifts every cell they write.
    return GridLayout({{"No", 400, Align::Center},
                       {"出走日", 1200, Align::Center},
                       {"間隔", 800, Align::Center},
                       {"馬場", 800, Align::Center},
                       {"発走", 500, Align::Center},
                       {"外回", 500, Align::Center},
                       {"状態", 600, Align::Center},
                       {"条件", 800, Align::Center},
                       {"特別", 1200, Align::Center},
                       {"距離", 800, Align::Center},
                       {"頭数", 500, Align::Center},
                       {"騎手", 1200, Align::Center},
                       {"負担", 700, Align::Center},
                       {"着順", 500, Align::Center},
                       {"人気", 500, Align::Center},
                       {"入線", 500, Align::Center},
                       {"タイム", 800, Align::Center},
                       {"着差", 800, Align::Center},
                       {"上り", 800, Align::Center},
                       {"１角", 500, Align::Center},
                       {"２角", 500, Align::Center},
                       {"３角", 500, Align::Center},
                       {"４角", 500, Align::Center},
                       {"脚質", 500, Align::Center},
                       {"異常", 900, Align::Center},
                       {"ＤＭ", 500, Align::Center},
                       {"ﾏｲﾆﾝｸﾞ", 1000, Align::Center},
                       {"誤差+", 800, Align::Center},
                       {"誤差-", 800, Align::Center},
                       {"本題", 2500, Align::Left},
                       {"１着馬（２着馬）", 2500, Align::Left},
                       {"本賞金", 1000, Align::Right},
                       {"付加賞金", 1000, Align::Right}});
}

Grid SlopeTrainingLayout() {
    return GridLayout({{"No", 400, Align::Center},
                       {"トレセン", 800, Align::Center},
                       {"調教時刻", 2000, Align::Center},
                       {"４－３－２ハロン", 3000, Align::Center},
                       {"Lap 800m-600m-400m-200m-0m", 3000, Align::Center}});
}

Grid GroupRunsLayout() {
    Grid g = AllRunsLayout();
    // The group list shows the horse name where the run number was, and it narrows the date
    // column.
    g.columns()[0] = {"馬名", 2000, Align::Left};
    g.columns()[1].widthTwips = 1000;
    return g;
}

// ---- summaries -------------------------------------------------------------------------------

PrizeIndex ComputePrizeIndex(const RaceWindowData& data) {
    // Both vectors are indexed by horse number, so they hold RaceTosu + 1 slots with slot 0
    // unused. A negative RaceTosu gives just that one slot.
    const std::size_t n = static_cast<std::size_t>(std::max<int>(data.RaceTosu, 0)) + 1;
    PrizeIndex p{std::vector<double>(n, -1.0), std::vector<int>(n, 0)};
    for (std::size_t i = 1; i < n; ++i) {
        const SyussoUma* u = data.uma(static_cast<int>(i));
        if (!u) continue;
        const long long honsyo = WholeValue(u->HonsyoRuikei);
        // The index is the cumulative main prize over SogoCount: 9,000 over 3 gives 3000. A zero
        // prize or zero count leaves -1, which means no index.
        if (honsyo != 0 && u->SogoCount != 0) p.index[i] = static_cast<double>(honsyo) / u->SogoCount;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (p.index[i] < 0) continue;
        int rank = 1;
        for (std::size_t j = 1; j < n; ++j) {
            // Competition rank among horses with an index: indexes 3000, 3000, 1000 rank 1, 1, 3.
            // Horses without an index keep rank 0.
            if (j != i && p.index[j] >= 0 && p.index[j] > p.index[i]) ++rank;
        }
        p.rank[i] = rank;
    }
    return p;
}

void FillHorseGrids(RaceWindowData& data) {
    std::array<Grid, 6> g = HorseRecordLayouts();
    const PrizeIndex prize = ComputePrizeIndex(data);
    for (int n = 1; n <= data.RaceTosu; ++n) {
        // Every tab gets a row for every horse number, even a missing or absent horse, so row n -
        // 1 is horse n in all six tabs.
        for (Grid& grid : g) grid.addRow();
        const SyussoUma* u = data.uma(n);
        if (!u || !u->present) continue;
        const std::size_t r = static_cast<std::size_t>(n - 1);
        const auto i = static_cast<std::size_t>(n);
        for (int t = kTabTotal; t <= kTabJumps; ++t)
            BracketCell(g[static_cast<std::size_t>(t)].cell(r, 0), std::to_string(n), *u);

        Grid& total = g[kTabTotal];
        total.cell(r, 1).text = u->SogoText;
        total.cell(r, 2).text = u->KyakusituText;
        total.cell(r, 3).text = amountText(u->SyutokuRuikei);
        total.cell(r, 4).text = amountText(u->HonsyoRuikei);
        // rank is above 0 only when the horse has an index, so horses without one get empty index
        // and rank cells.
        if (prize.rank[i] > 0) {
            total.cell(r, 5).text = VbFormat(prize.index[i], "#,##0");
            total.cell(r, 6).text = std::to_string(prize.rank[i]);
        }

        // Turf right, turf left, dirt right, dirt left, turf straight, dirt straight; the jumps
        // column stays empty (jumps have their own tab).
        const int turf[6] = {2, 3, 5, 6, 1, 4};
        // Grid column c takes BabaText[turf[c - 1]]: column 1 (turf right) reads BabaText[2], and
        // column 5 (turf straight) reads BabaText[1]. Column 7 (jumps) is never written.
        for (std::size_t c = 1; c <= 6; ++c)
            g[kTabTurfDirt].cell(r, c).text = u->BabaText[static_cast<std::size_t>(turf[c - 1])];
        for (std::size_t c = 1; c <= 8; ++c) g[kTabGoing].cell(r, c).text = u->JotaiText[c];
        const int distance[6] = {1, 4, 2, 5, 3, 6};
        // KyoriText indexes 1 to 3 and 4 to 6 are interleaved so the columns alternate turf and
        // dirt by distance band. For example, column 2 (dirt short) reads index 4.
        for (std::size_t c = 1; c <= 6; ++c) {
            g[kTabDistance].cell(r, c).text = u->KyoriText[static_cast<std::size_t>(distance[c - 1])];
        }
        g[kTabJumps].cell(r, 1).text = u->BabaText[7];
        // The jumps tab takes BabaText[7] and going texts 9 to 12, after the eight flat going
        // texts used above.
        for (std::size_t c = 2; c <= 5; ++c) g[kTabJumps].cell(r, c).text = u->JotaiText[c + 7];

        Grid& last5 = g[kTabLast5];
        BracketCell(last5.cell(r, 0), u->Wak > 0 ? std::to_string(u->Wak) : std::string(), *u);
        // The bracket and horse-number cells keep 10.5 pt inside the last-five tab's 10 pt grid.
        last5.cell(r, 0).fontSize = 10.5;
        last5.cell(r, 1).text = std::to_string(n);
        last5.cell(r, 1).fontSize = 10.5;
        last5.cell(r, 2).text = u->Bamei;
        for (std::size_t j = 1; j <= 5; ++j) {
            const ZensoRec& z = u->Zenso[j];
            if (z.Baba.empty()) continue;
            Cell& c = last5.cell(r, j + 2);
            c.text = z.TextB;
            MarkRank(c, z.Chaku, 3);
        }
    }
    g[kTabLast5].setRowHeightTwips(480);
    data.horseRecords = std::move(g);
}

// ---- one horse -------------------------------------------------------------------------------

Grid FillAllRuns(const Folders& folders, const std::string& kettoNo, std::string_view laterDate,
                 const FillProgress& progress) {
    Grid g = AllRunsLayout();
    const std::vector<std::string> files = horseFiles(folders, kettoNo, "SE");
    // later starts at laterDate and then steps back to each listed run. The newest run's interval
    // is therefore to laterDate, and every other run's interval is to the run listed before it.
    std::string later(laterDate);
    const int total = static_cast<int>(files.size());
    int k = 0;
    for (int j = 0; j < total; ++j) {
        // Progress is asked before each file, with the number of files handled so far. A stop
        // keeps the rows already made.
        if (!keepGoing(progress, j, total)) break;
        JvSei sei;
        sei.Jv_OLD(files[static_cast<std::size_t>(j)]);
        // Files that do not decode, are not confirmed results, or belong to another horse are
        // skipped without using a number, so No stays consecutive.
        if (sei.File() != kTrue || !sei.DataKubunKakutei() || sei.KettoNo() != kettoNo) continue;
        const std::size_t r = g.addRow();
        g.cell(r, 0).text = std::to_string(++k);
        const std::string jvDate = sei.JvDate();
        g.cell(r, 1).text = jvDate;
        g.cell(r, 2).text = restText(jvDate, later);
        fillRunColumns(folders, sei, g, r);
        later = jvDate;
    }
    return g;
}

Grid FillSlopeTraining(const Folders& folders, const std::string& kettoNo) {
    Grid g = SlopeTrainingLayout();
    int k = 0;
    for (const std::string& file : horseFiles(folders, kettoNo, "HC")) {
        // The limit counts rows made, so unreadable training files do not use it up.
        if (k >= kSlopeTrainingRows) break;
        JvSlop slop;
        if (!slop.Jv_Open_Loop(file) || slop.File() != kTrue) continue;
        const std::size_t r = g.addRow();
        g.cell(r, 0).text = std::to_string(++k);
        g.cell(r, 1).text = slop.Tresen();
        g.cell(r, 1).fontSize = 9;
        g.cell(r, 2).text = slop.ChokyoDateTime();
        g.cell(r, 3).text = slop.HaronTime();
        g.cell(r, 4).text = slop.LapTime();
    }
    return g;
}

Grid FillGroupRuns(const Folders& folders, const std::vector<std::string>& files, std::string_view cutoffDate,
                   const FillProgress& progress) {
    Grid g = GroupRunsLayout();
    // Descending names group the runs horse by horse, newest first.
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const std::string cutoff(cutoffDate);
    std::string horse;
    std::string later;
    const int total = static_cast<int>(sorted.size());
    for (int j = 0; j < total; ++j) {
        if (!keepGoing(progress, j, total)) break;
        JvSei sei;
        sei.Jv_OLD(sorted[static_cast<std::size_t>(j)]);
        if (sei.File() != kTrue || !sei.DataKubunKakutei()) continue;
        const std::string jvDate = sei.JvDate();
        // Dates compare as text, and runs on or after the cutoff are left out.
        if (!(jvDate < cutoff)) continue;
        // A new horse restarts the interval from the cutoff. This relies on the descending sort
        // keeping each horse's files together.
        if (sei.KettoNo() != horse) {
            horse = sei.KettoNo();
            later = cutoff;
        }
        const std::size_t r = g.addRow();
        g.cell(r, 0).text = sei.Bamei();
        g.cell(r, 0).fontSize = 9;
        // Column 1 holds xDate here, not the JV date used for the intervals, and the re-sort below
        // orders by this text.
        g.cell(r, 1).text = sei.xDate();
        g.cell(r, 2).text = restText(jvDate, later);
        fillRunColumns(folders, sei, g, r);
        later = jvDate;
    }

    std::vector<std::vector<Cell>> rows;
    rows.reserve(g.rowCount());
    for (std::size_t r = 0; r < g.rowCount(); ++r) rows.push_back(g.row(r));
    // The final order is date descending, then course, race and placing ascending by
    // CompareGeneric. The sort is stable, so rows equal on all four keys keep their horse-by-horse
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        if (const int d = CompareGeneric(a[1].text, b[1].text)) return d > 0;  // date descending
        for (std::size_t c : {3u, 4u, 13u}) {
            if (const int d = CompareGeneric(a[c].text, b[c].text)) return d < 0;
        }
        return false;
    });
    Grid out = GroupRunsLayout();
    for (auto& row : rows) {
        const std::size_t r = out.addRow();
        for (std::size_t c = 0; c < row.size(); ++c) out.cell(r, c) = std::move(row[c]);
    }
    return out;
}

}  // namespace velbrook
