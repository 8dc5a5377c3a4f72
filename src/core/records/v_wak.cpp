/*
 * Reads odds from a bracket-quinella record and derives three orderings from it. The field
 * accessors format the stored win, place and bracket odds. Odds_Ninki ranks the eight brackets by
 * their summed pair odds, Odds_Ninki_Sort orders horses by win odds, and Odds_Ninki_Sort_Wak
 * orders bracket pairs by stored popularity. onLoaded clears the members these three fill, so
 * after another record loads they must run again before WakNinki, SrtTan or the bracket order are
 * read.
 */
#include "core/records/bracket.h"
#include "core/records/odds_index.h"
#include "core/records/odds_readers.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

// Win entries: horse (2), odds (4), popularity (2).
constexpr FieldArray kTanOdds{44 + 2, 4, 8, 28};
// Offsets point inside each 8-character entry: kTanOdds' +2 skips the horse number, and +6 here
// reaches the popularity. The place entries below use +2, +6 and +10 the same way.
constexpr FieldArray kTanNinki{44 + 6, 2, 8, 28};
// Place entries: horse (2), lowest (4), highest (4), popularity (2).
constexpr FieldArray kFukLow{268 + 2, 4, 12, 28};
constexpr FieldArray kFukHigh{268 + 6, 4, 12, 28};
constexpr FieldArray kFukNinki{268 + 10, 2, 12, 28};
// Bracket-quinella entries: bracket 1 (1), bracket 2 (1), odds (5), popularity (2).
constexpr FieldArray kWak1{604, 1, 9, 36};
constexpr FieldArray kWak2{604 + 1, 1, 9, 36};
constexpr FieldArray kWakOdds{604 + 2, 5, 9, 36};
constexpr FieldArray kWakNinki{604 + 7, 2, 9, 36};
constexpr Field kWakSaleFlag{42, 1};

// A bracket-quinella odds value of 0 (blank, zero or cancelled) in the bracket ranking.
constexpr std::int64_t kZeroWak = 9999;  // 999.9
// The win-order key of a horse without win odds.
constexpr std::int64_t kNoWinOdds = 99990;  // 9999

// Accepts exactly two ASCII digits. popularityNumber then turns "05" into "5" and anything else
// into an empty text.
bool twoDigits(std::string_view s) { return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9'; }

std::string popularityNumber(std::string_view s) {
    if (!twoDigits(s)) return {};
    return std::to_string((s[0] - '0') * 10 + (s[1] - '0'));
}

}  // namespace

void vWak::onLoaded() {
    m_bracketRank.clear();
    m_winOrder.clear();
    m_wakOrder.clear();
}

std::string vWak::GetOddsDateJV() const {
    const std::string mm = field(28, 2);
    // A stored month of "00" falls back to the record's date.
    if (mm == "00") return JvDate();
    return Year() + "/" + mm + "/" + field(30, 2) + " " + field(32, 2) + ":" + field(34, 2);
}

std::string vWak::Week() const {
    const std::string w = RaceRecord::Week();
    return w.empty() ? std::string() : "(" + w + ")";
}

int vWak::LuckeyNumber() const { return DateDigit(xDate()); }

std::string vWak::Tan(int i) const { return kTanOdds.has(i) ? OddsText(raw(kTanOdds[i]), OddsForm::A) : ""; }

std::string vWak::FukL(int i) const { return kFukLow.has(i) ? OddsText(raw(kFukLow[i]), OddsForm::B) : ""; }

std::string vWak::FukH(int i) const { return kFukHigh.has(i) ? OddsText(raw(kFukHigh[i]), OddsForm::B) : ""; }

std::string vWak::TanNinki(int i) const {
    const std::string_view p = raw(kTanNinki[i]);
    // "00" is shown as 18; other two-digit values lose their leading zero.
    if (p == "00") return "18";
    return popularityNumber(p);
}

std::string vWak::FukNinki(int i) const {
    const std::string_view p = raw(kFukNinki[i]);
    if (p == "00") return {};
    return popularityNumber(p);
}

namespace {

std::string storedPopularity(std::string_view p, const std::string& tosu) {
    if (p == "00") return {};
    // A dash or star placeholder shows the Tosu text, while a stored "05" stays "05".
    if (p == "--" || p == "**") return tosu;
    return std::string(p);
}

}  // namespace

