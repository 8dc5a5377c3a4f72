/*
 * Builds, for one bet type of a race, how each horse's or combination's odds moved across the
 * snapshots stored in the race's odds series file. BuildOddsMovement chooses the file kind and
 * reader class for the type, and hands collect a lambda that reads one combination's odds text
 * from a reader. collect orders the snapshots and sizes the series from the most runners any
 * snapshot names. It then fills one optional value per snapshot into every series. Combination
 * series are then sorted by their odds at the latest priced snapshot and cut to `top`, and the
 * favourite's index is set last.
 */
#include "core/odds/odds_movement.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/odds/odds_types.h"
#include "core/odds/odds_util.h"
#include "core/records/odds_file.h"
#include "core/records/odds_readers.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

using odds_detail::TwoDigits;

// Kept in MovementType's enumerator order: MovementTypeName and ParseMovementType convert between
// the two by index.
constexpr std::array<std::string_view, 8> kNames{"win",  "place",  "wakren",     "umaren",
                                                 "wide", "umatan", "sanrenpuku", "sanrentan"};

// OddsTenths gives tenths, so 123 becomes 12.3; unparsable text, zero or a negative value becomes
// nullopt and shows as a gap in the series.
std::optional<double> valueOf(std::string_view text) {
    auto t = OddsTenths(text);
    if (!t || *t <= 0) return std::nullopt;
    return static_cast<double>(*t) / 10.0;
}

// Bracket numbers stay plain and horse numbers get two digits: brackets {3,5} give "3-5", horses
// {2,7} give "02-07".
std::string label(const std::vector<int>& horses, bool brackets) {
    std::string s;
    for (int h : horses) {
        if (!s.empty()) s += '-';
        s += brackets ? std::to_string(h) : TwoDigits(h);
    }
    return s;
}

// The combinations of a type among n runners, in the records' order.
std::vector<std::vector<int>> combinations(MovementType type, int n) {
    std::vector<std::vector<int>> out;
    switch (type) {
        case MovementType::Win:
        case MovementType::Place:
            for (int h = 1; h <= n; ++h) out.push_back({h});
            break;
        case MovementType::Wakren:
            // Brackets always run 1..8 whatever n is, and a bracket may pair with itself, giving 8
            // + 28 = 36 pairs even when n is 0.
            for (int a = 1; a <= 8; ++a)
                for (int b = a; b <= 8; ++b) out.push_back({a, b});
            break;
        case MovementType::Umaren:
        case MovementType::Wide:
        case MovementType::Umatan:
            // Umatan keeps both orders and the others only a < b: 18 runners give 306 exacta pairs
            // but 153 quinella or wide pairs.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (a != b && (type == MovementType::Umatan || a < b)) out.push_back({a, b});
            break;
        case MovementType::Sanrenpuku:
        case MovementType::Sanrentan:
            // The loops run first, then second, then third horse, so the order is lexicographic.
            // 18 runners give 4896 ordered triples and 816 ascending ones for sanrenpuku.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    for (int c = 1; c <= n; ++c) {
                        if (a == b || a == c || b == c) continue;
                        if (type == MovementType::Sanrenpuku && !(a < b && b < c)) continue;
                        out.push_back({a, b, c});
                    }
            break;
    }
    return out;
}

// Fills the movement from one kind's series: the snapshots ordered by time, one per time (the
// last stored), the final odds last; series for every combination of the most runners any
// snapshot names.
// yyyy + MMddhhmm of a real moment, or with MMdd "0000" for the final odds.
bool isSnapshotTime(std::string_view key) {
    // Exactly twelve digits; any other length or character counts as damaged.
    if (key.size() != 12 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // The final odds' key is accepted without checking its hour and minute digits.
    if (key.substr(4, 4) == "0000") return true;
    const auto two = [&](std::size_t at) { return (key[at] - '0') * 10 + (key[at + 1] - '0'); };
    // Only ranges are checked: the day against 1..31 for every month, the year not at all.
    return two(4) >= 1 && two(4) <= 12 && two(6) >= 1 && two(6) <= 31 && two(8) <= 23 && two(10) <= 59;
}

// A path that does not resolve, or a file that fails to read, leaves the movement with no times,
// no series and skipped at 0.
template <typename Reader, typename Text>
void collect(OddsMovement& m, const Folders& folders, std::string_view kind, std::string_view raceKey, Text text) {
    StorePath path = RaceFilePath(folders, RaceArea::Odds, kind, raceKey, {}, RaceFileExt::Odz);
    if (!path) return;
    Reader r;
    OddsFile file;
    if (!file.read(path.path, r.recordLength(), r.readsTextLines())) return;
    // Keys get "0" before a real time and "9" before the final odds. Twelve-digit times sort
    // chronologically as strings, so the map puts the final odds last. A repeated time overwrites
    // the entry, so the last snapshot stored for it is kept. Snapshot indices start at 1.
    std::map<std::string, int> byTime;  // sort key -> snapshot
    for (int i = 1; i <= file.snapshots(); ++i) {
        const std::string key = file.oddsDate(i);
        if (!isSnapshotTime(key)) {
            ++m.skipped;
            continue;
        }
        // The final odds carry no announcement time: they come last.
        const bool final = key.substr(4, 4) == "0000";
        byTime[(final ? "9" : "0") + key] = i;
    }
    // The first pass only finds the runner count: snapshots naming 16 and 18 runners give 18, and
    // each snapshot's count is capped at kMaxHorses. With no valid snapshot this stays 0, so only
    // wakren gets series.
    int runners = 0;
    for (const auto& entry : byTime) {
        r.setBytes(std::string(file.snapshot(entry.second)));
        runners = std::max(runners, std::min(r.tosu(), kMaxHorses));
    }
    const std::vector<std::vector<int>> combos = combinations(m.type, runners);
    const bool perHorse = m.type == MovementType::Win || m.type == MovementType::Place;
    m.series.resize(combos.size());
    for (std::size_t k = 0; k < combos.size(); ++k) {
        m.series[k].horses = combos[k];
        // Win and place series are labelled with the bare horse number, such as "7".
        m.series[k].label = perHorse ? std::to_string(combos[k][0]) : label(combos[k], m.type == MovementType::Wakren);
        m.series[k].odds.reserve(byTime.size());
    }
    // The second pass adds exactly one value per series for each time. Every series' odds
    // therefore has the same length as times, which latestPriced and the sort below index by.
    for (const auto& [key, i] : byTime) {
        r.setBytes(std::string(file.snapshot(i)));
        // The stored time drops the sort prefix, so it is the original yyyyMMddhhmm.
        m.times.push_back(key[0] == '9' ? std::string("確定") : key.substr(1));
        for (std::size_t k = 0; k < combos.size(); ++k) m.series[k].odds.push_back(valueOf(text(r, combos[k])));
    }
}

// The latest snapshot that priced any series; -1 when none did.
int latestPriced(const OddsMovement& m) {
    // Scans from the newest time back and returns the first time at which any series holds a
    // value.
    for (int t = static_cast<int>(m.times.size()) - 1; t >= 0; --t)
        for (const auto& s : m.series)
            if (s.odds[static_cast<std::size_t>(t)]) return t;
    return -1;
}

}  // namespace

