/*
 * Builds the payouts grid of one racing day from its HR payout files. FillPayDay chooses the files
 * through DayFiles and gives each race three rows. Into them it copies the first three entries of
 * each bet type from the JvPay reader, and RefundText's list of refunded horses goes in the first
 * row's last column. Both day folders must resolve, or the grid stays header-only.
 */
#include "core/meetings/pay_day.h"

#include <vector>

#include "core/meetings/store_days.h"
#include "core/records/jv_pay.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"

namespace velbrook {

Grid PayDayLayout() {
    constexpr Align C = Align::Center, R = Align::Right;
    Grid g({{"発走", 900, C},  {"単勝", 600, C},           {"配当", 800, R},  {"複勝", 600, C},
            {"配当", 800, R},  {"複勝", 600, C},           {"配当", 800, R},  {"枠連", 800, C},
            {"配当", 900, R},  {"馬連", 800, C},           {"配当", 900, R},  {"馬単", 800, C},
            {"配当", 1200, R}, {"ワイド", 800, C},         {"配当", 900, R},  {"ワイド", 800, C},
            {"配当", 900, R},  {"３連複", 1000, C},        {"配当", 1200, R}, {"３連単", 1000, C},
            {"配当", 1200, R}, {"返還", 1500, Align::Left}});
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(10.5);
    return g;
}

std::string RefundText(const JvPay& pay) {
    // When the flag passes, only horse slots 1 to 18 are checked for a refund.
    if (LeadingNumber(pay.Henkan(1)) != 1) return {};
    std::string text;
    for (int n = 1; n <= 18; ++n) {
        if (pay.HenkanUma(n) == "1") text += std::to_string(n) + "番　";
    }
    return TrimAscii(text);
}

Grid FillPayDay(const Folders& folders, const std::string& day) {
    Grid g = PayDayLayout();
    const StorePath raceDay = RaceDayFolder(folders, RaceArea::Race, day);
    const StorePath oddsDay = RaceDayFolder(folders, RaceArea::Odds, day);
    // Both folders are required, even when the race folder's files are the ones used.
    if (!raceDay || !oddsDay) return g;
    // skipZero is false, so every HR file of the day is listed, including names that contain
    // "00.txt".
    std::vector<std::string> files = DayFiles(raceDay.path, "HR", day, false);
    if (files.empty()) files = DayFiles(oddsDay.path, "HR", day, false);
    // k counts races from 1, so k % 2 == 0 stripes the second, fourth and later races. The stripe
    // is painted before the file is read, so a race that fails to load is still striped.
    for (std::size_t k = 1; k <= files.size(); ++k) {
        const std::size_t first = g.rowCount();
        for (int j = 0; j < 3; ++j) g.addRow();
        if (k % 2 == 0) {
            for (std::size_t r = first; r < first + 3; ++r) {
                for (std::size_t c = 0; c < g.columnCount(); ++c) g.cell(r, c).back = kPayStripe;
            }
        }
        JvPay pay;
        if (!pay.Jv_Open(files[k - 1]) || pay.File() != kTrue) continue;
        g.cell(first, 0).text = pay.Baba() + pay.Race() + "R";
        for (int j = 1; j <= 3; ++j) {
            const std::size_t r = first + static_cast<std::size_t>(j - 1);
            auto put = [&](std::size_t c, std::string text) { g.cell(r, c).text = std::move(text); };
            put(1, pay.Tan(j));
            put(2, pay.TanPay(j));
            put(3, pay.Fuk(j));
            put(4, pay.FukPay(j));
            // Place pays up to five horses. Rows 1 and 2 put entries 4 and 5 in columns 5 and 6,
            // and row 3 leaves those columns empty. Wide uses six entries, 1 to 3 in columns 13
            // and 14 and 4 to 6 in columns 15 and 16.
            if (j <= 2) {
                put(5, pay.Fuk(j + 3));
                put(6, pay.FukPay(j + 3));
            }
            put(7, pay.Wak(j));
            put(8, pay.WakPay(j));
            put(9, pay.Uma(j));
            put(10, pay.UmaPay(j));
            put(11, pay.Tan2(j));
            put(12, pay.Tan2Pay(j));
            put(13, pay.Wide(j));
            put(14, pay.WidePay(j));
            put(15, pay.Wide(j + 3));
            put(16, pay.WidePay(j + 3));
            put(17, pay.Fuk3(j));
            put(18, pay.Fuk3Pay(j));
            put(19, pay.Tan3(j));
            put(20, pay.Tan3Pay(j));
        }
        g.cell(first, 21).text = RefundText(pay);
    }
    return g;
}

}  // namespace velbrook
