/*
 * Loads one race from the file store into a RaceState and builds the main window's runner grid
 * from it. loadRace first checks that the race key and day folder agree, then opens the race
 * record, course record and payouts. When the race record opened, it also opens the odds,
 * data-mining and body-weight files at the chosen snapshot. It then reads one runner record per
 * horse number, layering odds, weights, results or announced changes onto each SyussoUma before
 * drawing its row. The helpers above it convert fields, fill runners and build the status-panel
 * text; LoadRace and LoadRaceOddsAt differ only in where the odds snapshot key comes from.
 */
#include "core/race/load_race.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/race/grid_helpers.h"
#include "core/records/jv_sei.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"

namespace velbrook {

namespace {

using namespace race_detail;

// "integer value of" a field: its leading number, rounded as VB does.
int intValue(std::string_view text) {
    // A leading number outside the 16-bit range, or one that is not finite, gives 0 rather than a
    // wrapped value; for example, 40000 gives 0. Under the default rounding mode, lrint takes
    // halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const double v = LeadingNumber(text);
    if (!std::isfinite(v) || v > 32767 || v < -32768) return 0;
    return static_cast<int>(std::lrint(v));
}

bool allDigits(std::string_view s) {
    // An empty string is not all digits, so an empty date or time field is rejected by the
    // callers.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The folder as the readers take it: '/' separators.
std::string normalisedDayDir(std::string_view dayDir) {
    std::string d(dayDir);
    std::replace(d.begin(), d.end(), '\\', '/');
    return d;
}

void fillEntry(SyussoUma& u, const JvSei& sei, int w) {
    // The bracket number comes from the caller, which has already converted it to an integer, so
    // the colour lookups and the stored value agree.
    u.Wak = static_cast<std::int16_t>(w);
    u.WakColor = JvSei::WakColor(w);
    u.WakFontColor = JvSei::Wkcfont(w);
    u.KettoNo = sei.KettoNo();
    u.UmaNo = sei.UmaNo();
    u.Age = static_cast<std::int16_t>(intValue(sei.Age()));
    u.Bamei = sei.Bamei();
    // Slot 0 of the pedigree names holds the runner itself.
    u.KettoBamei[0] = u.Bamei;
    u.Sex = sei.Sex();
    u.Kisi = sei.Kisi();
    u.KisiCode = sei.KisiCode();
    u.Minarai = sei.Minarai();
    u.Futan = sei.Futan();
    u.Chok = sei.Chok();
    u.ChokCode = sei.ChokCode();
    u.Syozoku = sei.Syozoku();
    u.xDate = sei.xDate();
    u.BanusiCode = sei.BanusiCode();
    u.Fukusyoku = sei.Fukusyoku();
}

void fillResult(SyussoUma& u, const JvSei& sei) {
    u.Batai = sei.Batai();
    u.Zogen = sei.Zogen();
    // Odds, popularity and data-mining values are taken from the runner record only when its data
    // is final; otherwise the values loadRace copied from the odds and data-mining files stay in
    // place.
    if (sei.DataKubunKakutei()) {
        u.TanOdds = sei.Odds();
        u.TanNinki = sei.Ninki();
        u.DmRank = sei.DataMiningRank();
        u.DmTime = sei.DataMiningTime();
        u.DmGosaP = sei.DataMiningGosaP();
        u.DmGosaM = sei.DataMiningGosaM();
    }
    u.Time = sei.Time();
    u.TimeDiff = sei.TimeDiff();
    u.Chakusa = sei.Chakusa();
    u.Kyakusitu = sei.Kyakusitu();
    // This overwrites any placing that loadRace derived from the payout record.
    u.Chaku = sei.ChakuKakuteiRyaku();
    u.ChakuNyusen = sei.ChakuNyusen();
    u.Ijo = sei.Ijo();
    u.IjoRyaku = sei.IjoRyaku();
    u.Ijo4 = sei.Ijo4();
    // Any earlier jockey named on the record marks the runner as having had a jockey change, which
    // fillRow shows as a "* " prefix.
    if (!sei.KisiBefore().empty()) u.KisiChange = 1;
}

// Scratches and jockey changes announced on the day, before the runner has a result.
void fillChanges(SyussoUma& u, const JvSei& sei, const Folders& folders, const std::string& dayDir) {
    const std::string key = sei.DateBabaRace();
    const std::string no = sei.UmaNo();
    // The names come from the runner record: only a well-formed key may name a file.
    if (!IsRaceKey(key) || !IsDigits(no, 2)) return;
    const std::string stem = key + no + ".txt";
    vIjo ijo;
    if (ijo.Jv_Open(folders.odds + dayDir + "AV" + stem)) {
        u.Ijo = ijo.Ijyo();
        u.IjoRyaku = ijo.IjyoRyaku();
    }
    vJokey jokey;
    // A jockey-change file replaces the jockey, apprentice mark and weight carried from the entry,
    // and flags the change.
    if (jokey.Jv_Open(folders.odds + dayDir + "JC" + stem)) {
        u.Kisi = jokey.Kisi();
        u.KisiCode = jokey.KisiCode();
        u.Minarai = jokey.Minarai();
        u.Futan = jokey.Futan();
        u.KisiChange = 1;
    }
}

void fillRow(Grid& grid, std::size_t row, int n, const SyussoUma& u, bool markByPlacing, const Folders& folders) {
    auto cell = [&](int col) -> Cell& { return grid.cell(row, static_cast<std::size_t>(col)); };
    // A bracket of 0, which is also what an unreadable bracket field gives, leaves the bracket
    // cell blank and uncoloured.
    if (u.Wak > 0) {
        cell(kColWak).text = std::to_string(u.Wak);
        cell(kColWak).back = u.WakColor;
        cell(kColWak).fore = u.WakFontColor;
    }
    const int last = static_cast<int>(grid.columnCount()) - 1;
    // With a result or payout, cells from the horse-number column to the last column are marked by
    // placing, with limit 3. Before that, cells from the popularity column on are marked by win
    // popularity, with limit 5. The bracket cell keeps its own colours in both cases.
    if (markByPlacing) {
        for (int c = kColUma; c <= last; ++c) MarkRank(cell(c), u.Chaku, 3);
    } else {
        for (int c = kColNinki; c <= last; ++c) MarkRank(cell(c), u.TanNinki, 5);
    }
    for (int c : {kColBamei, kColKisi, kColChok}) cell(c).fontSize = 9;
    // This one abnormality value underlines the name; any other non-empty abnormality strikes the
    // name through.
    if (u.Ijo == "降着") {
        cell(kColBamei).underline = true;
    } else if (!u.Ijo.empty()) {
        cell(kColBamei).strike = true;
    }
    cell(kColUma).text = std::to_string(n);
    cell(kColChaku).text = u.Chaku;
    // A runner with no positive popularity, such as a scratched horse, shows its abbreviated
    // abnormality text in this column instead.
    cell(kColNinki).text = LeadingNumber(u.TanNinki) > 0 ? u.TanNinki : u.IjoRyaku;
    cell(kColBamei).text = u.Bamei;
    cell(kColKisi).text = (u.KisiChange == 1 ? "* " : "") + u.Kisi;
    cell(kColFutan).text = u.Futan;
    cell(kColChok).text = u.Chok;
    // The picture is set only when the owner's path resolves and names an existing regular file,
    // so a missing picture leaves the cell empty.
    if (StorePath pic = OwnerColoursPath(folders, u.BanusiCode); pic && IsRegularFile(pic.path)) {
        cell(kColFuku).picture = pic.path;
    }
}

std::string trackText(const RaceState& st, const Folders& folders) {
    const JvDen& den = st.CurDen;
    // When the race record's data kind allows it, weather and going come straight from the race
    // record. Otherwise the text is assembled from the separate weather, start-time and
    // track-change files, each skipped when absent. The leading space this can leave is trimmed by
    // loadRace.
    if (den.DataKubunSei()) {
        return den.Tenki() + " 芝：" + den.JotaiSiba() + " ダ：" + den.JotaiDirt();
    }
    std::string text;
    if (StorePath we = WeatherFilePath(folders, RaceArea::Odds, den.xDate(), den.BabaNo())) {
        vTenko tenko;
        if (tenko.Jv_Open(we.path)) text = tenko.Label();
    }
    vHasso hasso;
    if (hasso.Jv_Open(folders.odds + st.dayDir + "TC" + st.raceKey + ".txt")) text += " " + hasso.HassoTime();
    vTrack track;
    if (track.Jv_Open(folders.odds + st.dayDir + "CC" + st.raceKey + ".txt")) {
        text += " " + track.Track() + track.Kyori();
    }
    return text;
}

std::string statusPanel1(const JvDen& den) {
    // With no race record opened, the panel is empty rather than made of blank fields.
    if (den.File() != kTrue) return {};
    return den.JvDate() + "　" + den.Baba() + " " + den.Race() + "R　" + den.Sara() + " " + den.Kigo() + " " +
           den.Joken(5) + "　" + den.TrackRyaku() + den.Kyori() + "　" + den.Hondai();
}

}  // namespace

std::string OddsSnapshotKey(const Settings& settings, std::string_view xDate, std::string_view startTime) {
    if (xDate.size() != 8 || !allDigits(xDate)) return {};
    if (settings.OdzTime == 1) {
        // The odds window offers hours 07..16 and minutes 00..55; anything else would make a key
        // of another length, which compares wrongly against the snapshot times.
        const int hour = std::clamp<int>(settings.OdzHour, 0, 9) + 7;
        const int minute = std::clamp<int>(settings.OdzMinute, 0, 11) * 5;
        return std::string(xDate) + TwoDigits(hour) + TwoDigits(minute);
    }
    if (settings.OdzTime == 2) {
        if (startTime.size() != 5 || startTime[2] != ':' || !allDigits(startTime.substr(0, 2)) ||
            !allDigits(startTime.substr(3, 2))) {
            return {};
        }
        // For example, a start of "15:40" with OdzStart 4 takes away 20 minutes, giving 920
        // minutes, so the key ends in "1520".
        const int start = intValue(startTime.substr(0, 2)) * 60 + intValue(startTime.substr(3, 2));
        const int before = std::clamp<int>(settings.OdzStart, 0, 24) * 5;
        // A start within the offset of midnight stays on the race's date.
        const int at = std::max(0, start - before);
        return std::string(xDate) + TwoDigits(at / 60) + TwoDigits(at % 60);
    }
    return {};
}

std::string RaceDayDir(std::string_view raceKey) {
    if (!IsRaceKey(raceKey)) return {};
    // A key beginning "YYYYMMDD" gives "YYYY/YYYYMMDD/": its first four characters, then its first
    // eight, each followed by '/'.
    return std::string(raceKey.substr(0, 4)) + "/" + std::string(raceKey.substr(0, 8)) + "/";
}

Grid MainRunnerGridLayout() {
    // The column order here must match MainRunnerColumn, because fillRow addresses cells by those
    // enumerators.
    Grid g({
        {"枠", 400, Align::Center},
        {"馬", 400, Align::Center},
        {"着", 400, Align::Center},
        {"人", 400, Align::Center},
        {"馬名", 2000, Align::Left},
        {"騎手", 1000, Align::Center},
        {"斤量", 600, Align::Center},
        {"勝負服", 700, Align::Center},
        {"調教師", 1000, Align::Center},
    });
    g.setFontSize(10.5);
    return g;
}

namespace {

RaceState loadRace(const Folders& folders, const Settings& settings, std::string_view dayDirIn,
                   std::string_view raceKeyIn, const std::optional<std::string>& oddsKey) {
    RaceState st;
    // The layout is set before any check, so even an early return hands back a grid that has its
    // header row.
    st.mainGrid = MainRunnerGridLayout();

    const std::string raceKey(raceKeyIn);
    const std::string dayDir = normalisedDayDir(dayDirIn);
    // Both name files: a key or folder that is not the race's own names nothing.
    if (RaceDayDir(raceKey).empty() || dayDir != RaceDayDir(raceKey)) return st;
    st.dayDir = dayDir;
    st.raceKey = raceKey;

    JvDen& den = st.CurDen;
    den.Jv_Open(folders, dayDir + "RA" + raceKey);
    if (StorePath rc = CourseRecordPath(folders, den.BabaNo(), den.Kyori(), den.TrackCD())) {
        st.CurRec.Jv_Open(rc.path);
    }
    st.CurPay.Jv_Open_AUTO(folders, dayDir + "HR" + raceKey + ".txt");
    st.printTitle = TrimAscii(den.Baba() + " " + den.Race() + "R " + den.Hondai() + " " + den.JokenRyaku());

    st.DmTopUma = 0;
    // A negative or unreadable runner count becomes 0, so no rows are built. The runner vector has
    // one extra slot so that horse n sits at index n, and slot 0 is left unused.
    st.RaceTosu = static_cast<std::int16_t>(std::max(0, intValue(den.Tosu())));
    st.RaceUma.assign(static_cast<std::size_t>(st.RaceTosu) + 1, SyussoUma{});
    st.ZensoFiles.clear();
    st.ZensoFileCount = 0;

    // An explicit key, even an empty one, overrides the settings; an empty key means the latest
    // snapshot.
    st.oddsKey = oddsKey ? *oddsKey : OddsSnapshotKey(settings, den.xDate(), den.StartTime());

    // The odds, data-mining and body-weight files are opened only when the race record opened.
    if (den.File() == kTrue) {
        st.CurWak.Jv_Open_Time(folders, dayDir + "ZO" + raceKey, st.oddsKey);
        st.CurUma.Jv_Open_Time(folders, dayDir + "UO" + raceKey, st.oddsKey);
        st.CurWide.Jv_Open_Time(folders, dayDir + "WO" + raceKey, st.oddsKey);
        st.CurTan.Jv_Open_Time(folders, dayDir + "SO" + raceKey, st.oddsKey);
        st.CurFuk.Jv_Open_Time(folders, dayDir + "YO" + raceKey, st.oddsKey);
        st.CurTan3.Jv_Open_Time(folders, dayDir + "QO" + raceKey, st.oddsKey);
        st.CurDmt.Jv_Open(folders.odds + dayDir + "DM" + raceKey + ".txt");
        st.CurTkg.Jv_Open(folders.odds + dayDir + "WH" + raceKey + ".txt");
        st.CurDmt.Time_Ninki(st.RaceTosu);
        if (st.CurUma.UmaFlag() == "0") st.CurWak.Odds_Ninki_Sort_Wak();
        st.CurWak.Odds_Ninki_Sort();
        st.CurWak.Odds_Ninki();
        st.CurUma.Odds_Ninki();
        st.CurWide.Odds_Ninki();
        st.CurTan.Odds_Ninki();
    }

    const bool hasPay = st.CurPay.File() == kTrue;
    if (hasPay) {
        for (int i = 1; i <= JvPay::kFukCount; ++i) {
            const int h = intValue(st.CurPay.Fuk(i));
            // A payout naming a horse beyond the runners (a garbled record) marks nobody.
            if (h >= 1 && h <= st.RaceTosu) st.RaceUma[static_cast<std::size_t>(h)].Chaku = std::to_string(i);
        }
    }

    Grid& grid = st.mainGrid;
    for (int n = 1; n <= st.RaceTosu; ++n) {
        // The row is added before the runner record is opened, so row n-1 always belongs to horse
        // n even when a runner file is missing. A missing runner keeps present false and gets a
        // blank row.
        const std::size_t row = grid.addRow();
        JvSei sei;
        if (!sei.Jv_Open_AUTO(folders, dayDir + "SE" + raceKey + TwoDigits(n) + ".txt")) continue;
        SyussoUma& u = st.RaceUma[static_cast<std::size_t>(n)];
        u.present = true;
        const int w = intValue(sei.Wak());
        fillEntry(u, sei, w);
        if (st.CurWak.File() == kTrue) {
            u.TanOdds = st.CurWak.Tan(n);
            u.FukOddsL = st.CurWak.FukL(n);
            u.FukOddsH = st.CurWak.FukH(n);
            u.TanNinki = st.CurWak.TanNinki(n);
            u.FukNinki = st.CurWak.FukNinki(n);
        }
        if (st.CurTkg.File() == kTrue) {
            u.Batai = st.CurTkg.Batai(n);
            u.Zogen = st.CurTkg.Zogen(n);
        }
        if (st.CurDmt.File() == kTrue) {
            u.DmRank = st.CurDmt.DataMiningRank(n);
            u.DmTime = st.CurDmt.DataMiningTime(n);
            u.DmGosaP = st.CurDmt.DataMiningGosaP(n);
            u.DmGosaM = st.CurDmt.DataMiningGosaM(n);
        }
        // Only a runner with a result record reads its result fields; one without a result instead
        // picks up the day's scratches and jockey changes.
        u.hasResult = sei.DataFile();
        if (u.hasResult) {
            fillResult(u, sei);
        } else {
            fillChanges(u, sei, folders, dayDir);
        }
        // Placing marks are used once either the runner's result or the race's payouts exist;
        // otherwise popularity marks are used.
        fillRow(grid, row, n, u, u.hasResult || hasPay, folders);
    }

    st.panel1 = statusPanel1(den);
    st.panel2 = Trim(trackText(st, folders));
    return st;
}

}  // namespace

RaceState LoadRace(const Folders& folders, const Settings& settings, std::string_view dayDir,
                   std::string_view raceKey) {
    return loadRace(folders, settings, dayDir, raceKey, std::nullopt);
}

RaceState LoadRaceOddsAt(const Folders& folders, const Settings& settings, std::string_view dayDir,
                         std::string_view raceKey, std::string_view oddsKey) {
    return loadRace(folders, settings, dayDir, raceKey, std::string(oddsKey));
}

OddsViewerAction OddsViewerFor(const RaceState& race) {
    // The button opens the odds window whenever the loaded race has odds; the message is built
    // only when it has none.
    if (race.hasOdds()) return {true, {}};
    std::string ym;
    if (race.CurDen.File() == kTrue) {
        ym = race.CurDen.Year() + race.CurDen.Month();
    } else if (race.raceKey.size() >= 6) {
        ym = race.raceKey.substr(0, 6);
    }
    // Only a known race month can be before the odds service began.
    if (ym.size() == 6 && allDigits(ym) && ym < "199306") {
        return {false, "オッズの提供は１９９３年６月からです\nオッズが見つかりません"};
    }
    return {false, "オッズが見つかりません　　　　　"};
}

}  // namespace velbrook
