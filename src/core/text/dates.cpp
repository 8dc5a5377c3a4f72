/*
 * Parses yyyymmdd or yyyy/mm/dd text into a checked CivilDate, converts between civil dates and a
 * day count from 1970-01-01 in both directions, and derives the weekday and compact text from
 * them. weekdayOf and weekdayName go through daysFromCivil.
 */
#include "core/text/dates.h"

#include <array>
#include <cstdio>

namespace velbrook {
namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Only called after allDigits has passed, and on at most four digits, so no sign handling or
// overflow check is needed.
int toInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

int daysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[static_cast<size_t>(m - 1)];
}

}  // namespace

std::optional<CivilDate> parseDate(std::string_view text) {
    std::string_view y, m, d;
    if (text.size() == 8) {
        y = text.substr(0, 4);
        m = text.substr(4, 2);
        d = text.substr(6, 2);
    } else if (text.size() == 10 && text[4] == '/' && text[7] == '/') {
        y = text.substr(0, 4);
        m = text.substr(5, 2);
        d = text.substr(8, 2);
    } else {
        return std::nullopt;
    }
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return std::nullopt;
    CivilDate c{toInt(y), toInt(m), toInt(d)};
    // The month range is tested before daysInMonth runs, so kDays is indexed only with 1..12. For
    // example, 2023/02/29 fails because 2023 is not a leap year.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month)) {
        return std::nullopt;
    }
    return c;
}

long long daysFromCivil(const CivilDate& date) {
    long long y = date.year;
    const unsigned m = static_cast<unsigned>(date.month);
    const unsigned d = static_cast<unsigned>(date.day);
    // The year is counted from March, so the leap day ends it. Tracing 1970-01-01: y=1969, era=4,
    // yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Floors the division for negative years, so yoe stays within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CivilDate civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int weekdayOf(const CivilDate& d) {
    long long z = daysFromCivil(d);
    // Day 0 is a Thursday (4). Since % truncates toward zero, negative days need their own branch
    // to stay in 0..6. For example, z=-11 gives (-6)+6=0, a Sunday.
    return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

std::string weekdayName(const CivilDate& d) {
    static constexpr std::array<const char*, 7> kNames{"日", "月", "火", "水", "木", "金", "土"};
    return kNames[static_cast<size_t>(weekdayOf(d))];
}

std::string yyyymmdd(const CivilDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

}  // namespace velbrook
