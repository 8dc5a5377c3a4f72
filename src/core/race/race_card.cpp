/*
 * Builds the race window's grids and completes each runner's display data. The layout functions
 * return header-only grids, and the fill functions address their columns by index. Completing a
 * runner is a fixed chain: PastRunFiles lists result files, CollectZenso turns the earlier final
 * ones into Zenso slots through ZensoRecOf, FillMasterTexts reads the horse master, and the text
 * builders then read those slots. FillRaceCard guards each step with ErrorSteps, so a failure
 * skips only that step; CompleteRunner lets failures throw. FillOwnerGrid reads the KettoText that
 * completion leaves behind.
 */
#include "core/race/race_card.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/race/grid_helpers.h"
#include "core/race/show_race.h"
#include "core/records/jv_den.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_uma.h"
#include "core/records/v_banusi.h"
#include "core/store/store_layout.h"
#include "core/text/dates.h"
#include "core/text/error_steps.h"
#include "core/text/fixed_width.h"
#include "core/text/utf8.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"

namespace velbrook {

namespace {

using namespace race_detail;

// The number of characters (not bytes) of a UTF-8 text.
std::size_t charCount(std::string_view s) {
    // Counts every byte whose top two bits are not 10, so each UTF-8 continuation byte is skipped;
    // "新馬" is six bytes and two characters.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "m,d" of a yyyy/mm/dd date; empty when it cannot be read.
std::string monthDay(std::string_view jvDate) {
    // parseDate gives no value for text it cannot read, and the caller then sees an empty string.
    const auto d = parseDate(jvDate);
    if (!d) return {};
    return std::to_string(d->month) + "," + std::to_string(d->day);
}

// Each going gets its own bracket style, so marks stay distinct next to the time; any other text
// gives empty, which ZensoTextA turns into a blank.
std::string goingMark(std::string_view jotai) {
    if (jotai == "良") return "(良)";
    if (jotai == "稍") return "<稍>";
    if (jotai == "重") return "[重]";
    if (jotai == "不") return "{不}";
    return {};
}

// The going of a past run's own track. The run's going text holds the turf's going and the dirt's
// together ("良稍") whenever the race record gives both; a dirt run takes the second.
std::string_view runGoing(const ZensoRec& z) {
    const std::string_view all = z.Jotai;
    if (all.empty()) return all;
    // The byte length of the first character; the split happens only when the text is exactly two
    // characters.
    const std::size_t first = utf8::decodeAt(all, 0).size;
    // One character ("良") or three or more fall through unchanged; only a two-character text such
    // as "良稍" is split.
    if (first >= all.size() || first + utf8::decodeAt(all, first).size != all.size()) return all;
    return z.TrackKyori.starts_with("ダ") ? all.substr(first) : all.substr(0, first);
}

// The class text of a past run: a money class ("500", "1000") gets "万".
std::string classText(const std::string& cls) { return charCount(cls) > 2 && EndsWith(cls, "00") ? cls + "万" : cls; }

// " 16ﾄ 3人③": runners, popularity and circled placing; " ﾄ 人 " when the runners are unknown
// or the placing has no circled form.
std::string fieldText(const ZensoRec& z) {
    static const std::string kNone = " ﾄ 人 ";
    // With no runners known, the placing would have no context, so the blank form is used.
    if (WholeValue(z.Tosu) == 0) return kNone;
    const long long chaku = WholeValue(z.Chaku);
    // The same 0..36 range that CircledNumber accepts; a placing outside it would give an empty
    // mark.
    if (chaku < 0 || chaku > 36) return kNone;
    // Runners and popularity are padded to two places, so " 16ﾄ 3人③" keeps its width for one-digit
    // values.
    return " " + FixNumber(z.Tosu, 2) + "ﾄ" + FixNumber(z.Ninki, 2) + "人" + CircledNumber(static_cast<int>(chaku));
}

// Steps 4 to 9 for one runner; each step goes through run.
template <class Run>
void completeRunner(const Folders& folders, std::string_view raceJvDate, bool jumpRace, SyussoUma& u,
                    std::vector<std::string>& zensoFiles, Run&& run) {
    std::vector<std::string> files;
    run([&] {
        files = PastRunFiles(folders, u.KettoNo);
        zensoFiles.insert(zensoFiles.end(), files.begin(), files.end());
    });
    run([&] { CollectZenso(folders, files, raceJvDate, u); });
    run([&] { FillMasterTexts(folders, jumpRace, u); });
    run([&] {
        u.KettoText = KettoTextOf(u);
        u.KisiText = KisiTextOf(u);
    });
    run([&] {
        for (int j = 1; j <= 5; ++j) {
            ZensoRec& z = u.Zenso[static_cast<std::size_t>(j)];
            // A slot with no course text has no run in it, so no texts are made for it.
            if (z.Baba.empty()) continue;
            // Slot j+1's Interval is the gap from that older run up to run j, so it is the rest
            // before run j; slot 5 gets none even when slot 6 holds a run.
            const std::string rest = j < 5 ? u.Zenso[static_cast<std::size_t>(j + 1)].Interval : std::string();
            z.TextA = ZensoTextA(z, rest);
            z.TextB = ZensoTextB(z);
        }
    });
}

}  // namespace

// ---- layouts ---------------------------------------------------------------------------------

Grid RunnerListLayout() {
    // The name column holds nine full-width characters; the staff columns give up what it needs.
    return GridLayout({{"馬", 360, Align::Center},
                       {"馬名", 1700, Align::Left},
                       {"騎手", 900, Align::Center},
                       {"調教師", 900, Align::Center},
                       {"属", 380, Align::Center}});
}

// The 18 columns are in the order of RaceCardColumn, so kCardWak is 0 and kCardChok is 17.
Grid RaceCardLayout() {
    return GridLayout({{"枠", 400, Align::Center},
                       {"馬", 400, Align::Center},
                       {"着", 400, Align::Center},
                       {"馬名", 2000, Align::Left},
                       {"単勝", 800, Align::Right},
                       {"複勝L", 800, Align::Right},
                       {"複勝H", 800, Align::Right},
                       {"単勝", 500, Align::Center},
                       {"複勝", 500, Align::Center},
                       {"馬連", 500, Align::Center},
                       {"ワ", 500, Align::Center},
                       {"馬単", 500, Align::Center},
                       {"馬体", 800, Align::Center},
                       {"増減", 600, Align::Center},
                       {"騎手", 1200, Align::Center},
                       {"見習", 500, Align::Center},
                       {"斤量", 700, Align::Center},
                       {"調教師", 1200, Align::Center}});
}

// FillRaceCard puts the bracket cell in column 0 and eight runner texts in columns 1 to 8.
Grid ResultsLayout() {
    return GridLayout({{"馬", 400, Align::Center},
                       {"馬名", 2000, Align::Left},
                       {"着順", 500, Align::Center},
                       {"タイム", 800, Align::Center},
                       {"着差", 700, Align::Center},
                       {"着差", 1500, Align::Right},
                       {"脚質", 500, Align::Center},
                       {"入線", 600, Align::Center},
                       {"異常", 1000, Align::Center}});
}

// FillPayoutGrid adds rows in this column order: label, combination, popularity, pay.
Grid PayoutsLayout() {
    return GridLayout({{"式別", 1000, Align::Center},
                       {"馬番", 1200, Align::Center},
                       {"人気", 600, Align::Center},
                       {"配当", 1200, Align::Right}});
}

// Column 0 is the bracket cell; columns 1 to 5 take DmRank, DmTime, DmGosaP, DmGosaM and TanNinki.
Grid DataMiningLayout() {
    return GridLayout({{"馬", 400, Align::Center},
                       {"ＤＭ", 500, Align::Center},
                       {"タイム", 1000, Align::Center},
                       {"誤差＋", 800, Align::Center},
                       {"誤差－", 800, Align::Center},
                       {"人気", 500, Align::Center}});
}

Grid BetsLayout() {
    return GridLayout({{"式別", 900, Align::Center},
                       {"買目", 1000, Align::Center},
                       {"オッズ", 1200, Align::Right},
                       {"金額", 1000, Align::Right}});
}

// FillOwnerGrid indexes these twelve columns 0 to 11 directly.
Grid OwnersLayout() {
    Grid g = GridLayout({{"馬", 400, Align::Center},
                         {"馬名", 2500, Align::Left},
                         {"勝負服", 800, Align::Left},
                         {"馬主", 2500, Align::Left},
                         {"本年本賞金", 1200, Align::Right},
                         {"付加賞金", 1000, Align::Right},
                         {"着回数", 2800, Align::Right},
                         {"累計本賞金", 1200, Align::Right},
                         {"付加賞金", 1000, Align::Right},
                         {"着回数", 2500, Align::Right},
                         {"服色表示", 3000, Align::Center},
                         {"CODE", 800, Align::Center}});
    // Taller rows leave room for the multi-line pedigree and owner texts.
    g.setRowHeightTwips(800);
    return g;
}

Grid PedigreeLayout() {
    static const char* kNames[14] = {"父",     "母",     "父父",   "父母",   "母父",   "母母",   "父父父",
                                     "父父母", "父母父", "父母母", "母父父", "母父母", "母母父", "母母母"};
    std::vector<Column> columns{{"馬", 400, Align::Center}};
    // One 2295-twip column per name, after the horse-number column, for 15 columns in all.
    for (const char* name : kNames) columns.push_back({name, 2295, Align::Left});
    return GridLayout(std::move(columns));
}

// ---- record texts ----------------------------------------------------------------------------

std::string RecordText(const std::array<std::string, 6>& counts) {
    long long c[6];
    long long s = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        c[i] = WholeValue(counts[i]);
        // All six counts go into the total, but only the first three get a share.
        s += c[i];
    }
    // A garbled record can give negative counts: no runs is all it can mean.
    if (s <= 0) return std::string(18, ' ') + "(   0)";
    auto share = [&](long long n, std::string_view pattern) {
        // n divided by the total of runs, times 100, in the pattern, then right-aligned by
        // FixRight to 6.
        return FixRight(VbFormat(static_cast<double>(n) / static_cast<double>(s) * 100.0, pattern), 6);
    };
    return share(c[0], "0.0-") + share(c[1], "0.0-") + share(c[2], "0.0") + "(" + FixRight(std::to_string(s), 4) + ")";
}

std::string CircledNumber(int n) {
    static const char* kCircled[21] = {"　", "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩",
                                       "⑪",  "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱", "⑲", "⑳"};
    if (n < 0 || n > 36) return {};
    // Entry 0 is a full-width space, so an unplaced run keeps the width of a circled digit.
    if (n <= 20) return kCircled[n];
    return std::to_string(n);
}

std::string ZensoTextA(const ZensoRec& z, const std::string& rest) {
    const std::string c = classText(z.Class);
    // An abnormality adds its short text and the arrival order; otherwise the fourth line ends
    // with the winner and the rest.
    const std::string x = z.IjoRyaku.empty() ? std::string() : z.IjoRyaku + " " + z.ChakuNyusen;
    // Without a going mark a blank keeps the distance and the time apart ("ダ1400 1234").
    std::string going = goingMark(runGoing(z));
    if (going.empty()) going = " ";
    // Four lines: course, month and day, short name, class and field; track, distance, going,
    // time, jockey and weight; body weight, last three furlongs, corners, style and DM rank; time
    // margin, winner, abnormality and rest.
    return " " + z.Baba + monthDay(z.JvDate) + z.Ryakusyo3 + c + fieldText(z) + "\n" + " " + z.TrackKyori + going +
           z.Time + " " + z.Kisi + " " + z.Futan + "\n" + " " +
           TrimAscii(z.Batai + "kg 3F" + z.HaronTimeL3 + " " + z.Corner34 + " " + z.Kyakusitu + " DM" + z.DmRank) +
           "\n" + " " + TrimAscii(z.TimeDiff + " " + z.WinName + " " + x + " " + rest);
}

std::string ZensoTextB(const ZensoRec& z) {
    std::string md = monthDay(z.JvDate);
    // The blank belongs to the date, so a missing date does not leave two blanks in a row.
    if (!md.empty()) md += " ";
    return TrimAscii(z.Baba + " " + md + classText(z.Class) + " " + z.TrackKyori + " " + z.Jotai + " " + z.Kyakusitu) +
           "\n" + z.Tosu + "ﾄ " + z.Ninki + "ﾆ " + z.Chaku + "ﾁ " + z.Time + " " + z.TimeDiff + " 3F " + z.HaronTimeL3;
}

std::string KettoTextOf(const SyussoUma& u) {
    // Four lines: ancestor 1 indented, the horse's own name, then ancestors 2 and 5 indented and
    // made narrow.
    return "　　" + ToNarrow(u.KettoBamei[1]) + "\n" + u.Bamei + "\n" + "　　" + ToNarrow(u.KettoBamei[2]) + "\n" +
           "　　" + ToNarrow(u.KettoBamei[5]);
}

std::string KisiTextOf(const SyussoUma& u) {
    // Zenso[1].Interval must already be filled by CollectZenso, or the third line is empty.
    return u.Kisi + "\n" + u.Futan + " (" + u.Sex + std::to_string(u.Age) + ")" + "\n" + ToWide(u.Zenso[1].Interval);
}

// ---- past runs -------------------------------------------------------------------------------

std::vector<std::string> PastRunFiles(const Folders& folders, const std::string& kettoNo) {
    std::vector<std::string> files;
    if (kettoNo == "0000000000") return files;
    StorePath folder = HorseFolder(folders, kettoNo);
    // StorePath is false when HorseFolder cannot name a folder for this number.
    if (!folder) return files;
    // Asked without the closing separator: a file in the folder's place is there, and fails below.
    std::string bare = folder.path;
    bare.pop_back();
    std::error_code ec;
    // The error_code form turns a failed check into false instead of throwing.
    if (!std::filesystem::exists(bare, ec)) return files;
    const std::string stem = "SE" + kettoNo;
    // Throws when the folder is there but cannot be listed (a file in its place, no access).
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        const std::string name = entry.path().filename().string();
        // The name must start with "SE" and the number, end in ".txt", and have at least four
        // characters beyond the prefix.
        if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || !EndsWith(name, ".txt")) {
            continue;
        }
        // Horse number 00: no runner of a race.
        if (name.find("00.txt") != std::string::npos) continue;
        files.push_back(folder.path + name);
    }
    // The names differ only in race key and horse number: descending text order is newest first.
    std::sort(files.begin(), files.end(), std::greater<>());
    return files;
}

