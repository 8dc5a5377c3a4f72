/*
 * Builds the screens for special-race registrations from TK records. LoadTokuDay lists a race
 * day's TK files once and decodes each at most once through a cache. It fills the race list, the
 * print title and one registered row per nominee, and ShowTokuTrainer then filters those rows by
 * trainer code. ShowTokuRace loads one TK record, fills a SyussoUma per nominee with past runs and
 * master data, and lays the results into the nominee grids indexed by the kToku tab constants. The
 * remaining functions build empty grid layouts, sort a grid on a column and toggle a cell's mark
 * colour.
 */
#include "core/registrations/toku.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "core/meetings/store_days.h"
#include "core/race/race_card.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_uma.h"
#include "core/store/folder_walk.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

constexpr Align L = Align::Left, C = Align::Center, R = Align::Right;

// Every grid made here shares one font; only the size varies, and it is 10.5 unless given.
Grid layout(std::vector<Column> columns, double fontSize = 10.5) {
    Grid g(std::move(columns));
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(fontSize);
    return g;
}

long long wholeValue(std::string_view text) {
    const double v = LeadingNumber(text);
    // Non-finite or huge values give 0, so the cast to long long stays in range. Fractions are cut
    // toward zero, so 12.7 gives 12.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(v);
}

std::string amountText(const std::string& text) {
    // A blank amount stays blank instead of showing 0; otherwise 1234567 is shown as 1,234,567.
    if (Trim(text).empty()) return {};
    return VbFormat(static_cast<double>(wholeValue(text)), "#,##0");
}

std::string twoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// The nominee count of a TK record, within the record's table.
int nomineeCount(const JvTok& tok) {
    // The count is clamped to 0 through kEntries, so the per-nominee accessors are only asked for
    // slots the record has.
    return static_cast<int>(std::clamp<long long>(wholeValue(tok.Tosu()), 0, JvTok::kEntries));
}

std::string raceTitle(const JvTok& tok) {
    // The race number passes through wholeValue, so "09" appears as 9R.
    return tok.Baba() + " " + std::to_string(wholeValue(tok.Race())) + "R " + tok.Hondai() + " " + tok.Class();
}

// The past runs of a nominee: final results strictly before the special race, newest first, at
// most five (a run without a placing takes its slot like any other).
void collectRuns(const Folders& folders, const JvTok& tok, const std::vector<std::string>& files, SyussoUma& u) {
    const std::string raceDate = tok.xDate();
    std::string later = tok.JvDate();
    int slot = 0;
    // later starts at the special race's date and then takes each kept run's date. As a result,
    // ZensoRecOf sees, beside each run, the date of the next newer run.
    for (const std::string& file : files) {
        if (slot >= 5) break;
        JvSei sei;
        sei.Jv_OLD(file);
        // A file is skipped unless it loads, its date is strictly before the race's date (compared
        // as text) and its data is final.
        if (sei.File() != kTrue || !(sei.xDate() < raceDate) || !sei.DataKubunKakutei()) continue;
        ++slot;
        // Slots are filled from 1; index 0 of Zenso is left as it was.
        ZensoRec& z = u.Zenso[static_cast<std::size_t>(slot)];
        z = ZensoRecOf(folders, sei, later);
        // This window names the abnormality in full.
        z.IjoRyaku = sei.Ijo();
        later = sei.JvDate();
    }
    u.ZensoCount = static_cast<std::int16_t>(slot);
}

