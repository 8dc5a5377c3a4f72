/*
 * Builds race-day change notices from the per-record files in one day's odds folder.
 * ReadKnownChanges reads every .txt file according to its two-letter prefix into a map keyed by
 * file name plus record bytes. NewChanges keeps the entries of a later reading whose key an
 * earlier reading lacked. ChangeListGrid and ChangeNoticeText lay the notices out as a grid or as
 * one line of text, with fresh notices highlighted in the grid.
 */
#include "core/acquisition/raceday/raceday_notices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/records/change_records.h"
#include "core/records/code_tables.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// arrow("A", "B") gives "A→B"; an empty before value gives "B" alone.
std::string arrow(const std::string& before, const std::string& after) {
    if (before.empty()) return after;
    return before + "→" + after;
}

// Trailing spaces of the name are dropped. When either part is empty the other is returned alone,
// and two empty parts give an empty string.
std::string horseOf(const std::string& number, std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (number.empty() || name.empty()) return number.empty() ? name : number;
    return number + " " + name;
}

// The record's bytes without the line end: part of a change's identity.
std::string identity(const std::string& file, const JvRecord& record) {
    // Every trailing CR and LF is stripped, so the same record read with or without its line end
    // gets one identity.
    std::string bytes = record.bytes();
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    return file + "#" + bytes;
}

// A weather file may hold several records, and each becomes its own notice. A file that fails to
// open adds nothing.
void readWeather(const fs::path& path, const std::string& date, KnownChanges& out) {
    vTenko we;
    if (!we.Jv_Open_Loop(path)) return;
    const std::string name = path.filename().string();
    // WE + yyyymmdd + course + .txt
    const std::string course = name.size() >= 12 ? name.substr(10, 2) : std::string();
    // The weather record gives the time of day only; the day is the folder's, as the other
    // changes show it ("MM/dd hh:mm").
    const std::string monthDay = date.size() == 8 ? date.substr(4, 2) + "/" + date.substr(6, 2) + " " : std::string();
    // Records are numbered from 1 to Count(); one that fails to read is skipped.
    for (int n = 1; n <= we.Count(); ++n) {
        if (!we.Jv_Read(n)) continue;
        const std::string time = we.HappyoTime();
        // The race key is the date plus course, with no race number. A notice without a time also
        // gets no day.
        ChangeNotice notice{"WE", date + course, "",
                            "天候・馬場 天候" + arrow(we.TenkoBefore(), we.Tenko()) + " 芝" +
                                arrow(we.SibaBefore(), we.Siba()) + " ダ" + arrow(we.DirtBefore(), we.Dirt()),
                            time.empty() ? time : monthDay + time};
        // emplace keeps the first notice for an identity, so a repeated record adds nothing.
        out.emplace(identity(name, we), std::move(notice));
    }
    we.Jv_Close();
}

}  // namespace

// A missing folder, or one that cannot be listed, gives an empty result. A listing error partway
// through keeps the files found up to that point.
KnownChanges ReadKnownChanges(const Folders& folders, const std::string& date) {
    KnownChanges out;
    const StorePath folder = RaceDayFolder(folders, RaceArea::Odds, date);
    if (!folder) return out;
    std::error_code ec;
    fs::directory_iterator it(folder.path, ec);
    if (ec) return out;
    std::vector<fs::path> files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        if (p.extension() == ".txt" && it->is_regular_file(ec)) files.push_back(p);
    }
    // Sorting by path makes the reading order independent of the order in which the directory
    // lists its files.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        const std::string kind = name.substr(0, 2);
        // prefix + race key (+ horse number)
        const std::string key = name.size() >= 14 ? name.substr(2, 12) : std::string();
        // A name made of "JC", a 12-character key, "05" and ".txt" is 20 characters long and gives
        // horse number "05"; a shorter name gives none.
        const std::string horseNo = name.size() >= 20 ? name.substr(14, 2) : std::string();
        // Files whose prefix is none of the five handled kinds are ignored.
        if (kind == "WE") {
            readWeather(path, date, out);
        } else if (kind == "AV") {
            vIjo av;
            // A file that fails to open is skipped without a notice.
            if (!av.Jv_Open(path)) continue;
            out.emplace(identity(name, av),
                        ChangeNotice{kind, key, horseOf(av.UmaNo(), av.Bamei()), av.Ijyo(), av.HappyoTime()});
        } else if (kind == "JC") {
            vJokey jc;
            if (!jc.Jv_Open(path)) continue;
            out.emplace(identity(name, jc),
                        ChangeNotice{kind, key, horseOf(horseNo, jc.Bamei()),
                                     "騎手変更 " + arrow(jc.KisiBefore(), jc.Kisi()), jc.HappyoTime()});
        } else if (kind == "TC") {
            vHasso tc;
            if (!tc.Jv_Open(path)) continue;
            out.emplace(identity(name, tc),
                        ChangeNotice{kind, key, "", "発走時刻変更 " + arrow(tc.HassoTimeBefore(), tc.HassoTime()),
                                     tc.HappyoTime()});
        } else if (kind == "CC") {
            vTrack cc;
            if (!cc.Jv_Open(path)) continue;
            out.emplace(identity(name, cc), ChangeNotice{kind, key, "",
                                                         "コース変更 " + arrow(cc.TrackRyakuBefore() + cc.KyoriBefore(),
                                                                               cc.TrackRyaku() + cc.Kyori()),
                                                         cc.HappyoTime()});
        }
    }
    return out;
}

