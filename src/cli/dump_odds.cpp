/*
 * Prints the members of the odds kinds O1 to O6 for the dump command. Unlike the other kinds,
 * these accept --time, which picks the snapshot current at that time, but they return false when
 * --time and --index come together. The pair kinds O2 to O4 share dumpPairs and the triple kinds
 * O5 and O6 share dumpTriples. Compile-time checks add the members that only some readers have.
 * Combination members are printed for every ordered choice of distinct horses, and the rank
 * members come only after the ranking call each reader makes.
 */
#include <string>
#include <type_traits>
#include <utility>

#include "core/grid/color.h"
#include "core/records/odds_readers.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

// The horse numbers 1 to 18, walked by every per-horse loop and every combination loop here.
constexpr int kHorses = 18;
constexpr int kBrackets = 8;
// The entry count of each single-horse list printed for O1.
constexpr int kWinEntries = 28;

// Loads the record the options ask for: the snapshot current at --time, record N with --index,
// else the last one as Jv_Open takes it. Prints File and Count; the members follow only when a
// record was loaded.
bool load(OddsRecord& r, const std::string& file, const DumpOptions& o, DumpWriter& out) {
    // An engaged but empty --time falls through to --index or to the last record.
    if (o.time && !o.time->empty()) {
        r.openAtTime(file, *o.time);
    } else if (o.index) {
        r.openIndex(file, *o.index);
    } else {
        r.openLast(file);
    }
    putFileCount(r, out);
    return r.File() != 0;
}

// When both are given the dumper returns false before loading anything.
bool conflicting(const DumpOptions& o) { return o.time && o.index; }

template <typename R>
void putHeader(const R& r, DumpWriter& out) {
    putCommon(r, out);
    putRaceKey(r, out);
    out.put("OddsTime", r.OddsTime());
    out.put("GetOddsDate", r.GetOddsDate());
}

template <typename R>
void putEntries(const R& r, DumpWriter& out) {
    for (int k = 1; k <= r.entries(); ++k) out.put("zOdds", k, r.zOdds(k));
    for (int k = 1; k <= r.entries(); ++k) out.put("zUma", k, r.zUma(k));
    for (int k = 1; k <= r.entries(); ++k) out.put("zUma1", k, r.zUma1(k));
    for (int k = 1; k <= r.entries(); ++k) out.put("zUma2", k, r.zUma2(k));
    // zUma3 is written only for readers that have it; the requires check drops the loop for the
    // others at compile time.
    if constexpr (requires { r.zUma3(1); }) {
        for (int k = 1; k <= r.entries(); ++k) out.put("zUma3", k, r.zUma3(k));
    }
}

// Every ordered pair of distinct horses. The members of the unordered kinds take their horses in
// either order, so a script may ask for Odds(2,1) as well as Odds(1,2): both are printed.
template <typename F>
void forPairs(F f) {
    // Makes 18 × 17 = 306 calls, with both (1,2) and (2,1) included.
    for (int a = 1; a <= kHorses; ++a)
        for (int b = 1; b <= kHorses; ++b)
            if (a != b) f(a, b);
}

// Every ordered triple of distinct horses, for the same reason.
template <typename F>
void forTriples(F f) {
    // Makes 18 × 17 × 16 = 4896 calls.
    for (int a = 1; a <= kHorses; ++a)
        for (int b = 1; b <= kHorses; ++b)
            for (int c = 1; c <= kHorses; ++c)
                if (a != b && a != c && b != c) f(a, b, c);
}

template <typename R>
void putRanks(const R& r, DumpWriter& out) {
    // Rank is written per horse only for readers that have it; RankUma is always written for 18
    // places.
    if constexpr (requires { r.Rank(1); }) {
        for (int h = 1; h <= kHorses; ++h) out.putInt("Rank", h, r.Rank(h));
    }
    for (int i = 1; i <= kHorses; ++i) out.putInt("RankUma", i, r.RankUma(i));
}