std::string vWak::NinkiTan(int i) const { return kTanNinki.has(i) ? storedPopularity(raw(kTanNinki[i]), Tosu()) : ""; }

std::string vWak::NinkiFuk(int i) const { return kFukNinki.has(i) ? storedPopularity(raw(kFukNinki[i]), Tosu()) : ""; }

std::string vWak::Odds(int w1, int w2) const {
    const int k = WakIndex(w1, w2);
    return k ? OddsText(raw(kWakOdds[k]), OddsForm::C) : "";
}

std::string vWak::Wak(int w1, int w2) const {
    const int k = WakIndex(w1, w2);
    if (!k) return {};
    return FixNumber(raw(kWak1[k]), 1) + "-" + FixNumber(raw(kWak2[k]), 1);
}

bool vWak::UmaOdds() const {
    if (File() != kTrue) return false;
    // Four characters from offset 12 are read as a year, and from 2005 on the answer is true.
    // Before that, fewer than 9 runners gives true, and exactly 9 gives true only when horse 8 or
    // 9 shows the cancelled text.
    if (number(12, 4) >= 2005) return true;
    const int n = tosu();
    if (n < 9) return true;
    return n == 9 && (Trim(Tan(8)) == kCancelledText || Trim(Tan(9)) == kCancelledText);
}

int vWak::Wakjun(int no) const { return velbrook::Wakjun(no, tosu()); }

Rgb vWak::WakColor(int no) const { return velbrook::WakColor(Wakjun(no)); }

Rgb vWak::Wkcfont(int no) const { return velbrook::Wkcfont(Wakjun(no)); }

Rgb vWak::WkRenColor(int w) const { return velbrook::WkRenColor(w); }

Rgb vWak::WkRenfont(int w) const { return velbrook::WkRenfont(w); }

void vWak::Odds_Ninki() {
    if (File() != kTrue) return;
    std::vector<std::int64_t> sums(8, 0);
    // Each bracket sums, in tenths, its seven pairs with the other brackets. A zero or unparsed
    // pair counts as 9999, so a bracket whose pairs are all blank sums to 69993.
    for (int w = 1; w <= 8; ++w) {
        for (int v = 1; v <= 8; ++v) {
            if (v == w) continue;
            const std::int64_t t = OddsTenths(Odds(w, v)).value_or(0);
            sums[static_cast<std::size_t>(w - 1)] += t == 0 ? kZeroWak : t;
        }
    }
    m_bracketRank.rank(sums);
}

std::string vWak::WakNinki(int w) const {
    const int r = m_bracketRank.rankOf(w);
    return r ? std::to_string(r) : std::string();
}

void vWak::Odds_Ninki_Sort() {
    if (File() != kTrue) return;
    const int n = tosu();
    std::vector<std::int64_t> keys(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const std::int64_t t = StoredOddsTenths(raw(kTanOdds[i]), OddsForm::A).value_or(0);
        // Missing or zero win odds get the fixed key, so every horse 1..n still has a key.
        keys[static_cast<std::size_t>(i - 1)] = t == 0 ? kNoWinOdds : t;
    }
    m_winOrder.rank(keys);
}

std::string vWak::SrtTan(int i) const {
    if (!m_winOrder.horseAt(i)) return {};
    return TenthsText(m_winOrder.keyAt(i));
}

void vWak::Odds_Ninki_Sort_Wak() {
    if (File() != kTrue || field(kWakSaleFlag) == "0") return;
    std::vector<int> entries;
    std::vector<std::int64_t> keys;
    for (int k = 1; k <= 36; ++k) {
        // Slots whose first bracket is zero are skipped. A missing or zero popularity becomes 36,
        // the slot count. entries[item - 1] maps SortMinOrder's 1-based items back to slot
        // numbers.
        if (number(kWak1[k]) == 0) continue;
        const std::string_view p = raw(kWakNinki[k]);
        const int popularity = twoDigits(p) ? number(kWakNinki[k]) : 0;
        entries.push_back(k);
        keys.push_back(popularity == 0 ? 36 : popularity);
    }
    m_wakOrder.clear();
    for (int item : SortMinOrder(keys)) m_wakOrder.push_back(entries[static_cast<std::size_t>(item - 1)]);
}

}  // namespace velbrook
