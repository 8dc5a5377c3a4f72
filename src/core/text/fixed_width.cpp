#include "text/fixed_width.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

#include "text/cp932.h"
#include "text/dates.h"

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
    return static_cast<int>(encodeCp932(text).size());
}

std::string SjisMid(std::string_view text, int start, int length) {
    if (start < 1 || length <= 0) return {};
    std::string bytes = encodeCp932(text);
    auto from = static_cast<std::size_t>(start - 1);
    if (from >= bytes.size()) return {};
    return decodeCp932(std::string_view(bytes).substr(from, static_cast<std::size_t>(length)));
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