void CollectZenso(const Folders& folders, const std::vector<std::string>& files, std::string_view raceJvDate,
                  SyussoUma& u) {
    // slot counts the runs stored (up to eight); counted counts only those with an arrival or
    // final placing (up to five).
    int slot = 0;
    int counted = 0;
    // Each run's Interval is measured up to the run after it; for the newest run, that is the
    // shown race.
    std::string later(raceJvDate);
    for (const std::string& file : files) {
        if (slot >= 8 || counted >= 5) break;
        JvSei sei;
        sei.Jv_OLD(file);
        // Skips everything when the runner has no date; skips records not marked final; skips runs
        // not strictly earlier, so the shown race and later races take no slot.
        if (u.xDate.empty() || !sei.DataKubunKakutei() || !(sei.xDate() < u.xDate)) continue;
        ++slot;
        // A run with zero for both arrival and final placing still takes a slot but does not count
        // toward five, so ZensoCount can be lower than the number of filled slots.
        if (WholeValue(sei.ChakuNyusen()) != 0 || WholeValue(sei.ChakuKakutei()) != 0) {
            ++counted;
            u.ZensoCount = static_cast<std::int16_t>(counted);
        }
        ZensoRec& z = u.Zenso[static_cast<std::size_t>(slot)];
        // The date is read before z is replaced, and later moves on only after ZensoRecOf has used
        // the old value.
        const std::string jvDate = sei.JvDate();
        z = ZensoRecOf(folders, sei, later);
        later = jvDate;
    }
}

