#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/betting/bet_list.h"

namespace velbrook {

// The bet text reader: bet files (fields separated by spaces) and bet CSV files (by commas),
// written by this program or by hand. Each line is trimmed, made narrow and upper-cased, and
// split into fields; a field names a venue, a bet type, a race ("11R"), date parts ("2024年",
// "5月", "26日", "3回"), or, once venue, race and bet type are known, the odds ("23.5"), a time
// ("15:40"), the number group ("1-2", "1=2", "1-2,3,4"; a lone number on a win or place line)
// and the stake ("1000", its last two digits taken as zeros). Venue, race, bet type and date
// parts carry over to later lines; odds, number group and stake start afresh on every line. A
// line with all of venue, race, bet type, number group and stake gives its bets; any other line
// gives none and the reading goes on.

// A field in its normal form: venue and bet type abbreviations become their names ("TK" ->
// "東京", "3連単" -> "３連単", "WIDE" -> "ワイド"), "NO", "TO", "FL", "FH" the ignored list kinds;
// any other field stays as it is. Takes a field already narrowed and upper-cased.
std::string NormaliseBetField(std::string_view field);

// The bets a number group stands for on a bet type, in the order they are generated: one number
// for win and place, two or three for the others (the rest 0). Empty when the group cannot be
// used. Bets naming a horse beyond 18 (a bracket beyond 8) or the same horse twice are left out,
// as are those beyond `limit`.
std::vector<std::array<int, 3>> ExpandNumberGroup(std::string_view type, std::string_view group,
                                                  std::size_t limit = BetList::kMaxLines);

struct BetParseResult {
    int lines = 0;      // lines read
    int betLines = 0;   // lines that gave bets
    int added = 0;      // rows appended
    bool full = false;  // the list filled up and later bets were dropped
};

// Reads bet text (UTF-8) with one field separator and appends its bets to the list, never past
// its limit.
BetParseResult ParseBetText(BetList& list, std::string_view text, char separator);

// The field separator of a bet file by its extension: ' ' for ".bet", ',' for ".csv" (any case);
// none for any other file, which "BET読込" leaves alone.
std::optional<char> BetFileSeparator(const std::filesystem::path& path);

struct BetReadResult : BetParseResult {
    std::string error;  // why the file was not read; the list is then as it was
    bool ok() const { return error.empty(); }
};

// "BET読込" of one file (CP932): its bets appended to the list with the separator of its
// extension. A file that is not a bet or CSV file, or cannot be read, adds nothing and says why.
BetReadResult ReadBetFile(BetList& list, const std::filesystem::path& path);

}  // namespace velbrook