void fillNominee(const Folders& folders, const JvTok& tok, int n, int year, SyussoUma& u,
                 std::vector<std::string>& zensoFiles) {
    u.present = true;
    u.UmaNo = tok.UmaNo(n);
    u.KettoNo = tok.UmaKetto(n);
    u.Bamei = Trim(tok.UmaBamei(n));
    u.KettoBamei[0] = tok.UmaBamei(n);
    u.Sex = tok.UmaSex(n);
    u.Futan = tok.UmaFutan(n);
    u.Chok = tok.UmaChok(n);
    u.ChokCode = tok.UmaChokCode(n);
    if (u.KettoNo != "0000000000") {
        std::vector<std::string> files;
        try {
            files = PastRunFiles(folders, u.KettoNo);
        } catch (const std::exception&) {
            // A folder that cannot be listed: no past runs.
        }
        // The listed files are also appended to zensoFiles, which gathers them for every nominee
        // of the race.
        zensoFiles.insert(zensoFiles.end(), files.begin(), files.end());
        collectRuns(folders, tok, files, u);
    }
    // The flag passed is whether the race's track abbreviation is 障.
    FillMasterTexts(folders, tok.TrackRyaku() == "障", u);
    if (StorePath master = HorseMasterPath(folders, u.KettoNo)) {
        JvUma uma;
        // Age is set only when the opened master is for the same horse. The difference is clamped
        // to ±999 so it fits the int16 field.
        if (uma.Jv_Open(master.path) && uma.KettoNo() == u.KettoNo) {
            const long long age = year - wholeValue(uma.BirthDateYear());
            u.Age = static_cast<std::int16_t>(std::clamp<long long>(age, -999, 999));
        }
    }
    u.KettoText = KettoTextOf(u);
    // Three lines: the trainer, then the weight with sex and age, then the last run's interval in
    // full-width characters.
    u.KisiText =
        u.Chok + "\n" + u.Futan + " (" + u.Sex + std::to_string(u.Age) + ")" + "\n" + ToWide(u.Zenso[1].Interval);
    for (int j = 1; j <= 5; ++j) {
        ZensoRec& z = u.Zenso[static_cast<std::size_t>(j)];
        if (z.Baba.empty()) continue;
        // Each run's text takes the interval from the next older slot, so slot 5 reads slot 6.
        z.TextA = ZensoTextA(z, u.Zenso[static_cast<std::size_t>(j + 1)].Interval);
    }
}

// Prize index of nominee n (negative: none) and the ranks among the nominees with one.
void prizeRanks(const TokuRace& race, std::vector<double>& index, std::vector<int>& rank) {
    // Slot 0 is unused, so the sizes are the nominee count plus 1. -1 marks a nominee with no
    // total prize or no starts.
    const std::size_t count = static_cast<std::size_t>(race.TokuTosu) + 1;
    index.assign(count, -1);
    rank.assign(count, 0);
    for (std::size_t n = 1; n < count; ++n) {
        const SyussoUma& u = race.TokuUma[n];
        const long long prize = wholeValue(u.HonsyoRuikei);
        if (prize != 0 && u.SogoCount != 0) index[n] = static_cast<double>(prize) / u.SogoCount;
    }
    for (std::size_t n = 1; n < count; ++n) {
        if (index[n] < 0) continue;
        // A rank is 1 plus the number of indexed nominees strictly above, so ties share a rank:
        // indices 500, 300, 300, 100 rank 1, 2, 2, 4. Nominees without an index keep rank 0.
        int r = 1;
        for (std::size_t m = 1; m < count; ++m) r += m != n && index[m] >= 0 && index[m] > index[n];
        rank[n] = r;
    }
}