ZensoRec ZensoRecOf(const Folders& folders, const JvSei& sei, std::string_view laterDate) {
    ZensoRec z;
    const std::string jvDate = sei.JvDate();
    // With no later date, as when the race date is unknown, the newest run gets no Interval.
    if (!laterDate.empty()) z.Interval = IntervalText(jvDate, laterDate);
    z.Baba = sei.Baba();
    z.JvDate = jvDate;
    z.Ninki = sei.Ninki();
    z.Kisi = sei.Kisi();
    z.Futan = sei.Futan();
    z.Batai = sei.Batai();
    const long long chaku = WholeValue(sei.ChakuKakutei());
    // A final placing of zero is shown as empty rather than "0".
    z.Chaku = chaku == 0 ? std::string() : std::to_string(chaku);
    z.ChakuNyusen = sei.ChakuNyusen();
    // The first-place horse's name is padded to 20 before narrowing.
    z.WinName = ToNarrow(FixLeft(sei.ChakuWinName(1), 20));
    z.Time = sei.Time();
    z.TimeDiff = sei.TimeDiff();
    z.HaronTimeL3 = sei.HaronTimeL3();
    z.Corner34 = sei.Corner(3) + "-" + sei.Corner(4);
    z.Kyakusitu = sei.Kyakusitu();
    z.IjoRyaku = sei.IjoRyaku();
    z.DmRank = sei.DataMiningRank();

    // The race record names its file from the run's own key; a key that is not one names nothing.
    const std::string key = sei.DateBabaRace();
    if (StorePath ra = RaceFilePath(folders, RaceArea::Race, "RA", key)) {
        JvDen den;
        den.Jv_OLD(ra.path);
        // The race fields stay empty unless the file was read and its key matches the run's key.
        if (den.File() == kTrue && den.DateBabaRace() == key) {
            z.Class = den.Class();
            z.Ryakusyo3 = den.Ryakusyo3();
            z.BabaNo = den.BabaNo();
            // The turf and dirt goings are joined into one text, which runGoing splits again for
            // display.
            z.Jotai = den.JotaiSiba() + den.JotaiDirt();
            z.TrackKyori = den.TrackRyaku() + den.Kyori();
            z.Tosu = den.Tosu();
        }
    }
    return z;
}

