/*
 * Builds the fixed-width texts that the prediction methods share. Horse numbers are padded to two
 * characters and joined into pair and triple lines: "-" marks an unordered bet and ">" an ordered
 * one. LineHorse reads those horses back out by position. Mark strings are indexed by character
 * through UTF-8 decoding. Rounding formats the value with the VB-style formatter and parses it
 * back, so a number rounds exactly as that format shows it.
 */
#include "core/prediction/bet_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/fixed_width.h"
#include "core/text/utf8.h"
#include "core/text/vb_format.h"

namespace velbrook {

std::string_view MarkStringFor(int scored) {
    static constexpr std::string_view kShort[] = {"　　　　　　", "◎　　　　　", "◎○　　　　",
                                                  "◎○▲　　　",    "◎○▲☆　　",    "◎○▲☆△　"};
    // Negative counts fall through to the full string, the same as counts from 6 up.
    if (scored >= 0 && scored <= 5) return kShort[scored];
    return kMarks;
}

std::string MarkAt(std::string_view marks, int pos) {
    if (pos < 1) return {};
    std::size_t i = 0;
    // Each mark is several bytes long, so k counts decoded characters while i advances by bytes.
    for (int k = 1; i < marks.size(); ++k) {
        const utf8::Char c = utf8::decodeAt(marks, i);
        if (k == pos) return c.cp == U'\u3000' ? std::string() : std::string(marks.substr(i, c.size));
        i += c.size;
    }
    return {};
}

std::string UmaText(int h) { return FixRight(std::to_string(h), 2); }

std::string PairLine(int a, int b) {
    if (a > b) std::swap(a, b);
    return UmaText(a) + "-" + UmaText(b);
}

std::string OrderedLine(int a, int b) { return UmaText(a) + ">" + UmaText(b); }

std::string TrioLine(int a, int b, int c) {
    int v[3] = {a, b, c};
    std::sort(v, v + 3);
    return UmaText(v[0]) + "-" + UmaText(v[1]) + "-" + UmaText(v[2]);
}

std::string OrderedLine3(int a, int b, int c) { return UmaText(a) + ">" + UmaText(b) + ">" + UmaText(c); }

std::string BracketPair(int w1, int w2) {
    if (w1 > w2) std::swap(w1, w2);
    return std::to_string(w1) + "-" + std::to_string(w2);
}

int LineHorse(std::string_view line, int i) {
    // Each horse takes two characters and a separator, so horse i starts at byte 3i-3. For " 5>
    // 2", i=2 gives offset 3 and reads " 2", which is 2. The i<1 check below runs before this
    // offset is used.
    const std::size_t at = static_cast<std::size_t>(3 * i - 3);
    if (i < 1 || at + 2 > line.size()) return 0;
    return IntValue(line.substr(at, 2));
}

double Round4(double v) { return std::strtod(VbFormat(v, "0.0000").c_str(), nullptr); }

long long RoundWhole(double v) { return std::strtoll(VbFormat(v, "#0").c_str(), nullptr, 10); }

int IntValue(std::string_view text) {
    const double v = LeadingNumber(text);
    // Non-finite values and those beyond a billion give 0, so the int cast cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
    return static_cast<int>(v);
}

bool AddLine(SuggestedLines& list, std::string line) {
    if (line.empty()) return false;
    list.push_back(std::move(line));
    return true;
}

}  // namespace velbrook
