#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velbrook {

// Display forms of a stored odds field (digits with one implied decimal).
//   A  win, 4 digits            B  place, 4 digits       C  bracket quinella, 5 digits
//   D  quinella, exacta, trio, 6 digits                   E  wide, 5 digits
//   F  trifecta, 7 digits, trimmed before it is judged
// A field of spaces is "not offered", one of '-' or '*' characters "cancelled", zeros "no votes".
enum class OddsForm { A, B, C, D, E, F };

// "ﾄﾘｹｼ": a cancelled combination.
inline constexpr std::string_view kCancelledText = "\xEF\xBE\x84\xEF\xBE\x98\xEF\xBD\xB9\xEF\xBD\xBC";

// The odds text of a stored field in the given form.
std::string OddsText(std::string_view stored, OddsForm form);
// The same field as zOdds shows it: empty for spaces and (except form F) for zeros.
std::string ZOddsText(std::string_view stored, OddsForm form);

// A display text read as a number, in tenths: nullopt when the text is empty after trimming
// (the combination is skipped by the rankings); 0 for "ﾄﾘｹｼ" and anything that is no number.
std::optional<std::int64_t> OddsTenths(std::string_view display);
// The numeric value of a stored field as its display form reads, in tenths (see OddsTenths),
// without building the text when the field is plain digits.
std::optional<std::int64_t> StoredOddsTenths(std::string_view stored, OddsForm form);

// Tenths written in shortest decimal form: 52 -> "5.2", 99990 -> "9999".
std::string TenthsText(std::int64_t tenths);

}  // namespace velbrook