void FillMasterTexts(const Folders& folders, bool jumpRace, SyussoUma& u) {
    StorePath path = HorseMasterPath(folders, u.KettoNo);
    if (!path) return;
    JvUma uma;
    // The runner is left untouched when the master cannot be opened or belongs to another horse.
    if (!uma.Jv_Open(path.path) || uma.KettoNo() != u.KettoNo) return;

    // Calls member with 1 to 6 and stores the results at 0 to 5, in the order RecordText expects.
    auto counts = [](auto&& member) {
        std::array<std::string, 6> c;
        for (int i = 1; i <= 6; ++i) c[static_cast<std::size_t>(i - 1)] = member(i);
        return c;
    };
    const auto sogo = counts([&](int i) { return uma.ChakuSogo(i); });
    u.SogoText = RecordText(sogo);
    long long runs = 0;
    for (const std::string& c : sogo) runs += WholeValue(c);
    // Capped at 32767 so it fits the 16-bit field; with no runs, SogoCount keeps its old value.
    if (runs > 0) u.SogoCount = static_cast<std::int16_t>(std::min<long long>(runs, 32767));
    for (int g = 1; g <= 7; ++g) {
        // Groups are stored under their own number, so index 0 of each array stays unused.
        u.BabaText[static_cast<std::size_t>(g)] = RecordText(counts([&](int i) { return uma.ChakuBaba(g, i); }));
    }
    for (int g = 1; g <= 12; ++g) {
        u.JotaiText[static_cast<std::size_t>(g)] = RecordText(counts([&](int i) { return uma.ChakuJotai(g, i); }));
    }
    for (int g = 1; g <= 6; ++g) {
        u.KyoriText[static_cast<std::size_t>(g)] = RecordText(counts([&](int i) { return uma.ChakuKyori(g, i); }));
    }
    u.KyakusituText = FixNumber(uma.Kyakusitu(1), 4) + "-" + FixNumber(uma.Kyakusitu(2), 4) + "-" +
                      FixNumber(uma.Kyakusitu(3), 4) + "-" + FixNumber(uma.Kyakusitu(4), 4);
    // Jump races show the jump prize totals; all other races show the flat ones.
    if (jumpRace) {
        u.HonsyoRuikei = uma.RuikeiHonsyoSyogai();
        u.SyutokuRuikei = uma.RuikeiSyutokuSyogai();
    } else {
        u.HonsyoRuikei = uma.RuikeiHonsyoHeiti();
        u.SyutokuRuikei = uma.RuikeiSyutokuHeichi();
    }
    for (int k = 1; k <= JvUma::kAncestors; ++k) u.KettoBamei[static_cast<std::size_t>(k)] = Trim(uma.KettoBamei(k));
}