std::vector<ChangeNotice> NewChanges(const KnownChanges& before, const KnownChanges& after) {
    std::vector<ChangeNotice> out;
    for (const auto& [id, notice] : after) {
        if (!before.count(id)) out.push_back(notice);
    }
    // Sorted by race key, then by time; equal notices keep the order in which the map was
    // iterated.
    std::stable_sort(out.begin(), out.end(), [](const ChangeNotice& a, const ChangeNotice& b) {
        if (a.raceKey != b.raceKey) return a.raceKey < b.raceKey;
        return a.when < b.when;
    });
    return out;
}

std::string ChangeNoticePlace(const ChangeNotice& notice) {
    std::string where;
    // Characters 8-9 of the key go through BabaName, and characters 10-11 become the race number.
    // A race part of "05" adds "5R"; a non-digit race part adds nothing.
    if (notice.raceKey.size() >= 10) where = BabaName(notice.raceKey.substr(8, 2));
    if (notice.raceKey.size() >= 12) {
        const std::string race = notice.raceKey.substr(10, 2);
        if (IsDigits(race, 2)) where += std::to_string((race[0] - '0') * 10 + (race[1] - '0')) + "R";
    }
    return where;
}

// Duplicates compare by ChangeNotice equality, and fresh notices are taken first, so a notice in
// both lists appears once and is marked fresh.
Grid ChangeListGrid(const std::vector<ChangeNotice>& stored, const std::vector<ChangeNotice>& fresh) {
    struct Row {
        const ChangeNotice* notice;
        bool fresh;
    };
    std::vector<Row> rows;
    for (const ChangeNotice& n : fresh) {
        const bool seen = std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return *r.notice == n; });
        if (!seen) rows.push_back({&n, true});
    }
    for (const ChangeNotice& n : stored) {
        const bool seen = std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return *r.notice == n; });
        if (!seen) rows.push_back({&n, false});
    }
    // By the time of day ("MM/dd hh:mm" or "hh:mm": one day's changes), then the race order.
    auto timeOf = [](const std::string& when) { return when.size() >= 5 ? when.substr(when.size() - 5) : when; };
    // The last five characters are the hh:mm of either form, so "MM/dd 10:20" and "10:20" both
    // sort as "10:20". The latest time comes first, and equal times go by race key.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const std::string ta = timeOf(a.notice->when), tb = timeOf(b.notice->when);
        if (ta != tb) return ta > tb;
        return a.notice->raceKey < b.notice->raceKey;
    });
    Grid grid({{"発表", 1050, Align::Center},
               {"レース", 900, Align::Left},
               {"馬", 2100, Align::Left},
               {"変更内容", 3600, Align::Left}});
    for (const Row& r : rows) {
        const std::size_t row =
            grid.addRow({r.notice->when, ChangeNoticePlace(*r.notice), r.notice->horse, r.notice->what});
        // Only fresh rows get bold text and a different background.
        if (!r.fresh) continue;
        for (std::size_t c = 0; c < grid.columnCount(); ++c) {
            Cell& cell = grid.cell(row, c);
            cell.bold = true;
            cell.back = Rgb{0xFFFFC0};
        }
    }
    return grid;
}

std::string ChangeNoticeText(const ChangeNotice& notice) {
    const std::string where = ChangeNoticePlace(notice);
    std::string line = notice.when + " " + where;
    // An empty horse adds nothing, but an empty place still leaves its space, which gives two
    // spaces in a row.
    if (!notice.horse.empty()) line += " " + notice.horse;
    return line + " " + notice.what;
}

}  // namespace velbrook
