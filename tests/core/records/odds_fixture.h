#pragma once

// Odds records built inside tests: a header, then entries placed by combination.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/records/odds_index.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook::test {

struct OddsKind {
    std::string_view id;
    std::size_t length;
    int entryLength;
    int oddsOffset;  // within the entry
    int oddsLength;
};

inline constexpr OddsKind kO2{"O2", 2042, 13, 4, 6};
inline constexpr OddsKind kO3{"O3", 2654, 17, 4, 5};
inline constexpr OddsKind kO4{"O4", 4031, 13, 4, 6};
inline constexpr OddsKind kO5{"O5", 12293, 15, 6, 6};
inline constexpr OddsKind kO6{"O6", 83285, 17, 6, 7};

// An odds record of race 2024-01-06 Tokyo 11R announced at mmddhhmm with tosu runners.
inline RecordBuilder oddsRecord(std::string_view id, std::size_t length, std::string_view mmddhhmm, int tosu,
                                std::string_view year = "2024") {
    char t[8];
    std::snprintf(t, sizeof t, "%02d", tosu);
    RecordBuilder b(id, length);
    b.put(3, "1").put(4, "20240106").raceKey(std::string(year) + "0106", "05", "11").put(28, mmddhhmm);
    b.put(36, t).put(38, t).put(40, "7");
    return b;
}

inline std::string two(int n) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d", n);
    return t;
}

// Entry k of a combination kind: the horses and the stored odds field.
inline void putEntry(RecordBuilder& b, const OddsKind& kind, int k, std::initializer_list<int> horses,
                     std::string_view odds) {
    int pos = 41 + kind.entryLength * (k - 1);
    for (int h : horses) {
        b.put(pos, two(h));
        pos += 2;
    }
    b.put(41 + kind.entryLength * (k - 1) + kind.oddsOffset, odds);
}

// Odds text of `tenths` in a field of `len` digits.
inline std::string oddsField(long long tenths, int len) {
    std::string s = std::to_string(tenths);
    return std::string(static_cast<std::size_t>(len) - s.size(), '0') + s;
}

// A trifecta line (the record without its CR LF) announced at mmddhhmm, every combination of
// tosu runners priced by price(a, b, c) in tenths.
template <typename Price>
std::string trifectaLine(std::string_view mmddhhmm, int tosu, Price price) {
    RecordBuilder b = oddsRecord("O6", kO6.length, mmddhhmm, tosu);
    for (int a = 1; a <= tosu; ++a)
        for (int c2 = 1; c2 <= tosu; ++c2)
            for (int c3 = 1; c3 <= tosu; ++c3)
                if (a != c2 && a != c3 && c2 != c3)
                    putEntry(b, kO6, TrifectaIndex(a, c2, c3), {a, c2, c3}, oddsField(price(a, c2, c3), 7));
    std::string s = b.str();
    s.resize(s.size() - 2);
    return s;
}

}  // namespace velbrook::test