void CompleteRunner(const Folders& folders, std::string_view raceJvDate, bool jumpRace, SyussoUma& u,
                    std::vector<std::string>& zensoFiles) {
    // Runs each step directly, so the first exception leaves the runner part-completed and
    // propagates.
    completeRunner(folders, raceJvDate, jumpRace, u, zensoFiles, [](auto&& step) { step(); });
}

// ---- grids -----------------------------------------------------------------------------------

void FillRaceCard(const Folders& folders, const RaceState& race, RaceWindowData& out) {
    // Collects the first failure and lets later steps run.
    ErrorSteps run("RACE READ ERR");
    const int tosu = race.RaceTosu;
    out.RaceTosu = race.RaceTosu;
    out.RaceUma = race.RaceUma;
    // One slot per horse number from 1 to tosu; slot 0 is unused, and any extra slots are dropped.
    out.RaceUma.resize(static_cast<std::size_t>(tosu) + 1);
    out.ZensoFiles.clear();
    // Completion starts from what the race was loaded with.
    for (SyussoUma& u : out.RaceUma) {
        u.Zenso = {};
        u.ZensoCount = 0;
    }

    Grid& card = out.racecard;
    // One row per horse number, row n-1, including absent runners, whose rows stay blank.
    for (int n = 1; n <= tosu; ++n) card.addRow();
    auto present = [&](int n) { return out.RaceUma[static_cast<std::size_t>(n)].present; };
    auto cardCell = [&](int n, int col) -> Cell& {
        return card.cell(static_cast<std::size_t>(n - 1), static_cast<std::size_t>(col));
    };

    // Popularity columns.
    run([&] {
        // Without the bracket-quinella record, none of the popularity columns is filled.
        if (race.CurWak.File() != kTrue) return;
        for (int n = 1; n <= tosu; ++n) {
            if (!present(n)) continue;
            SyussoUma& u = out.RaceUma[static_cast<std::size_t>(n)];
            auto put = [&](int col, const std::string& rank) {
                cardCell(n, col).text = rank;
                MarkRank(cardCell(n, col), rank, 5);
            };
            // A rank of zero or less shows as empty.
            auto rankText = [](int r) { return r > 0 ? std::to_string(r) : std::string(); };
            // The bracket rank is used only when no per-horse quinella odds exist; a read
            // per-horse record then overwrites it.
            if (!race.CurWak.UmaOdds()) {
                // The bracket-quinella popularity of the runner's own bracket.
                u.UmarenRank = race.CurWak.WakNinki(u.Wak);
                put(kCardUmaren, u.UmarenRank);
            }
            if (race.CurUma.File() == kTrue) {
                u.UmarenRank = rankText(race.CurUma.Rank(n));
                put(kCardUmaren, u.UmarenRank);
            }
            if (race.CurWide.File() == kTrue) put(kCardWide, rankText(race.CurWide.Rank(n)));
            if (race.CurTan.File() == kTrue) put(kCardUmatan, rankText(race.CurTan.Rank(n)));
        }
    });

    // Entry, odds and weight columns.
    for (int n = 1; n <= tosu; ++n) {
        if (!present(n)) continue;
        // Each runner is its own step, so one runner's failure leaves the other runners' rows
        // filled.
        run([&] {
            const SyussoUma& u = out.RaceUma[static_cast<std::size_t>(n)];
            auto c = [&](int col) -> Cell& { return cardCell(n, col); };
            if (u.Wak > 0) {
                c(kCardWak).text = std::to_string(u.Wak);
                c(kCardWak).back = u.WakColor;
                c(kCardWak).fore = u.WakFontColor;
            }
            c(kCardUma).text = std::to_string(n);
            c(kCardChaku).text = u.Chaku;
            c(kCardBamei).text = u.Bamei;
            c(kCardBamei).fontSize = 9;
            c(kCardTanOdds).text = u.TanOdds;
            c(kCardFukL).text = u.FukOddsL;
            c(kCardFukH).text = u.FukOddsH;
            c(kCardTanNinki).text = u.TanNinki;
            c(kCardFukNinki).text = u.FukNinki;
            // A scratched runner shows its abnormality in place of the odds. It shows "消" in the
            // popularity columns, overwriting what the popularity step wrote, which is why this
            // step runs after it.
            if ((u.TanNinki == "0" || u.TanNinki == "ﾄﾘｹｼ") && !Trim(u.Ijo).empty()) {
                c(kCardTanOdds).text = u.Ijo;
                c(kCardFukL).text = "ﾄﾘｹｼ";
                c(kCardFukH).text = "ﾄﾘｹｼ";
                for (int col = kCardTanNinki; col <= kCardUmatan; ++col) c(col).text = "消";
            }
            c(kCardBatai).text = u.Batai;
            c(kCardZogen).text = u.Zogen;
            c(kCardKisi).text = u.Kisi;
            c(kCardKisi).fontSize = 9;
            c(kCardMinarai).text = u.Minarai;
            c(kCardFutan).text = u.Futan;
            c(kCardChok).text = u.Chok;
            c(kCardChok).fontSize = 9;
            for (int col = kCardUma; col <= kCardBamei; ++col) MarkRank(c(col), u.Chaku, 3);
            MarkRank(c(kCardTanNinki), u.TanNinki, 5);
            MarkRank(c(kCardFukNinki), u.FukNinki, 5);
        });
    }

    // Past runs, record texts, pedigree and display texts.
    const std::string raceJvDate = race.CurDen.File() == kTrue ? race.CurDen.JvDate() : std::string();
    // Decides whether FillMasterTexts takes the jump or the flat prize totals.
    const bool jump = race.CurDen.TrackRyaku() == "障";
    for (int n = 1; n <= tosu; ++n) {
        if (!present(n)) continue;
        // Passing run guards each of the five steps separately for every runner.
        completeRunner(folders, raceJvDate, jump, out.RaceUma[static_cast<std::size_t>(n)], out.ZensoFiles, run);
    }

    // Results.
    Grid& results = out.results;
    for (int n = 1; n <= tosu; ++n) results.addRow();
    for (int n = 1; n <= tosu; ++n) {
        if (!present(n)) continue;
        run([&] {
            const SyussoUma& u = out.RaceUma[static_cast<std::size_t>(n)];
            const std::size_t r = static_cast<std::size_t>(n - 1);
            BracketCell(results.cell(r, 0), std::to_string(n), u);
            const std::string texts[8] = {u.Bamei,   u.Chaku,     u.Time,        u.TimeDiff,
                                          u.Chakusa, u.Kyakusitu, u.ChakuNyusen, u.Ijo4};
            // The eight texts fill columns 1 to 8 in ResultsLayout order.
            for (std::size_t c = 1; c <= 8; ++c) results.cell(r, c).text = texts[c - 1];
            // Columns 1, 5 and 8 hold the name, the margin text and the abnormality, which are set
            // smaller.
            for (std::size_t c : {1u, 5u, 8u}) results.cell(r, c).fontSize = 9;
            // Cells are marked by placing only when a placing is present.
            if (!Trim(u.Chaku).empty()) {
                for (std::size_t c = 1; c <= 8; ++c) MarkRank(results.cell(r, c), u.Chaku, 5);
            }
        });
    }

    // Data mining.
    Grid& dm = out.datamining;
    for (int n = 1; n <= tosu; ++n) dm.addRow();
    // After results are final, the DM cells are marked by the actual placing; before that, by the
    // DM rank with 3.
    const bool final = race.CurDen.DataKubunSei();
    for (int n = 1; n <= tosu; ++n) {
        if (!present(n)) continue;
        run([&] {
            const SyussoUma& u = out.RaceUma[static_cast<std::size_t>(n)];
            const std::size_t r = static_cast<std::size_t>(n - 1);
            BracketCell(dm.cell(r, 0), std::to_string(n), u);
            const std::string texts[5] = {u.DmRank, u.DmTime, u.DmGosaP, u.DmGosaM, u.TanNinki};
            for (std::size_t c = 1; c <= 5; ++c) dm.cell(r, c).text = texts[c - 1];
            MarkRank(dm.cell(r, 5), u.TanNinki, 5);
            for (std::size_t c = 1; c <= 4; ++c) {
                if (final) {
                    if (!u.Chaku.empty()) MarkRank(dm.cell(r, c), u.Chaku, 5);
                } else {
                    MarkRank(dm.cell(r, c), u.DmRank, 3);
                }
            }
        });
    }
    // Empty when every step succeeded.
    out.error = run.error();
}

