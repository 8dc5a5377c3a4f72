/*
 * Judges logged bet rows against the stored payout (HR) records and totals the list's stakes,
 * returns and balance. RunBalance walks the rows in order and reloads a JvPay only when a row's
 * day, venue or race differs from the row before. JudgeVoteRow then rewrites columns 8 to 10 from
 * that record, using PayoutCombination to put the row's numbers into the record's notation. The
 * helpers read the list's text columns as numbers and keep the sums from overflowing.
 */
#include "core/betting/vote_balance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/betting/bet_list.h"
#include "core/records/code_tables.h"
#include "core/records/jv_pay.h"
#include "core/store/meeting_table.h"
#include "core/store/store_layout.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// A horse or bracket number outside 1..99, or unreadable, gives 0, which PayoutCombination takes
// as missing.
int numberOf(const std::string& text) {
    const double v = LeadingNumber(Trim(text));
    return v >= 1 && v < 100 ? static_cast<int>(v) : 0;
}

std::string two(int v) { return FixRight(std::to_string(v), 2); }

// A whole amount of a column: "2,300" is 2300 (the payouts are written grouped); negative or
// unreadable amounts count 0.
long long amountOf(const std::string& text) {
    std::string digits;
    for (char c : Trim(text)) {
        if (c == ',') continue;
        digits += c;
    }
    const double v = LeadingNumber(digits);
    if (!(v > 0)) return 0;
    return v < 1e10 ? std::llround(v) : 9999999999LL;
}

// Overflow is only possible when a and b share a sign, so b's sign picks the limit to clamp to.
long long saturatingAdd(long long a, long long b) {
    long long r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return r;
}

// payout x stake / 100, rounded half to even as the whole-number conversion does.
long long returnOf(long long payout, long long stake) {
    unsigned long long product;
    if (__builtin_mul_overflow(static_cast<unsigned long long>(payout), static_cast<unsigned long long>(stake),
                               &product))
        return std::numeric_limits<long long>::max();
    unsigned long long q = product / 100;
    const unsigned long long r = product % 100;
    // Example: payout 135 on stake 10 gives 1350, q 13, r 50; q is odd, so the result is 14, while
    // payout 125 gives 1250 and stays 12.
    if (r > 50 || (r == 50 && q % 2 == 1)) ++q;
    return static_cast<long long>(std::min<unsigned long long>(q, std::numeric_limits<long long>::max()));
}

// The course code whose name is the venue; empty when none is.
std::string courseCodeOf(const std::string& venue) {
    for (int c = 1; c <= 10; ++c) {
        const std::string code = VbFormat(c, "00");
        if (BabaName(code) == venue) return code;
    }
    return {};
}

}  // namespace

std::string PayoutCombination(const VoteRow& row) {
    const int type = BetTypeNumber(row[2]);
    const int a = numberOf(row[3]), b = numberOf(row[4]), c = numberOf(row[5]);
    const int needed = BetTypeHorses(row[2]);
    // BetTypeHorses tells how many numbers the type needs; any needed number read as 0 leaves the
    // row without a combination.
    if (needed == 0 || a == 0 || (needed >= 2 && b == 0) || (needed == 3 && c == 0)) return {};
    switch (type) {
        case 1:
        case 2:
            return two(a);
        case 3:
            // Bracket numbers are not padded: brackets 5 and 3 give "3-5".
            return std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b));
        case 4:
        case 6:
            return two(std::min(a, b)) + "-" + two(std::max(a, b));
        case 5:
            return two(a) + ">" + two(b);
        case 7: {
            std::array<int, 3> v{a, b, c};
            std::sort(v.begin(), v.end());
            return two(v[0]) + "-" + two(v[1]) + "-" + two(v[2]);
        }
        case 8:
            return two(a) + ">" + two(b) + ">" + two(c);
        default:
            return {};
    }
}

