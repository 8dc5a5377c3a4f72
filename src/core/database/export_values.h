#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

// Turning the readers' display texts into the database's values. Every function gives nothing
// (NULL) for a text that is not the value it reads: blanks, "ﾄﾘｹｼ", "不", "----".

// "yyyymmdd" or "yyyy/mm/dd" as "yyyy-mm-dd"; empty unless it is a real date.
std::string IsoDate(std::string_view text);
// A whole number, spaces around it allowed, an optional sign ("+4", " 12").
std::optional<std::int64_t> IntOf(std::string_view text);
// A decimal number ("  3.4", "-0.2", "55.0").
std::optional<double> RealOf(std::string_view text);
// An amount in units of 10,000 yen, in yen.
std::optional<std::int64_t> ManYen(std::string_view text);
// A finishing time "mss.t" as four digits ("1345" = 1:34.5), in seconds.
std::optional<double> RaceTimeSeconds(std::string_view text);
// A predicted time "m.ss.ff" ("1.34.56"), in seconds.
std::optional<double> MiningTimeSeconds(std::string_view text);
// An odds announcement key "yyyyMMddhhmm" as "yyyy-mm-dd hh:mm"; nothing for a record without
// one (month "00": the final odds).
std::optional<std::string> SnapshotTime(std::string_view key);
// The horse (or bracket) numbers of a combination text: " 3- 7-12", "1-2", "12>10> 9" (in order).
std::vector<std::optional<std::int64_t>> ComboNumbers(std::string_view combo);
// Spaces (ASCII and full-width) cut from both ends.
std::string Trimmed(std::string_view text);
// The two parts joined by one space, either left out when empty.
std::string JoinSpaced(const std::string& a, const std::string& b);

}  // namespace velbrook
