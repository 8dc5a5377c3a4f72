/*
 * Converts raw record text into typed export values: ISO dates, whole and decimal numbers, amounts
 * in 万円, race times in seconds, snapshot timestamps and the numbers of a bet combination, plus
 * helpers that trim and join text. Each converter returns nullopt, or an empty string, for text
 * that does not have its exact shape.
 */
#include "core/database/export_values.h"

#include "core/text/dates.h"

namespace velbrook {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces are cut in front; the tail also loses CR and LF.
std::string_view trimAscii(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Unchecked: callers first prove that the n characters at `at` are digits.
int digitsAt(std::string_view s, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace

std::string IsoDate(std::string_view text) {
    const auto d = parseDate(text);
    if (!d || d->year < 1) return {};
    const std::string s = yyyymmdd(*d);
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

std::optional<std::int64_t> IntOf(std::string_view text) {
    std::string_view s = trimAscii(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // At most 15 digits keeps the value inside int64; a lone sign or any non-digit gives nullopt.
    // Example: " -42\r\n" gives -42.
    if (!allDigits(s) || s.size() > 15) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return negative ? -v : v;
}

std::optional<double> RealOf(std::string_view text) {
    std::string_view s = trimAscii(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const std::size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    // Both "5." and ".5" fail, because each side present must be non-empty digits.
    if (!allDigits(whole) || whole.size() > 12 || (dot != std::string_view::npos && !allDigits(frac)) ||
        frac.size() > 6)
        return std::nullopt;
    double v = 0;
    for (char c : whole) v = v * 10 + (c - '0');
    double scale = 0.1;
    for (char c : frac) {
        v += (c - '0') * scale;
        scale /= 10;
    }
    return negative ? -v : v;
}

std::optional<std::int64_t> ManYen(std::string_view text) {
    const auto v = IntOf(text);
    if (!v) return std::nullopt;
    // "120" becomes 1200000 yen.
    return *v * 10000;
}

std::optional<double> RaceTimeSeconds(std::string_view text) {
    if (text.size() != 4 || !allDigits(text) || text == "0000") return std::nullopt;
    const int seconds = digitsAt(text, 1, 2);
    if (seconds >= 60) return std::nullopt;
    // Digits m ss t: "1234" is 1 minute, 23 seconds and 4 tenths, 83.4 seconds.
    return digitsAt(text, 0, 1) * 60 + seconds + digitsAt(text, 3, 1) / 10.0;
}

std::optional<double> MiningTimeSeconds(std::string_view text) {
    if (text.size() != 7 || text[1] != '.' || text[4] != '.') return std::nullopt;
    const std::string_view m = text.substr(0, 1), ss = text.substr(2, 2), ff = text.substr(5, 2);
    if (!allDigits(m) || !allDigits(ss) || !allDigits(ff)) return std::nullopt;
    // "1.23.45" gives 60 + 23 + 0.45 = 83.45 seconds.
    return digitsAt(m, 0, 1) * 60 + digitsAt(ss, 0, 2) + digitsAt(ff, 0, 2) / 100.0;
}

std::optional<std::string> SnapshotTime(std::string_view key) {
    if (key.size() != 12 || !allDigits(key)) return std::nullopt;
    const std::string date = IsoDate(key.substr(0, 8));
    const int hh = digitsAt(key, 8, 2), mm = digitsAt(key, 10, 2);
    // "yyyymmddhhmm" becomes "yyyy-mm-dd hh:mm" only for a valid date and a time up to 23:59.
    if (date.empty() || hh > 23 || mm > 59) return std::nullopt;
    return date + " " + std::string(key.substr(8, 2)) + ":" + std::string(key.substr(10, 2));
}

std::vector<std::optional<std::int64_t>> ComboNumbers(std::string_view combo) {
    // The numbers are separated by '-' (unordered bets) or '>' (bets in finishing order).
    std::vector<std::optional<std::int64_t>> out;
    std::size_t start = 0;
    // " 5-12" gives 5 and 12; an empty combo gives one nullopt, and "3--5" gives a nullopt between
    // 3 and 5.
    while (start <= combo.size()) {
        const std::size_t sep = combo.find_first_of("->", start);
        const std::size_t end = sep == std::string_view::npos ? combo.size() : sep;
        out.push_back(IntOf(combo.substr(start, end - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return out;
}

std::string Trimmed(std::string_view text) {
    static constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    bool cut = true;
    // Passes repeat until none removes anything, so mixed runs of spaces, tabs and kWideSpace are
    // all cut.
    while (cut) {
        cut = false;
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
            cut = true;
        } else if (text.starts_with(kWideSpace)) {
            text.remove_prefix(kWideSpace.size());
            cut = true;
        }
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
            cut = true;
        } else if (text.ends_with(kWideSpace)) {
            text.remove_suffix(kWideSpace.size());
            cut = true;
        }
    }
    return std::string(text);
}

std::string JoinSpaced(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

}  // namespace velbrook