void fillGrids(TokuRace& race) {
    auto& g = race.nominees;
    const int tosu = race.TokuTosu;
    for (int n = 1; n <= tosu; ++n) {
        // The special grid's new row index is reused for every tab from kTokuTotal to kTokuFoal,
        // so all these grids must hold the same number of rows. Nominee n ends up in row n - 1.
        const std::size_t r = g[kTokuSpecial].addRow();
        for (int t = kTokuTotal; t <= kTokuFoal; ++t) {
            Grid& grid = g[static_cast<std::size_t>(t)];
            grid.addRow();
            grid.cell(r, 0).back = kWhite;
            grid.cell(r, 1).fontSize = 9;
        }
    }
    std::vector<double> index;
    std::vector<int> rank;
    prizeRanks(race, index, rank);
    for (int n = 1; n <= tosu; ++n) {
        const SyussoUma& u = race.TokuUma[static_cast<std::size_t>(n)];
        const std::size_t r = static_cast<std::size_t>(n - 1);
        const std::string no = std::to_string(n);

        Grid& special = g[kTokuSpecial];
        special.cell(r, 0).text = no;
        special.cell(r, 1).text = u.Bamei;
        special.cell(r, 2).text = u.Futan;
        special.cell(r, 3).text = u.Chok;
        special.cell(r, 1).fontSize = 9;
        special.cell(r, 3).fontSize = 9;

        Grid& total = g[kTokuTotal];
        const std::size_t i = static_cast<std::size_t>(n);
        // A rank of 0, meaning no index, leaves the rank cell empty.
        const std::string rankText = rank[i] > 0 ? std::to_string(rank[i]) : std::string();
        const std::string texts[10] = {no,
                                       u.Bamei,
                                       u.SogoText,
                                       u.KyakusituText,
                                       amountText(u.SyutokuRuikei),
                                       amountText(u.HonsyoRuikei),
                                       index[i] >= 0 ? VbFormat(index[i], "#,##0") : std::string(),
                                       rankText,
                                       u.Futan,
                                       u.Chok};
        for (std::size_t c = 0; c < 10; ++c) total.cell(r, c).text = texts[c];
        total.cell(r, 9).fontSize = 9;
        // Columns 5 to 7 are marked from the same rank text, passing 5 to MarkRank.
        for (std::size_t c = 5; c <= 7; ++c) MarkRank(total.cell(r, c), rankText, 5);

        // Fills one tab's row as number, name, and then the given cells in column order.
        auto row = [&](int tab, std::initializer_list<std::string> cells) {
            Grid& grid = g[static_cast<std::size_t>(tab)];
            std::size_t c = 0;
            grid.cell(r, c++).text = no;
            grid.cell(r, c++).text = u.Bamei;
            for (const std::string& text : cells) grid.cell(r, c++).text = text;
        };
        const auto& b = u.BabaText;
        const auto& j = u.JotaiText;
        const auto& k = u.KyoriText;
        // The index order follows each tab's headers. Under 芝右, 芝左, ダ右, ダ左, 芝直, ダ直 go b[2], b[3],
        // b[5], b[6], b[1], b[4], and the distance tab takes k[1], k[4], k[2], k[5], k[3], k[6].
        row(kTokuTurfDirt, {b[2], b[3], b[5], b[6], b[1], b[4]});
        row(kTokuGoing, {j[1], j[2], j[3], j[4], j[5], j[6], j[7], j[8]});
        row(kTokuDistance, {k[1], k[4], k[2], k[5], k[3], k[6]});
        row(kTokuJumps, {b[7], j[9], j[10], j[11], j[12]});

        Grid& foal = g[kTokuFoal];
        // Both of the first two columns show the nominee number.
        for (std::size_t c : {0u, 1u}) {
            foal.cell(r, c).text = no;
            foal.cell(r, c).fontSize = 10.5;
            foal.cell(r, c).back = kWhite;
        }
        foal.cell(r, 2).text = u.KettoText;
        foal.cell(r, 3).text = u.KisiText;
        // Runs 1 to 5 go to columns 4 to 8; an empty slot, one with no Baba, leaves its cell
        // untouched.
        for (std::size_t z = 1; z <= 5; ++z) {
            const ZensoRec& run = u.Zenso[z];
            if (run.Baba.empty()) continue;
            Cell& cell = foal.cell(r, 3 + z);
            cell.text = run.TextA;
            MarkRank(cell, run.Chaku, 3);
        }
    }
}

