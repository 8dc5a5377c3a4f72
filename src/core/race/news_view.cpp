/*
 * Builds the young-horse view: a three-line race header and a runner grid of tall rows laid out
 * like a newspaper. NewsLayout makes the empty grid. FillNewsGrid then writes the prize money into
 * the last column's header and adds one row per horse number. Each row takes its text from values
 * already prepared in the completed runners of RaceWindowData, so that data must be filled before
 * this is called.
 */
#include "core/race/news_view.h"

#include "core/race/grid_helpers.h"
#include "core/race/show_race.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {

namespace {

using namespace race_detail;

constexpr int kRowTwips = 850;
constexpr int kHeaderTwips = 1000;
constexpr double kNumberFont = 10.5;

// Columns of the runner grid.
enum NewsColumn : std::size_t { kWak = 0, kUma, kKetto, kColours, kKisi, kFirstRun };

std::string prizeText(const JvDen& den, int place) {
    // The prize for the given place is formatted with thousands separators and the unit, then
    // padded by FixRight to width 14 so that the amounts line up in the header.
    return FixRight(VbFormat(LeadingNumber(den.Honsyokin(place)), "#,###万円"), 14);
}

}  // namespace

Grid NewsLayout() {
    Grid g = GridLayout({{"枠", 400, Align::Center},
                         {"馬", 400, Align::Center},
                         {"　　父\n　　馬　名\n　　母\n　　母の父", 3000, Align::Left},
                         {"勝負服", 800, Align::Center},
                         {"騎手\n斤量 性年\nローテ", 1200, Align::Center},
                         {"前走", 3500, Align::Left},
                         {"前々走", 3500, Align::Left},
                         {"３走前\n\n1:馬場月日 特別条件 頭数人気着順\n2:距離 状態 時計 騎手 斤量", 3500, Align::Left},
                         {"４走前\n\n3:馬体重 上り ｺｰﾅｰ位置 脚質 ＤＭ\n4:着差 1(2)着馬 異常 間隔", 3500, Align::Left},
                         {"５走前", 3500, Align::Left}},
                        10);
    g.setRowHeightTwips(kRowTwips);
    g.setHeaderHeightTwips(kHeaderTwips);
    // The pedigree column and the third and fourth past-run columns have multi-line headers that
    // read from the left; column 9 carries the right-aligned prize list.
    for (std::size_t c : {std::size_t{kKetto}, std::size_t{7}, std::size_t{8}}) g.setHeaderAlign(c, Align::Left);
    g.setHeaderAlign(9, Align::Right);
    return g;
}

NewsView FillNewsGrid(const Folders& folders, const RaceState& race, const RaceWindowData& data) {
    NewsView v;
    const JvDen& den = race.CurDen;
    const JvRec& rec = race.CurRec;
    // Without a course record its fields are empty (the reader would give a date of slashes).
    const bool hasRecord = rec.File() == kTrue;
    // Without a course record, every record field is blank, but the separators around them stay in
    // the header.
    auto field = [hasRecord](std::string text) { return hasRecord ? text : std::string(); };
    v.header = den.Baba() + " " + den.Race() + "R " + den.Kai() + " " + den.Hondai() + " " + den.Class() + "\n" +
               den.Sara() + " " + den.Kigo() + " " + den.Track() + " " + den.Kyori() + "m　発走 " + den.StartTime() +
               "\n" + field(rec.RecKubun()) + " : " + field(rec.RecTime()) + "  " + field(rec.Bamei(1)) + " " +
               field(rec.Futan(1)) + " " + field(rec.Kisi(1)) + " " + field(rec.JvDate());

    v.grid = NewsLayout();
    Grid& g = v.grid;
    static const char* kPlaces[] = {"５走前　１着 ", "\n２着 ", "\n３着 ", "\n４着 ", "\n５着 "};
    std::string prizes;
    for (int k = 1; k <= 5; ++k) prizes += kPlaces[k - 1] + prizeText(den, k);
    // The fifth-past-run header is replaced with a first line plus one line for each of places 1
    // to 5.
    g.columns()[9].header = prizes;

    for (int n = 1; n <= data.RaceTosu; ++n) {
        // A row and its horse number are written for every number up to RaceTosu. A runner that is
        // missing or not present keeps the rest of its row blank.
        const std::size_t r = g.addRow();
        g.cell(r, kUma).text = std::to_string(n);
        g.cell(r, kUma).fontSize = kNumberFont;
        const SyussoUma* u = data.uma(n);
        if (!u || !u->present) continue;
        BracketCell(g.cell(r, kWak), std::to_string(u->Wak), *u);
        g.cell(r, kWak).fontSize = kNumberFont;
        g.cell(r, kKetto).text = u->KettoText;
        g.cell(r, kKisi).text = u->KisiText;
        if (StorePath pic = OwnerColoursPath(folders, u->BanusiCode); pic && IsRegularFile(pic.path)) {
            g.cell(r, kColours).picture = pic.path;
        }
        for (std::size_t j = 1; j <= 5; ++j) {
            const ZensoRec& z = u->Zenso[j];
            // A past run with no course name is treated as absent, and its cell stays empty. Past
            // run j goes to column kFirstRun + j - 1.
            if (z.Baba.empty()) continue;
            Cell& c = g.cell(r, kFirstRun + j - 1);
            c.text = z.TextA;
            MarkRank(c, z.Chaku, 3);
        }
    }
    return v;
}

}  // namespace velbrook
