/*
 * Builds the five change-notice lists for one race day, one grid per ChangeKind. The kind's index
 * picks its code name, its tab caption and its column layout. ChangeKindName, ChangeTabCaption and
 * FillChangeLists all rely on the enum's order matching their tables. FillChangeList reads the
 * day's files of that kind from the odds folder, adds their rows through addRows, and sorts the
 * grid by the KEY column.
 */
#include "core/meetings/change_lists.h"

#include "core/meetings/store_days.h"
#include "core/records/change_records.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

constexpr Align L = Align::Left, C = Align::Center;

Grid layout(std::vector<Column> columns) {
    Grid g(std::move(columns));
    g.setFontName("ＭＳ Ｐゴシック");
    g.setFontSize(10);
    return g;
}

// Columns 0..5 of the per-race kinds: day, announcement, course, meeting, day of meeting, race.
template <class R>
std::vector<std::string> raceHead(const R& r) {
    // The race number gets an "R" appended and lands under the "発走" column of the layout.
    return {r.JvDate(), r.HappyoTime(), r.Baba(), r.Kaiji(), r.Nichi(), r.Race() + "R"};
}

// The cell is blank when there is no new value. Otherwise it shows the old and the new value
// joined by an arrow, even when the old value is empty.
std::string arrow(const std::string& before, const std::string& after) {
    return after.empty() ? std::string() : before + "→" + after;
}

// A file that does not open, or whose File() is not kTrue, adds no row. Each row's texts must
// follow ChangeListLayout's column order for the kind.
void addRows(Grid& g, ChangeKind kind, const std::string& file) {
    switch (kind) {
        case ChangeKind::WE: {
            vTenko r;
            if (!r.Jv_Open_Loop(file) || r.File() != kTrue) return;
            // WE files hold several records, read 1..Count(). A record that fails to read is
            // skipped and the rest still go in.
            for (int n = 1; n <= r.Count(); ++n) {
                if (!r.Jv_Read(n)) continue;
                g.addRow({r.JvDate(), r.HappyoTime(), r.Baba(), r.Kaiji(), r.Nichi(), r.Henko(),
                          arrow(r.TenkoBefore(), r.Tenko()), arrow(r.SibaBefore(), r.Siba()),
                          arrow(r.DirtBefore(), r.Dirt()), r.KEY()});
            }
            r.Jv_Close();
            return;
        }
        case ChangeKind::AV: {
            vIjo r;
            if (!r.Jv_Open_Loop(file) || r.File() != kTrue) return;
            auto row = raceHead(r);
            // The race kinds give one row per file: the six race-head cells, then the kind's own
            // cells, with KEY last.
            row.insert(row.end(), {r.Bamei(), r.Ijyo(), r.KEY()});
            g.addRow(row);
            return;
        }
        case ChangeKind::JC: {
            vJokey r;
            if (!r.Jv_Open_Loop(file) || r.File() != kTrue) return;
            auto row = raceHead(r);
            // The weight, jockey and apprentice fields are concatenated into a single cell, once
            // for the new values and once for the old.
            row.insert(row.end(), {r.Bamei(), r.Futan() + r.Kisi() + r.Minarai(),
                                   r.FutanBefore() + r.KisiBefore() + r.MinaraiBefore(), r.KEY()});
            g.addRow(row);
            return;
        }
        case ChangeKind::TC: {
            vHasso r;
            if (!r.Jv_Open_Loop(file) || r.File() != kTrue) return;
            auto row = raceHead(r);
            row.insert(row.end(), {r.HassoTime(), r.HassoTimeBefore(), r.KEY()});
            g.addRow(row);
            return;
        }
        case ChangeKind::CC: {
            vTrack r;
            if (!r.Jv_Open_Loop(file) || r.File() != kTrue) return;
            auto row = raceHead(r);
            row.insert(row.end(),
                       {r.TrackRyaku() + r.Kyori(), r.TrackRyakuBefore() + r.KyoriBefore(), r.Jiyu(), r.KEY()});
            g.addRow(row);
            return;
        }
    }
}

}  // namespace