bool isStrongMark(Rgb c) {
    // ToggleTokuMark leaves any background in this list alone.
    static constexpr Rgb kKept[] = {0x00FFFF, 0xFFFF00, 0xFF0000, 0x00FF00, 0x80FFFF, 0xC0FFC0, 0xE0E0E0};
    return std::find(std::begin(kKept), std::end(kKept), c) != std::end(kKept);
}

}  // namespace

const std::array<const char*, kTokuTabs>& TokuTabCaptions() {
    static const std::array<const char*, kTokuTabs> kCaptions{
        "特別", "TOTAL", "芝ダ", "状態", "距離", "障害", "仔馬", "血統", "四季報", "坂路調教", "調教師", "登録馬"};
    return kCaptions;
}

std::array<Grid, kTokuNomineeGrids> TokuNomineeLayouts() {
    const std::string share = "　単連複率（出走数）";
    std::array<Grid, kTokuNomineeGrids> g;
    // Grids are placed by the kToku tab constants, so each one lands where fillGrids and the
    // captions expect it.
    g[kTokuSpecial] = layout({{"馬", 500, C}, {"馬名", 2000, L}, {"斤量", 800, C}, {"調教師", 1200, C}});
    g[kTokuTotal] = layout({{"馬番", 500, C},
                            {"馬名", 2000, L},
                            {"Total" + share, 3000, C},
                            {"逃先差追", 2500, C},
                            {"本賞金", 1000, R},
                            {"総賞金", 1000, R},
                            {"賞金指数", 1000, R},
                            {"順位", 600, C},
                            {"斤量", 700, C},
                            {"調教師", 1200, C}});
    auto records = [&](std::initializer_list<const char*> names, const std::string& suffix) {
        std::vector<Column> columns{{"馬番", 500, C}, {"馬名", 2000, L}};
        for (const char* name : names) columns.push_back({name + suffix, 3000, C});
        return layout(std::move(columns));
    };
    g[kTokuTurfDirt] = records({"芝右", "芝左", "ダ右", "ダ左", "芝直", "ダ直"}, share);
    g[kTokuGoing] = records({"芝良", "芝稍", "芝重", "芝不", "ダ良", "ダ稍", "ダ重", "ダ不"}, "");
    g[kTokuDistance] = records({"芝短", "ダ短", "芝中", "ダ中", "芝長", "ダ長"}, "");
    g[kTokuJumps] = records({"障害", "良", "稍", "重", "不"}, "");
    std::vector<Column> foal{{"枠", 400, C},
                             {"馬", 400, C},
                             {"　　父\r\n　　馬　名\r\n　　母\r\n　　母の父", 3000, L},
                             {"調教師\r\n斤量 性年\r\nローテ", 1200, C},
                             {"前走", 3500, L},
                             {"前々走", 3500, L},
                             {"３走前", 3500, L},
                             {"４走前\n\n1:馬場月日 特別条件 頭数人気着順\n2:距離 状態 時計 騎手 斤量", 3500, L},
                             {"５走前\n\n3:馬体重 上り ｺｰﾅｰ位置 脚質 ＤＭ\n4:着差 1(2)着馬 異常 間隔", 3500, L}};
    g[kTokuFoal] = layout(std::move(foal), 10);
    // Foal rows are tall so the multi-line pedigree, trainer and run cells fit.
    g[kTokuFoal].setRowHeightTwips(850);
    return g;
}

Grid TokuTrainerLayout() {
    return layout({{"馬場", 800, C},
                   {"Ｒ", 400, C},
                   {"馬", 500, C},
                   {"馬名", 2000, L},
                   {"斤量", 700, C},
                   {"性", 500, C},
                   {"所属", 500, C},
                   {"交流", 600, C},
                   {"記号", 800, C},
                   {"本題", 2000, L}});
}

