#include "text/fixed_width.h"

#include <cmath>
#include <cstdio>

#include "text/cp932.h"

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