// at() throws std::out_of_range for a value outside the enumeration.
std::string_view MovementTypeName(MovementType type) { return kNames.at(static_cast<std::size_t>(type)); }

// Only the exact lowercase names match; the bet types' display texts are not accepted here.
std::optional<MovementType> ParseMovementType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<MovementType>(i);
    return std::nullopt;
}

OddsMovement BuildOddsMovement(const Folders& folders, std::string_view raceKey, MovementType type, int top) {
    OddsMovement m;
    m.type = type;
    using H = const std::vector<int>&;
    switch (type) {
        case MovementType::Win:
            // Win, place and wakren all read the "O1" file through vWak. Each lambda indexes the
            // combination vector by the type's arity.
            collect<vWak>(m, folders, "O1", raceKey, [](const vWak& r, H h) { return r.Tan(h[0]); });
            break;
        case MovementType::Place:
            collect<vWak>(m, folders, "O1", raceKey, [](const vWak& r, H h) { return r.FukL(h[0]); });
            break;
        case MovementType::Wakren:
            collect<vWak>(m, folders, "O1", raceKey, [](const vWak& r, H h) { return r.Odds(h[0], h[1]); });
            break;
        case MovementType::Umaren:
            collect<vUma>(m, folders, "O2", raceKey, [](const vUma& r, H h) { return r.Odds(h[0], h[1]); });
            break;
        case MovementType::Wide:
            // The lower end of each odds range.
            collect<vWide>(m, folders, "O3", raceKey, [](const vWide& r, H h) { return r.WideL(h[0], h[1]); });
            break;
        case MovementType::Umatan:
            collect<vTan>(m, folders, "O4", raceKey, [](const vTan& r, H h) { return r.Odds(h[0], h[1]); });
            break;
        case MovementType::Sanrenpuku:
            collect<vFuk>(m, folders, "O5", raceKey, [](const vFuk& r, H h) { return r.Odds(h[0], h[1], h[2]); });
            break;
        case MovementType::Sanrentan:
            collect<vTan3>(m, folders, "O6", raceKey, [](const vTan3& r, H h) { return r.Odds(h[0], h[1], h[2]); });
            break;
    }
    // When nothing was priced, the series keep combination order, are not cut to `top`, and
    // favourite stays -1.
    const int ref = latestPriced(m);
    if (ref < 0) return m;
    const auto at = static_cast<std::size_t>(ref);
    // A priced series comes before an unpriced one, and lower odds come first. Two unpriced series
    // compare equal, so 5.2 sorts before none, and none versus none is false both ways.
    auto lower = [&](const MovementSeries& a, const MovementSeries& b) {
        if (a.odds[at].has_value() != b.odds[at].has_value()) return a.odds[at].has_value();
        return a.odds[at] && *a.odds[at] < *b.odds[at];
    };
    const bool perHorse = type == MovementType::Win || type == MovementType::Place;
    if (!perHorse) {
        // stable_sort keeps combination order among ties, so "01-02" stays before "01-03" at equal
        // odds. A top of 0 or less keeps every series.
        std::stable_sort(m.series.begin(), m.series.end(), lower);
        if (top > 0 && m.series.size() > static_cast<std::size_t>(top)) m.series.resize(static_cast<std::size_t>(top));
    }
    // Win and place series stay in horse order and min_element finds the lowest. For combinations
    // this is index 0 after the sort, and the first of equal odds wins.
    const auto fav = std::min_element(m.series.begin(), m.series.end(), lower);
    if (fav != m.series.end() && fav->odds[at]) m.favourite = static_cast<int>(fav - m.series.begin());
    return m;
}

}  // namespace velbrook
