/*
 * Reads combination-odds records whose fixed-width entries are described by m_layout: entry k
 * begins with two bytes per horse number and holds its odds at oddsOffset. Each bet type maps
 * horse numbers to an entry index with PairIndex, ExactaIndex, TrioIndex or TrifectaIndex, then
 * reads odds or horse numbers from that entry. For popularity, oddsTenths parses every entry's
 * odds once and caches them until onLoaded clears the cache. The per-horse sums of the
 * combinations each horse takes part in then go to rankHorses.
 */
#include "core/records/odds_index.h"
#include "core/records/odds_readers.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

// What a zero odds value (no votes, or cancelled) adds to a horse's sum, in tenths.
constexpr std::int64_t kZeroPair = 99999;       // 9999.9
// Trio uses the same zero substitute as the two-horse types. Only trifecta uses a larger one.
constexpr std::int64_t kZeroTrio = 99999;       // 9999.9
constexpr std::int64_t kZeroTrifecta = 999999;  // 99999.9

}  // namespace

// Clears the cached ranking and parsed odds so that the next oddsTenths call parses the current
// record instead of returning values from the previous one.
void ComboOddsRecord::onLoaded() {
    m_ranking.clear();
    m_tenthsValid = false;
}

std::string_view ComboOddsRecord::storedOdds(int k) const {
    if (k < 1 || k > m_layout.entries) return {};
    return raw(kBase + m_layout.entryLength * (k - 1) + m_layout.oddsOffset, m_layout.oddsLength);
}

std::string ComboOddsRecord::zOdds(int k) const {
    if (k < 1 || k > m_layout.entries) return {};
    return ZOddsText(storedOdds(k), m_layout.form);
}

// Horse i of an entry occupies two bytes at offset 2 * (i - 1). A blank slot gives "" instead of
// being passed to FixNumber.
std::string ComboOddsRecord::entryHorse(int k, int i) const {
    if (k < 1 || k > m_layout.entries || i < 1 || i > m_layout.horses) return {};
    const int pos = kBase + m_layout.entryLength * (k - 1) + 2 * (i - 1);
    if (blank(pos, 2)) return {};
    return FixNumber(raw(pos, 2), 2);
}

// Joins the horse numbers with '-'. A blank slot leaves an empty part, so the dashes still line
// up, as in "01--03".
std::string ComboOddsRecord::zUma(int k) const {
    if (k < 1 || k > m_layout.entries) return {};
    std::string out = entryHorse(k, 1);
    for (int i = 2; i <= m_layout.horses; ++i) {
        out += '-';
        out += entryHorse(k, i);
    }
    return out;
}

// Gives "" for index 0, for a record with no runners, or when any requested horse number is above
// the runner count. An index past the entries still reaches storedOdds, which returns an empty
// view.
std::string ComboOddsRecord::comboOdds(int k, std::initializer_list<int> horses) const {
    const int n = tosu();
    if (k == 0 || n == 0) return {};
    for (int h : horses)
        if (h > n) return {};
    return OddsText(storedOdds(k), m_layout.form);
}

// Unlike entryHorse, there is no blank check here: every slot goes through FixNumber as stored.
std::string ComboOddsRecord::comboUma(int k) const {
    if (k < 1 || k > m_layout.entries) return {};
    const int pos = kBase + m_layout.entryLength * (k - 1);
    std::string out = FixNumber(raw(pos, 2), 2);
    for (int i = 2; i <= m_layout.horses; ++i) {
        out += '-';
        out += FixNumber(raw(pos + 2 * (i - 1), 2), 2);
    }
    return out;
}

// Parsed once per loaded record. An entry whose odds do not parse stays -1, and a parsed value is
// capped at INT32_MAX to fit the 32-bit cache.
const std::vector<std::int32_t>& ComboOddsRecord::oddsTenths() const {
    if (!m_tenthsValid) {
        m_tenths.assign(static_cast<std::size_t>(m_layout.entries), -1);
        for (int k = 1; k <= m_layout.entries; ++k) {
            auto v = StoredOddsTenths(storedOdds(k), m_layout.form);
            if (v)
                m_tenths[static_cast<std::size_t>(k - 1)] =
                    static_cast<std::int32_t>(std::min<std::int64_t>(*v, INT32_MAX));
        }
        m_tenthsValid = true;
    }
    return m_tenths;
}