bool dumpO1(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (conflicting(o)) return false;
    vWak r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    out.put("GetOddsDateJV", r.GetOddsDateJV());
    out.put("Tosu", r.Tosu());
    out.put("SyussoTosu", r.SyussoTosu());
    out.putFlag("UmaOdds", r.UmaOdds());
    out.putInt("LuckeyNumber", r.LuckeyNumber());
    using Entry = std::string (vWak::*)(int) const;
    for (auto [name, get] : {std::pair<const char*, Entry>{"Tan", &vWak::Tan},
                             {"FukL", &vWak::FukL},
                             {"FukH", &vWak::FukH},
                             {"TanNinki", &vWak::TanNinki},
                             {"FukNinki", &vWak::FukNinki},
                             {"NinkiTan", &vWak::NinkiTan},
                             {"NinkiFuk", &vWak::NinkiFuk}})
        for (int i = 1; i <= kWinEntries; ++i) out.put(name, i, (r.*get)(i));
    // Every ordered pair of brackets, the same bracket twice included.
    for (int a = 1; a <= kBrackets; ++a)
        for (int b = 1; b <= kBrackets; ++b) out.put("Odds", a, b, r.Odds(a, b));
    // The same 8 × 8 = 64 cells for the bracket members.
    for (int a = 1; a <= kBrackets; ++a)
        for (int b = 1; b <= kBrackets; ++b) out.put("Wak", a, b, r.Wak(a, b));
    for (int no = 1; no <= kHorses; ++no) out.putInt("Wakjun", no, r.Wakjun(no));
    // Colours are written as hex text through rgbHex.
    for (int no = 1; no <= kHorses; ++no) out.put("WakColor", no, rgbHex(r.WakColor(no)));
    for (int no = 1; no <= kHorses; ++no) out.put("Wkcfont", no, rgbHex(r.Wkcfont(no)));
    for (int w = 1; w <= kBrackets; ++w) out.put("WkRenColor", w, rgbHex(r.WkRenColor(w)));
    for (int w = 1; w <= kBrackets; ++w) out.put("WkRenfont", w, rgbHex(r.WkRenfont(w)));
    // The three ranking calls run in this order. Every member above is read before them, and
    // WakNinki, SrtTan and SrtTanUma are read after them.
    r.Odds_Ninki();
    r.Odds_Ninki_Sort();
    r.Odds_Ninki_Sort_Wak();
    for (int w = 1; w <= kBrackets; ++w) out.put("WakNinki", w, r.WakNinki(w));
    for (int i = 1; i <= kHorses; ++i) out.put("SrtTan", i, r.SrtTan(i));
    for (int i = 1; i <= kHorses; ++i) out.putInt("SrtTanUma", i, r.SrtTanUma(i));
    return true;
}

template <typename R>
bool dumpPairs(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (conflicting(o)) return false;
    R r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    out.put("Tosu", r.Tosu());
    out.put("SyussoTosu", r.SyussoTosu());
    // UmaFlag is written only for O2 and WideL only for O3. The checks happen at compile time, so
    // the other readers need not have these members.
    if constexpr (std::is_same_v<R, vUma>) out.put("UmaFlag", r.UmaFlag());
    if constexpr (std::is_same_v<R, vWide>) {
        forPairs([&](int a, int b) { out.put("WideL", a, b, r.WideL(a, b)); });
    }
    forPairs([&](int a, int b) { out.put("Odds", a, b, r.Odds(a, b)); });
    forPairs([&](int a, int b) { out.put("Uma", a, b, r.Uma(a, b)); });
    putEntries(r, out);
    // Ranking runs after the combination and entry members are printed and before putRanks reads
    // the results.
    r.Odds_Ninki();
    putRanks(r, out);
    return true;
}

template <typename R>
bool dumpTriples(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (conflicting(o)) return false;
    R r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    out.put("Tosu", r.Tosu());
    out.put("SyussoTosu", r.SyussoTosu());
    forTriples([&](int a, int b, int c) { out.put("Odds", a, b, c, r.Odds(a, b, c)); });
    forTriples([&](int a, int b, int c) { out.put("Uma", a, b, c, r.Uma(a, b, c)); });
    putEntries(r, out);
    // The triple kinds rank with o.axis as the argument, where the pair kinds pass none.
    r.Odds_Ninki(o.axis);
    putRanks(r, out);
    return true;
}

}  // namespace

// The table that pairs each odds kind code with its dumper; the pair and triple templates are
// instantiated once per reader type.
std::vector<KindDumper> oddsDumpers() {
    return {
        {"O1", dumpO1},          {"O2", dumpPairs<vUma>},   {"O3", dumpPairs<vWide>},
        {"O4", dumpPairs<vTan>}, {"O5", dumpTriples<vFuk>}, {"O6", dumpTriples<vTan3>},
    };
}

}  // namespace velbrook::cli
