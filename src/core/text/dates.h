#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velbrook {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CivilDate&) const = default;
};

// Parses yyyymmdd or yyyy/mm/dd; nullopt when it is not a real calendar date.
std::optional<CivilDate> parseDate(std::string_view text);
// Days since 1970-01-01 (proleptic Gregorian).
long long daysFromCivil(const CivilDate& d);
CivilDate civilFromDays(long long days);
// 0 = Sunday ... 6 = Saturday.
int weekdayOf(const CivilDate& d);
// "日" "月" "火" "水" "木" "金" "土"
std::string weekdayName(const CivilDate& d);
std::string yyyymmdd(const CivilDate& d);

}  // namespace velbrook