Grid TokuRegisteredLayout() {
    return layout({{"No", 600, C},
                   {"馬場", 800, C},
                   {"Ｒ", 400, C},
                   {"馬", 500, C},
                   {"馬名", 2000, L},
                   {"斤量", 700, C},
                   {"性", 500, C},
                   {"調教師", 1200, C},
                   {"所属", 500, C},
                   {"交流", 600, C},
                   {"記号", 900, L},
                   {"本題", 1800, L},
                   {"距離", 800, C}});
}

Grid TokuDayListLayout() { return DayListGrid({}); }

Grid TokuRaceListLayout() {
    Grid g({{"馬場", 600, L},
            {"Ｒ", 500, C},
            {"条件", 800, C},
            {"特別", 1400, L},
            {"頭数", 600, C},
            {"距離", 800, C},
            {"発走", 800, C},
            {"開催日", 1400, C},
            {"ファイル", 1500, C}});
    // This list alone uses a different font from the one layout sets.
    g.setFontName("ＭＳ Ｐゴシック");
    return g;
}

std::optional<std::vector<std::string>> ListTokuDays(const Folders& folders, const std::string& yearText) {
    return ListStoreDays(folders.race, yearText, kTokuFirstYear, DayListing{"TK", false});
}

Grid TokuDayGrid(const std::vector<std::string>& days) { return DayListGrid(days); }

TokuDay LoadTokuDay(const Folders& folders, const std::string& date, const FillProgress& progress) {
    TokuDay day;
    day.date = date;
    day.races = TokuRaceListLayout();
    day.registered = TokuRegisteredLayout();
    const StorePath folder = RaceDayFolder(folders, RaceArea::Race, date);
    // Without the day's folder, the day keeps its empty grids.
    if (!folder) return day;
    // The folder is listed once and each file read once: the race list, the print title and the
    // nominees all come from the same records. Only the registrations' files are kept: a race
    // day's folder holds hundreds of other files.
    std::vector<std::string> names;
    WalkFolder(folder.path, [&](std::string_view name, bool isFolder) {
        // Only names starting with TK are kept, and they are then sorted, so every later step
        // reads files in name order.
        if (!isFolder && name.starts_with("TK")) names.emplace_back(name);
        return true;
    });
    std::sort(names.begin(), names.end());
    std::map<std::string, std::unique_ptr<JvTok>> decoded;
    auto load = [&](const std::string& name) -> const JvTok* {
        // try_emplace makes each name decode at most once. A file that fails to open leaves a null
        // entry, and later lookups return null without trying again.
        auto [it, fresh] = decoded.try_emplace(name);
        if (fresh) {
            auto tok = std::make_unique<JvTok>();
            if (tok->Jv_Open_Loop(folder.path + name)) it->second = std::move(tok);
        }
        return it->second.get();
    };
    day.raceRows = JvTok::ListViewOf(names, "TK" + date, load);
    for (const TokListRow& r : day.raceRows) {
        day.races.addRow({r.Baba, r.Race, r.Class, r.Ryakusyo6, r.Tosu, r.TrackKyori, "", r.JvDate, r.DateBabaRace});
    }
    if (!day.raceRows.empty()) {
        // The listing reads the files in name order: the last one read is the largest key.
        const auto last = std::max_element(day.raceRows.begin(), day.raceRows.end(), [](const auto& a, const auto& b) {
            return a.DateBabaRace < b.DateBabaRace;
        });
        // The title race is the one with the largest DateBabaRace. When its file sits in this
        // folder the cached record is reused; otherwise the file is opened on its own.
        if (StorePath path = RaceFilePath(folders, RaceArea::Race, "TK", last->DateBabaRace)) {
            const std::string name = std::filesystem::path(path.path).filename().string();
            if (path.path == folder.path + name) {
                if (const JvTok* tok = load(name)) day.printTitle = raceTitle(*tok);
            } else if (JvTok tok; tok.Jv_Open(path.path)) {
                day.printTitle = raceTitle(tok);
            }
        }
    }
    // DayFiles(folder, "TK", date) over the same listing
    std::vector<std::string> files;
    const std::string head = "TK" + date;
    for (const std::string& name : names) {
        // Kept names start with TK plus the date and end in .txt; the size check guards the suffix
        // comparison.
        if (name.compare(0, head.size(), head) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0)
            continue;
        if (name.find("00.txt") != std::string::npos) continue;
        files.push_back(name);
    }
    const int total = static_cast<int>(files.size());
    for (int j = 0; j < total; ++j) {
        // The callback receives 1-based progress and can stop the loop by returning false; rows
        // gathered so far remain.
        if (progress && !progress(j + 1, total)) break;
        const JvTok* found = load(files[static_cast<std::size_t>(j)]);
        // A file that failed to decode or holds no valid record adds no rows.
        if (!found || found->File() != kTrue) continue;
        const JvTok& tok = *found;
        const int count = nomineeCount(tok);
        // the race's own columns, decoded once for all its nominees
        const std::string baba = tok.Baba(), race = std::to_string(wholeValue(tok.Race())),
                          name = ToWide(tok.Ryakusyo6()), trackKyori = tok.TrackRyaku() + tok.Kyori();
        day.rows.reserve(day.rows.size() + static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 1; i <= count; ++i) {
            day.rows.push_back({baba, race, name, tok.UmaChok(i), tok.UmaChokCode(i), tok.UmaNo(i),
                                Trim(tok.UmaBamei(i)), tok.UmaFutan(i), tok.UmaSex(i), tok.UmaTozai(i), tok.UmaKigo(i),
                                tok.UmaKoryu(i), trackKyori});
        }
    }
    Grid& g = day.registered;
    for (std::size_t k = 0; k < day.rows.size(); ++k) {
        const TokuDayRow& d = day.rows[k];
        // Rows are numbered from 1 in load order, across all the races of the day.
        const std::size_t r = g.addRow({std::to_string(k + 1), d.Baba, d.Race, d.UmaNo, d.Bamei, d.Futan, d.Sex, d.Chok,
                                        d.Tozai, d.Koryu, d.Kigo, d.RaceName, d.TrackKyori});
        for (std::size_t c : {4u, 6u, 7u, 8u, 9u, 10u, 11u}) g.cell(r, c).fontSize = 9;
    }
    return day;
}

