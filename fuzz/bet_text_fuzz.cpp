// The bet text reader on any bytes: it never fails, never fills the list past its limit, appends
// only rows of a known bet type with a race, real horses and a stake in hundreds, and a bet file
// written from those rows reads back as the same bets.
//
// Input: a byte choosing the separator (even: space, odd: comma) and whether the list starts
// nearly full, then the file's bytes (CP932).

#include <string>

#include "core/betting/bet_file.h"
#include "core/betting/bet_text.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"
#include "fuzz_support.h"

using namespace velbrook;

namespace {

bool digits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// A number of a row: 1..highest, written without leading zeros.
void checkNumber(const std::string& s, int highest, const BetLine& l) {
    if (!digits(s) || s[0] == '0' || std::stoi(s) > highest)
        fuzz::fail("a number that is no horse", l.uma1 + "," + l.uma2 + "," + l.uma3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const char separator = mode % 2 == 0 ? ' ' : ',';
    const std::size_t prefilled = (mode & 2) ? BetList::kMaxLines - 3 : 0;
    const std::string text = decodeCp932(in.rest());

    BetList list;
    for (std::size_t i = 0; i < prefilled; ++i) list.append(BetLine{});
    const BetParseResult r = ParseBetText(list, text, separator);
    if (list.size() > BetList::kMaxLines) fuzz::fail("the list went past its limit");
    if (static_cast<std::size_t>(r.added) != list.size() - prefilled) fuzz::fail("added is not what was appended");

    BetList rows;
    for (std::size_t i = prefilled; i < list.size(); ++i) {
        const BetLine& l = list.lines()[i];
        const int horses = BetTypeHorses(l.type);
        if (horses == 0) fuzz::fail("a row of no bet type", l.type);
        if (!digits(l.race) || std::stoi(l.race) < 1) fuzz::fail("a row without a race", l.race);
        if (!digits(l.stake) || l.stake.size() < 3 || l.stake.substr(l.stake.size() - 2) != "00")
            fuzz::fail("a stake not in hundreds", l.stake);
        const int highest = l.type == "枠連" ? 8 : 18;
        checkNumber(l.uma1, highest, l);
        if (horses >= 2) checkNumber(l.uma2, highest, l);
        if (horses == 3) checkNumber(l.uma3, highest, l);
        if ((horses < 3 && !l.uma3.empty()) || (horses < 2 && !l.uma2.empty())) fuzz::fail("a number too many");
        rows.append(l);
    }

    // Saved and read back: the same bets (the venue is compared; a dated row reads back with its
    // weekday; odds are written as their value).
    BetList back;
    ParseBetText(back, BetFileText(rows), ' ');
    if (back.size() != rows.size()) fuzz::fail("a saved file reads back as other rows", BetFileText(rows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BetLine& a = rows.lines()[i];
        const BetLine& b = back.lines()[i];
        if (a.place.substr(0, 6) != b.place.substr(0, 6) || std::stoi(a.race) != std::stoi(b.race) ||
            a.type != b.type || a.uma1 != b.uma1 || a.uma2 != b.uma2 || a.uma3 != b.uma3 || a.stake != b.stake)
            fuzz::fail("a saved row reads back otherwise", BetFileLine(a));
    }
    return 0;
}