namespace {

// Adds entry k's odds to sum: skipped entries add nothing, a zero adds `zero`.
inline void addOdds(std::int64_t& sum, const std::vector<std::int32_t>& tenths, int k, std::int64_t zero) {
    // The index functions can give a value below 1, and such a combination adds nothing. The index
    // must not exceed the entry count, because it is used as a position in tenths without a bound
    // check.
    if (k < 1) return;
    const std::int32_t v = tenths[static_cast<std::size_t>(k - 1)];
    // -1 marks odds that did not parse; they are left out of the sum rather than counted as zero.
    if (v < 0) return;
    // A zero is replaced by the bet type's substitute, for example 99999 tenths for a pair, so
    // that horses with unbacked combinations sort as long shots.
    sum += v == 0 ? zero : v;
}

// Per-horse sums over the pairs (h, j), j != h, of n runners.
template <typename IndexFn>
std::vector<std::int64_t> pairSums(int n, const std::vector<std::int32_t>& tenths, IndexFn index) {
    // Visits each ordered pair (h, j), which is n * (n - 1) calls. For symmetric indexes such as
    // PairIndex, the same combination is therefore added once to each of its two horses.
    std::vector<std::int64_t> sums(static_cast<std::size_t>(n), 0);
    for (int h = 1; h <= n; ++h)
        for (int j = 1; j <= n; ++j)
            if (j != h) addOdds(sums[static_cast<std::size_t>(h - 1)], tenths, index(h, j), kZeroPair);
    return sums;
}

// Per-horse sums over the triples (axis, h, j); the axis itself sums 0. An axis outside the
// runners names no combination, so every sum stays 0.
template <typename IndexFn>
std::vector<std::int64_t> axisSums(int n, int axis, const std::vector<std::int32_t>& tenths, IndexFn index,
                                   std::int64_t zero) {
    // With n = 3 and axis 1, horse 2 sums only index(1, 2, 3) and horse 3 sums only index(1, 3,
    // 2).
    std::vector<std::int64_t> sums(static_cast<std::size_t>(n), 0);
    if (axis < 1 || axis > n) return sums;
    for (int h = 1; h <= n; ++h) {
        if (h == axis) continue;
        std::int64_t& sum = sums[static_cast<std::size_t>(h - 1)];
        for (int j = 1; j <= n; ++j)
            if (j != h && j != axis) addOdds(sum, tenths, index(axis, h, j), zero);
    }
    return sums;
}

}  // namespace

// O2 quinella

std::string vUma::Odds(int no1, int no2) const { return comboOdds(PairIndex(no1, no2), {no1, no2}); }

std::string vUma::Uma(int no1, int no2) const { return comboUma(PairIndex(no1, no2)); }

// Quinella popularity: each horse is ranked by its summed pair odds.
void vUma::Odds_Ninki() { rankHorses(pairSums(tosu(), oddsTenths(), PairIndex)); }

// O3 wide

std::string vWide::WideL(int no1, int no2) const { return comboOdds(PairIndex(no1, no2), {no1, no2}); }

std::string vWide::Uma(int no1, int no2) const { return comboUma(PairIndex(no1, no2)); }

// Wide popularity uses the stored wide odds with the same pair sums as the quinella.
void vWide::Odds_Ninki() { rankHorses(pairSums(tosu(), oddsTenths(), PairIndex)); }

// O4 exacta

std::string vTan::Odds(int first, int second) const { return comboOdds(ExactaIndex(first, second), {first, second}); }

std::string vTan::Uma(int first, int second) const { return comboUma(ExactaIndex(first, second)); }

// Exacta sums take both finishing orders, because pairSums visits (h, j) and (j, h).
void vTan::Odds_Ninki() { rankHorses(pairSums(tosu(), oddsTenths(), ExactaIndex)); }

// O5 trio

std::string vFuk::Odds(int no1, int no2, int no3) const { return comboOdds(TrioIndex(no1, no2, no3), {no1, no2, no3}); }

std::string vFuk::Uma(int no1, int no2, int no3) const { return comboUma(TrioIndex(no1, no2, no3)); }

// Ranks the other horses by their trio odds with the given axis horse; the axis horse's own sum
// stays 0.
void vFuk::Odds_Ninki(int axis) { rankHorses(axisSums(tosu(), axis, oddsTenths(), TrioIndex, kZeroTrio)); }

// O6 trifecta

std::string vTan3::Odds(int first, int second, int third) const {
    return comboOdds(TrifectaIndex(first, second, third), {first, second, third});
}

std::string vTan3::Uma(int first, int second, int third) const { return comboUma(TrifectaIndex(first, second, third)); }

// Same as trio but through TrifectaIndex, so the axis horse is fixed as the first finisher.
void vTan3::Odds_Ninki(int axis) { rankHorses(axisSums(tosu(), axis, oddsTenths(), TrifectaIndex, kZeroTrifecta)); }

}  // namespace velbrook