TokuRace EmptyTokuRace() {
    TokuRace race;
    // Each picker list starts with its own heading item, placed before any nominee.
    race.combos = {std::vector<std::string>{"血統"}, std::vector<std::string>{"四季報および坂路調教"},
                   std::vector<std::string>{"調教師"}};
    return race;
}

TokuRace ShowTokuRace(const Folders& folders, const std::string& key, int year) {
    TokuRace race = EmptyTokuRace();
    race.key = key;
    const StorePath path = RaceFilePath(folders, RaceArea::Race, "TK", key);
    if (!path) return race;
    JvTok tok;
    tok.Jv_Open(path.path);
    // Without a valid record, the race keeps its heading-only combos and no nominees.
    if (tok.File() != kTrue) return race;
    race.raceDate = tok.JvDate();
    race.TokuTosu = static_cast<std::int16_t>(nomineeCount(tok));
    // Slot 0 is a placeholder, so nominee n lives at index n.
    race.TokuUma.assign(static_cast<std::size_t>(race.TokuTosu) + 1, SyussoUma{});
    for (int n = 1; n <= race.TokuTosu; ++n) {
        fillNominee(folders, tok, n, year, race.TokuUma[static_cast<std::size_t>(n)], race.TokuZensoFiles);
    }
    fillGrids(race);
    race.caption = raceTitle(tok);
    race.printTitle = race.caption;
    race.panel1 = tok.JvDate() + "　" + tok.Baba() + " " + std::to_string(wholeValue(tok.Race())) + "R　" +
                  tok.Class() + "　" + tok.Kyori() + "　" + tok.Hondai();
    for (int n = 1; n <= race.TokuTosu; ++n) {
        const SyussoUma& u = race.TokuUma[static_cast<std::size_t>(n)];
        // Numbers are padded to two digits, so nominee 7 appears as "07 " before the name.
        race.combos[0].push_back(twoDigits(n) + " " + u.Bamei);
        race.combos[1].push_back(twoDigits(n) + " " + u.Bamei);
        race.combos[2].push_back(twoDigits(n) + " " + u.Chok);
    }
    return race;
}