Grid FillOwnerGrid(const Folders& folders, const RaceWindowData& data) {
    Grid g = OwnersLayout();
    // Every horse number gets a row; missing or absent runners leave theirs blank.
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const std::size_t r = g.addRow();
        const SyussoUma* u = data.uma(n);
        if (!u || !u->present) continue;
        g.cell(r, 1).fontSize = 9;
        g.cell(r, 3).fontSize = 9;
        g.cell(r, 9).fontSize = 10;
        BracketCell(g.cell(r, 0), std::to_string(n), *u);
        g.cell(r, 1).text = u->KettoText;
        // The owner columns stay empty unless the owner file opens.
        if (StorePath path = OwnerPath(folders, u->BanusiCode)) {
            vBanusi bn;
            if (bn.Jv_Open(path.path)) {
                // Kana name, a blank line, then the name; WidenToText measures each line
                // separately.
                g.cell(r, 3).text = Trim(bn.BanusiNameKana()) + "\r\n\r\n" + Trim(bn.BanusiName());
                // Argument 1 feeds the this-year columns and argument 2 the cumulative ones,
                // matching the headers.
                g.cell(r, 4).text = NumberText(bn.HonSyokinTotal(1)) + "万";
                g.cell(r, 5).text = NumberText(bn.Fukasyokin(1)) + "万";
                g.cell(r, 6).text = PlacingText(bn, 1);
                g.cell(r, 7).text = NumberText(bn.HonSyokinTotal(2)) + "万";
                g.cell(r, 8).text = NumberText(bn.Fukasyokin(2)) + "万";
                g.cell(r, 9).text = PlacingText(bn, 2);
            }
        }
        g.cell(r, 10).text = u->Fukusyoku;
        g.cell(r, 11).text = u->BanusiCode;
        // The picture is set only when the colours file exists as a regular file.
        if (StorePath pic = OwnerColoursPath(folders, u->BanusiCode); pic && IsRegularFile(pic.path)) {
            g.cell(r, 2).picture = pic.path;
        }
    }
    // Names and colours descriptions run longer than the columns were laid out for.
    for (std::size_t c : {1u, 3u, 10u}) WidenToText(g, c);
    return g;
}

