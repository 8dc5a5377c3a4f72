#include "core/records/bracket.h"

#include <algorithm>
#include <array>

namespace velbrook {
namespace {

// Index 0 is bracket 0 (no bracket yet), 1..8 the brackets.
constexpr std::array<Rgb, 9> kWakColor{0xFFC0C0, 0xFFFFFF, 0x404040, 0xFF0000, 0x0000FF,
                                       0xFFFF00, 0x00FF00, 0xFF8000, 0xFFC0C0};
// Bracket-quinella cells show bracket 8 in a deeper pink.
constexpr std::array<Rgb, 9> kWkRenColor{0xFFC0C0, 0xFFFFFF, 0x404040, 0xFF0000, 0x0000FF,
                                         0xFFFF00, 0x00FF00, 0xFF8000, 0xFF80FF};

std::size_t colourIndex(int wak) { return (wak >= 0 && wak <= 8) ? static_cast<std::size_t>(wak) : 0; }

Rgb textOn(int wak) { return (wak >= 2 && wak <= 4) ? kWhite : kBlack; }

}  // namespace

int Wakjun(int no, int tosu) {
    // A horse number below 1 has no bracket; a number beyond the field (a stale runner count)
    // still lands in bracket 8 at most rather than in a bracket that does not exist.
    if (no < 1) return 0;
    if (tosu <= 8) return std::min(no, 8);
    const int a = tosu / 8;
    int wak;
    if ((8 - tosu % 8) * a < no) {
        const int behind = std::max(tosu - no, 0);
        wak = 8 - behind / (a + 1);
    } else {
        wak = (no - 1) / a + 1;
    }
    return std::clamp(wak, 1, 8);
}

Rgb WakColor(int wak) { return kWakColor[colourIndex(wak)]; }
Rgb WkRenColor(int wak) { return kWkRenColor[colourIndex(wak)]; }
Rgb Wkcfont(int wak) { return textOn(wak); }
Rgb WkRenfont(int wak) { return textOn(wak); }

int DateDigit(std::string_view yyyymmdd) {
    int sum = 0;
    for (char c : yyyymmdd.substr(0, 8)) {
        if (c >= '0' && c <= '9') sum += c - '0';
    }
    while (sum > 9) {
        int next = 0;
        for (; sum > 0; sum /= 10) next += sum % 10;
        sum = next;
    }
    return sum;
}

}  // namespace velbrook