std::string_view ChangeKindName(ChangeKind kind) {
    static constexpr std::string_view kNames[] = {"WE", "AV", "JC", "TC", "CC"};
    // The enum value indexes this table directly, so the order must stay WE, AV, JC, TC, CC.
    return kNames[static_cast<std::size_t>(kind)];
}

// On no match, kind is left unchanged and the result is false.
bool ParseChangeKind(std::string_view name, ChangeKind& kind) {
    for (std::size_t i = 0; i < kChangeKinds; ++i) {
        if (ChangeKindName(static_cast<ChangeKind>(i)) == name) {
            kind = static_cast<ChangeKind>(i);
            return true;
        }
    }
    return false;
}

std::string_view ChangeTabCaption(ChangeKind kind) {
    static constexpr std::string_view kCaptions[] = {"天候馬場状態", "出走取消・競走除外", "騎手変更", "発走時刻変更",
                                                     "コース変更"};
    return kCaptions[static_cast<std::size_t>(kind)];
}

// Every kind starts with the same five columns. Only WE narrows the announcement column, to 800
// twips.
Grid ChangeListLayout(ChangeKind kind) {
    // The day column is a little wider than 1200 twips so the whole date shows.
    std::vector<Column> head{{"開催日", 1300, L}, {"発表", 1400, C}, {"馬場", 600, C}, {"回", 400, C}, {"日", 400, C}};
    switch (kind) {
        case ChangeKind::WE:
            head[1].widthTwips = 800;
            head.insert(head.end(),
                        {{"変更識別", 1400, L}, {"天候", 1400, L}, {"芝", 1400, L}, {"ダ", 1400, L}, {"KEY", 1000, L}});
            break;
        case ChangeKind::AV:
            head.insert(head.end(), {{"発走", 600, C}, {"馬名", 2000, L}, {"事由", 2000, L}, {"KEY", 1000, L}});
            break;
        case ChangeKind::JC:
            head.insert(
                head.end(),
                {{"発走", 600, C}, {"馬名", 2000, L}, {"騎手", 2000, L}, {"変更前", 2000, L}, {"KEY", 1000, L}});
            break;
        case ChangeKind::TC:
            head.insert(head.end(), {{"発走", 600, C}, {"時間", 1000, C}, {"変更前", 1000, C}, {"KEY", 2000, L}});
            break;
        case ChangeKind::CC:
            head.insert(
                head.end(),
                {{"発走", 600, C}, {"距離", 1000, L}, {"変更前", 1000, L}, {"事由", 2000, L}, {"KEY", 1000, L}});
            break;
    }
    return layout(std::move(head));
}

// KEY is the last column. AV and TC have 5+4=9 columns, so KEY is at 8. WE, JC and CC have 5+5=10,
// so it is at 9.
std::size_t ChangeKeyColumn(ChangeKind kind) { return kind == ChangeKind::AV || kind == ChangeKind::TC ? 8 : 9; }

Grid FillChangeList(const Folders& folders, ChangeKind kind, const std::string& day) {
    Grid g = ChangeListLayout(kind);
    const StorePath folder = RaceDayFolder(folders, RaceArea::Odds, day);
    // A day without an odds folder gives the empty laid-out grid, so the caller still gets the
    // headers.
    if (!folder) return g;
    for (const std::string& file : DayFiles(folder.path, FilePrefix(ChangeKindName(kind)), day)) addRows(g, kind, file);
    // Rows are ordered by the bytes of their KEY text, ascending.
    g.sortByText(ChangeKeyColumn(kind), false);
    return g;
}

std::array<Grid, kChangeKinds> FillChangeLists(const Folders& folders, const std::string& day) {
    std::array<Grid, kChangeKinds> lists;
    // Slot i of the array holds the list for the kind with enum value i.
    for (std::size_t i = 0; i < kChangeKinds; ++i) lists[i] = FillChangeList(folders, static_cast<ChangeKind>(i), day);
    return lists;
}

}  // namespace velbrook