void JudgeVoteRow(VoteRow& row, const JvPay& pay) {
    struct Slots {
        int count;
        std::string (JvPay::*combination)(int) const;
        std::string (JvPay::*payout)(int) const;
    };
    // Indexed by bet type 1..8 with slot 0 unused; count is how many payout slots of that type are
    // searched.
    static const std::array<Slots, 9> kSlots{{{0, nullptr, nullptr},
                                              {3, &JvPay::Tan, &JvPay::TanPay},
                                              {5, &JvPay::Fuk, &JvPay::FukPay},
                                              {3, &JvPay::Wak, &JvPay::WakPay},
                                              {3, &JvPay::Uma, &JvPay::UmaPay},
                                              {6, &JvPay::Tan2, &JvPay::Tan2Pay},
                                              {7, &JvPay::Wide, &JvPay::WidePay},
                                              {3, &JvPay::Fuk3, &JvPay::Fuk3Pay},
                                              {6, &JvPay::Tan3, &JvPay::Tan3Pay}}};
    // The reset comes first, so a row judged again loses an earlier hit that the record no longer
    // matches.
    row[8] = "-";
    row[9].clear();
    row[10].clear();
    const Slots& s = kSlots[static_cast<std::size_t>(BetTypeNumber(row[2]))];
    const std::string mine = PayoutCombination(row);
    if (mine.empty()) return;
    for (int k = 1; k <= s.count; ++k) {
        const std::string won = (pay.*s.combination)(k);
        if (won.empty() || won != mine) continue;
        row[8] = "○";
        row[9] = won;
        // Written grouped; RunBalance's amountOf ungroups it again when totalling.
        row[10] = VbFormat(static_cast<double>(amountOf((pay.*s.payout)(k))), "#,##0");
        return;
    }
}

std::optional<BalanceTotals> RunBalance(std::vector<VoteRow>& rows, const Folders& folders) {
    if (rows.empty()) return std::nullopt;
    BalanceTotals t;
    std::string lastKey;
    bool first = true;
    bool found = false;
    JvPay pay;
    for (VoteRow& row : rows) {
        // The key comes from the row's own text: race number truncated to two digits, column 11 as
        // yyyymmdd (empty when unreadable) and the trimmed venue.
        const std::string race = VbFormat(std::trunc(LeadingNumber(Trim(row[1]))), "00");
        const auto day = parseDate(Trim(row[11]));
        const std::string date = day ? yyyymmdd(*day) : std::string();
        const std::string venue = Trim(row[0]);
        const std::string key = date + "\t" + venue + "\t" + race;
        if (first || key != lastKey) {
            first = false;
            lastKey = key;
            // found is cleared before loading, so a failed load never lets the previous race's
            // record, still held in pay, judge this row.
            found = false;
            // Only a real race key names a file of the store.
            const std::string raceKey = date + courseCodeOf(venue) + race;
            if (IsRaceKey(raceKey)) {
                const StorePath rel = RelativeRacePath("HR", raceKey);
                JvPay loaded;
                if (rel && loaded.Jv_Open_AUTO(folders, rel.path + ".txt")) {
                    pay = std::move(loaded);
                    found = true;
                }
            }
        }
        if (found) {
            JudgeVoteRow(row, pay);
            ++t.judged;
        } else {
            // Rows without a record keep their columns 8 to 10, and that column 10 still feeds the
            // totals below.
            ++t.withoutPayouts;
        }
        const long long stake = amountOf(row[7]);
        // Payout per 100 yen scaled by the stake: 1,250 on a stake of 300 returns 3750.
        const long long back = returnOf(amountOf(row[10]), stake);
        t.stakes = saturatingAdd(t.stakes, stake);
        t.payouts = saturatingAdd(t.payouts, back);
        t.balance = saturatingAdd(t.balance, back - stake);
    }
    t.panels = {BalancePanel("購入", t.stakes), BalancePanel("払戻", t.payouts), BalancePanel("収支", t.balance)};
    return t;
}

bool BalanceRuns(const MeetingTable& meetings, const std::vector<VoteRow>& rows) {
    return !meetings.empty() && !rows.empty();
}

std::string BalancePanel(std::string_view caption, long long total) {
    return std::string(caption) + FixRight(VbFormat(static_cast<double>(total), "#,##0"), 10);
}

}  // namespace velbrook