void WidenToText(Grid& grid, std::size_t col) {
    // A column index past the end is ignored.
    if (col >= grid.columnCount()) return;
    constexpr int kMarginTwips = 120;
    auto widest = [](const std::string& text) {
        int most = 0;
        std::size_t start = 0;
        // Splits at each '\r' or '\n', so "\r\n" yields an empty line measured as zero. The loop
        // ends when start passes the end.
        while (start <= text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = text.size();
            most = std::max(most, SjisLen(std::string_view(text).substr(start, end - start)));
            start = end + 1;
        }
        return most;
    };
    // Twips a byte takes at a font size: half an em of pt * 20 twips.
    auto twips = [](int bytes, double pt) { return static_cast<int>(std::lround(bytes * pt * 10)); };
    Column& column = grid.columns()[col];
    int need = twips(widest(column.header), grid.fontSize());
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        const Cell& cell = grid.cell(r, col);
        // A cell font size of zero or less falls back to the grid's size.
        need = std::max(need, twips(widest(cell.text), cell.fontSize > 0 ? cell.fontSize : grid.fontSize()));
    }
    // With the 120-twip margin, that 1080-twip line needs 1200; a wider column is kept as it is.
    column.widthTwips = std::max(column.widthTwips, need + kMarginTwips);
}

