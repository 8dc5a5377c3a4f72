#include "core/text/fixed_width.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/utf8.h"

namespace velbrook {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

template <bool Wide>
std::string trimImpl(std::string_view t) {
    for (;;) {
        if (!t.empty() && t.front() == ' ') {
            t.remove_prefix(1);
        } else if (Wide && t.starts_with(kIdeographicSpace)) {
            t.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!t.empty() && t.back() == ' ') {
            t.remove_suffix(1);
        } else if (Wide && t.ends_with(kIdeographicSpace)) {
            t.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return std::string(t);
}

// Code points below U+10000 that CP932 writes as two bytes, found once by decoding every
// double-byte code.
class DoubleByteSet {
  public:
    DoubleByteSet() {
        std::string out;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead < 0xE0) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                out.clear();
                decodeCp932Into(std::string_view(pair, 2), out);
                const utf8::Char c = utf8::decodeAt(out, 0);
                if (c.size == out.size() && c.cp != U'\uFFFD' && c.cp >= 0x80 && c.cp < 0x10000) {
                    m_bits[c.cp >> 6] |= std::uint64_t{1} << (c.cp & 63);
                }
            }
        }
    }
    bool has(char32_t cp) const { return cp < 0x10000 && ((m_bits[cp >> 6] >> (cp & 63)) & 1) != 0; }

  private:
    std::array<std::uint64_t, 0x10000 / 64> m_bits{};
};

const DoubleByteSet& doubleByteSet() {
    static const DoubleByteSet set;
    return set;
}

struct CharWidth {
    std::size_t size;  // UTF-8 bytes taken
    int width;         // CP932 bytes
    bool replaced;     // CP932 lacks it: written as its replacement
};

// The CP932 width of the character at text[i], as encodeCp932 would write it.
inline CharWidth charWidthAt(const DoubleByteSet& set, std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return {1, 1, false};
    const utf8::Char c = utf8::decodeAt(text, i);
    if (c.cp >= 0xFF61 && c.cp <= 0xFF9F) return {c.size, 1, false};
    if (set.has(c.cp)) return {c.size, 2, false};
    // Rare: a character CP932 lacks, a one-way mapping or broken UTF-8; ask the encoder.
    return {c.size, static_cast<int>(encodeCp932(text.substr(i, c.size)).size()), true};
}

// Shortest decimal form of a number as VB's Str/CStr writes it ("7", "12.5", "-3").
std::string shortestDecimal(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The value of a text that is wholly a number (spaces around allowed), else nullopt.
std::optional<double> wholeNumber(std::string_view text) {
    std::string t = TrimAscii(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return LeadingNumber(t);
}

// Horse numbers of a combination as " 3- 6": each number right-aligned in two columns.
std::string joinedNumbers(std::span<double> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += '-';
        out += FixRight(shortestDecimal(values[i]), 2);
    }
    return out;
}

// Round half to even, for the month count of a long rest.
long long roundHalfEvenInt(double v) {
    double r = std::nearbyint(v);  // default rounding mode is to nearest, ties to even
    return static_cast<long long>(r);
}

}  // namespace

std::string Trim(std::string_view text) { return trimImpl<true>(text); }

std::string TrimAscii(std::string_view text) { return trimImpl<false>(text); }

int SjisLen(std::string_view text) {
    if (isAscii(text)) return static_cast<int>(text.size());
    const DoubleByteSet& set = doubleByteSet();
    int len = 0;
    for (std::size_t i = 0; i < text.size();) {
        const CharWidth c = charWidthAt(set, text, i);
        len += c.width;
        i += c.size;
    }
    return len;
}

std::string SjisMid(std::string_view text, int start, int length) {
    if (start < 1 || length <= 0) return {};
    const long long from = start - 1;
    const long long to = from + length;
    if (isAscii(text)) {
        if (static_cast<std::size_t>(from) >= text.size()) return {};
        return std::string(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
    }
    const DoubleByteSet& set = doubleByteSet();
    std::string out;
    out.reserve(static_cast<std::size_t>(length) * 2);  // a UTF-8 character is at most 1.5x its CP932 bytes
    long long pos = 0;                                  // CP932 byte offset of the current character
    for (std::size_t i = 0; i < text.size() && pos < to;) {
        const CharWidth c = charWidthAt(set, text, i);
        const long long end = pos + c.width;
        if (pos >= from && end <= to) {
            if (c.replaced) {
                out += decodeCp932(encodeCp932(text.substr(i, c.size)));
            } else {
                out.append(text, i, c.size);
            }
        } else if (end > from) {
            // A double-byte character cut by the range keeps its bytes inside the range as spaces,
            // so fixed-width columns stay aligned and no stray half-character is decoded.
            out.append(static_cast<std::size_t>(std::min(end, to) - std::max(pos, from)), ' ');
        }
        pos = end;
        i += c.size;
    }
    return out;
}

std::string FixLeft(std::string_view value, int width) {
    std::string t = Trim(value);
    if (width <= 0) return {};
    if (t.empty()) return std::string(static_cast<std::size_t>(width), ' ');
    int len = SjisLen(t);
    if (len > width) return SjisMid(t, 1, width);
    t.append(static_cast<std::size_t>(width - len), ' ');
    return t;
}

std::string FixRight(std::string_view value, int width) {
    std::string t = Trim(value);
    if (width <= 0) return {};
    if (t.empty()) return std::string(static_cast<std::size_t>(width), ' ');
    int len = SjisLen(t);
    if (len > width) return SjisMid(t, 1, width);
    return std::string(static_cast<std::size_t>(width - len), ' ') + t;
}

std::string FixNumber(std::string_view value, int width) {
    return FixRight(shortestDecimal(LeadingNumber(value)), width);
}

std::string SortedKey3(int a, int b, int c) {
    std::array<int, 3> v{a, b, c};
    std::sort(v.begin(), v.end());
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", v[0], v[1], v[2]);
    return buf;
}

std::string PairText(std::string_view a, std::string_view b) {
    auto x = wholeNumber(a);
    auto y = wholeNumber(b);
    if (!x || !y || *x == 0 || *y == 0) return {};
    std::array<double, 2> v{std::min(*x, *y), std::max(*x, *y)};
    return joinedNumbers(v);
}

std::string TrioText(std::string_view a, std::string_view b, std::string_view c) {
    std::array<std::optional<double>, 3> in{wholeNumber(a), wholeNumber(b), wholeNumber(c)};
    std::array<double, 3> v{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!in[i] || *in[i] == 0) return {};
        v[i] = *in[i];
    }
    std::sort(v.begin(), v.end());
    return joinedNumbers(v);
}

std::string IntervalText(std::string_view earlier, std::string_view later) {
    auto from = parseDate(earlier);
    auto to = parseDate(later);
    if (!from || !to) return {};
    const long long days = daysFromCivil(*to) - daysFromCivil(*from);
    // Dates in the wrong order are not a rest at all.
    if (days < 0) return {};
    const long long w = days / 7;
    if (w == 0) return "連闘";
    if (w == 1) return "1週";
    if (w <= 5) return std::to_string(w - 1) + "週";
    return std::to_string(roundHalfEvenInt(static_cast<double>(w - 1) / 4.35)) + "ヶ月";
}

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double v = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        ++i;
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            v += (text[i] - '0') * scale;
            scale /= 10;
            ++i;
            any = true;
        }
    }
    if (!any) return 0;
    return negative ? -v : v;
}

}  // namespace velbrook