std::array<std::string, 15> TokuRace::PedigreeLabels(int n) const {
    std::array<std::string, 15> labels;
    const SyussoUma* u = uma(n);
    // An unknown nominee gives 15 empty labels; otherwise each name gains a full-width space.
    if (!u) return labels;
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = u->KettoBamei[k] + "　";
    return labels;
}

const SyussoUma* TokuRace::uma(int n) const {
    // Checking the vector size as well keeps a TokuTosu larger than the filled slots from indexing
    // past them.
    if (n < 1 || n > TokuTosu || static_cast<std::size_t>(n) >= TokuUma.size()) return nullptr;
    return &TokuUma[static_cast<std::size_t>(n)];
}

std::optional<Grid> ShowTokuTrainer(const std::vector<TokuDayRow>& day, const std::string& code) {
    // A day with no loaded rows gives nullopt, while a code with no matching rows gives an empty
    // grid with an empty header.
    if (day.empty()) return std::nullopt;
    Grid g = TokuTrainerLayout();
    std::string trainer;
    for (const TokuDayRow& d : day) {
        if (d.ChokCode != code) continue;
        // The trainer name comes from the first matching row and becomes column 3's header.
        if (g.rowCount() == 0) trainer = d.Chok;
        const std::size_t r =
            g.addRow({d.Baba, d.Race, d.UmaNo, d.Bamei, d.Futan, d.Sex, d.Tozai, d.Koryu, d.Kigo, d.RaceName});
        for (std::size_t c : {3u, 5u, 6u, 7u, 8u, 9u}) g.cell(r, c).fontSize = 9;
    }
    g.columns()[3].header = trainer;
    return g;
}

bool SortTokuNominees(Grid& grid, int tab, std::size_t column) {
    if (grid.rowCount() == 0 || column >= grid.columnCount()) return false;
    // Only the special tab's columns 2 and 3 sort descending; every other column sorts ascending.
    const bool descending = tab == kTokuSpecial && (column == 2 || column == 3);
    grid.sortGeneric(column, !descending);
    return true;
}

bool SortTokuLower(Grid& grid, std::size_t column, std::vector<bool>& flags) {
    if (grid.rowCount() == 0 || column >= grid.columnCount()) return false;
    // flags grows to the column count. Each call sorts by the column's flag and then flips it, so
    // the first sort of a column is ascending and the next one descending.
    if (flags.size() < grid.columnCount()) flags.resize(grid.columnCount(), false);
    const bool descending = flags[column];
    grid.sortGeneric(column, !descending);
    flags[column] = !descending;
    return true;
}

bool ToggleTokuMark(Grid& grid, std::size_t row, std::size_t column) {
    if (row >= grid.rowCount() || column >= grid.columnCount()) return false;
    Cell& cell = grid.cell(row, column);
    // A cell with no background counts as white.
    const Rgb back = cell.back.value_or(kWhite);
    // Either of the two toggle marks goes back to white, and a kept background stays as it is and
    // returns false. Any other cell takes one of the two marks, chosen by whether the row is even
    // or odd.
    if (back == 0xFFC0C0 || back == 0xFFFF80) {
        cell.back = kWhite;
    } else if (isStrongMark(back)) {
        return false;
    } else {
        cell.back = row % 2 == 0 ? 0xFFFF80 : 0xFFC0C0;
    }
    return true;
}

}  // namespace velbrook