Grid FillPayoutGrid(const RaceState& race) {
    Grid g = PayoutsLayout();
    const JvPay& pay = race.CurPay;
    // Only the header row comes back when the payout record was not read.
    if (pay.File() != kTrue) return g;
    struct BetRows {
        const char* label;
        std::string (JvPay::*combination)(int) const;
        std::string (JvPay::*ninki)(int) const;
        std::string (JvPay::*amount)(int) const;
        int entries;
        Rgb colour;
    };
    static const BetRows kBets[] = {
        {"単勝", &JvPay::Tan, &JvPay::TanNinki, &JvPay::TanPay, JvPay::kTanCount, 0xFFC0C0},
        {"複勝", &JvPay::Fuk, &JvPay::FukNinki, &JvPay::FukPay, JvPay::kFukCount, 0xC0FFFF},
        {"枠連", &JvPay::Wak, &JvPay::WakNinki, &JvPay::WakPay, JvPay::kWakCount, 0xFFFFC0},
        {"馬連", &JvPay::Uma, &JvPay::UmaNinki, &JvPay::UmaPay, JvPay::kUmaCount, 0xC0FFC0},
        {"ワイド", &JvPay::Wide, &JvPay::WideNinki, &JvPay::WidePay, JvPay::kWideCount, 0xE0E0E0},
        {"馬単", &JvPay::Tan2, &JvPay::Tan2Ninki, &JvPay::Tan2Pay, JvPay::kTan2Count, 0xC0FFC0},
        {"３連複", &JvPay::Fuk3, &JvPay::Fuk3Ninki, &JvPay::Fuk3Pay, JvPay::kFuk3Count, 0xC0FFFF},
        {"３連単", &JvPay::Tan3, &JvPay::Tan3Ninki, &JvPay::Tan3Pay, JvPay::kTan3Count, 0xC0FFC0},
    };
    for (const BetRows& bet : kBets) {
        for (int i = 1; i <= bet.entries; ++i) {
            const std::string combination = (pay.*bet.combination)(i);
            if (Trim(combination).empty()) continue;
            const std::size_t r = g.addRow(
                {bet.label, combination, (pay.*bet.ninki)(i), VbFormat(LeadingNumber((pay.*bet.amount)(i)), "#,###")});
            g.cell(r, 0).fontSize = 9;
            g.cell(r, 0).back = bet.colour;
        }
    }
    for (int n = 1; n <= 18; ++n) {
        // Every horse number from 1 to 18 whose refund flag reads "1" gets a row after all bet
        // rows.
        if (pay.HenkanUma(n) != "1") continue;
        const std::size_t r =
            g.addRow({"返還", std::to_string(race.CurDen.Wakjun(n)) + "枠 " + std::to_string(n) + "番"});
        g.cell(r, 0).fontSize = 9;
    }
    return g;
}

}  // namespace velbrook
