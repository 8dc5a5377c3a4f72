/*
 * Turns stored odds fields (digits with one implied decimal) into display text and into integer
 * tenths. Each form has a rule giving its integer width and the texts for blank and zero fields.
 * OddsText judges a field as blank, zero, cancelled or a number, in that order. ZOddsText filters
 * blanks and zeros before calling it. StoredOddsTenths parses plain digit fields directly and
 * otherwise reads back the text OddsText produces.
 */
#include "core/records/odds_format.h"

#include <algorithm>
#include <cmath>

#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

bool allOf(std::string_view s, auto pred) { return std::all_of(s.begin(), s.end(), pred); }

// An empty view also counts as spaces, since all_of holds on an empty range; the other three tests
// require at least one character.
bool spaces(std::string_view s) {
    return allOf(s, [](char c) { return c == ' '; });
}
bool zeros(std::string_view s) {
    return !s.empty() && allOf(s, [](char c) { return c == '0'; });
}
bool cancelled(std::string_view s) {
    return !s.empty() && allOf(s, [](char c) { return c == '-' || c == '*'; });
}
bool digits(std::string_view s) {
    return !s.empty() && allOf(s, [](char c) { return c >= '0' && c <= '9'; });
}

struct FormRule {
    int width;                                // digits before the decimal in the shown text
    std::string_view onSpaces;                // text for a field of spaces
    std::optional<std::string_view> onZeros;  // text for zeros; nullopt: shown as a number
};

// Each width is the field's digit count minus the one tenth digit: form D's 6-digit field has 5
// before the point, and form F's 7-digit field has 6.
FormRule rule(OddsForm form) {
    switch (form) {
        case OddsForm::A:
            return {3, "     ", std::string_view("1000")};
        case OddsForm::B:
            return {3, "     ", std::string_view("     ")};
        case OddsForm::C:
            return {4, "     ", std::string_view("     ")};
        case OddsForm::D:
            return {5, "      ", std::nullopt};
        case OddsForm::E:
            return {4, "      ", std::nullopt};
        case OddsForm::F:
            return {6, "", std::nullopt};
    }
    return {0, "", std::nullopt};
}

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The first `width` characters as a right-aligned number, ".", the last character.
std::string numberText(std::string_view s, int width) {
    // For a form-A field "0052", width 3 passes "005" as the integer part and the last character
    // "2" becomes the tenth.
    std::string out = FixNumber(s.substr(0, static_cast<std::size_t>(width)), width);
    out += '.';
    if (!s.empty()) out += s.back();
    return out;
}

}  // namespace

std::string OddsText(std::string_view s, OddsForm form) {
    const FormRule r = rule(form);
    // Form F is trimmed before the tests, so a padded field is judged by its content, and an
    // all-blank one becomes F's empty onSpaces text.
    if (form == OddsForm::F) s = trimSpaces(s);
    if (spaces(s)) return std::string(r.onSpaces);
    if (r.onZeros && zeros(s)) return std::string(*r.onZeros);
    if (cancelled(s)) return std::string(kCancelledText);
    return numberText(s, r.width);
}

std::string ZOddsText(std::string_view s, OddsForm form) {
    if (spaces(s)) return {};
    // Form F zeros pass on to OddsText, whose F rule has no zero text, so they are shown as a
    // number.
    if (form != OddsForm::F && zeros(s)) return {};
    return OddsText(s, form);
}

std::optional<std::int64_t> OddsTenths(std::string_view display) {
    std::string_view t = trimSpaces(display);
    if (t.empty()) return std::nullopt;
    // llround takes the nearest tenth of the parsed double instead of truncating it.
    return static_cast<std::int64_t>(std::llround(LeadingNumber(t) * 10));
}

std::optional<std::int64_t> StoredOddsTenths(std::string_view s, OddsForm form) {
    const FormRule r = rule(form);
    std::string_view t = form == OddsForm::F ? trimSpaces(s) : s;
    // The common case: digits shown as digits / 10.
    if (digits(t) && t.size() == static_cast<std::size_t>(r.width) + 1 && !(r.onZeros && zeros(t))) {
        std::int64_t v = 0;
        for (char c : t) v = v * 10 + (c - '0');
        return v;
    }
    return OddsTenths(OddsText(s, form));
}

// Works on the magnitude and prefixes the sign: -52 gives "-5.2", and 100 gives "10" because a
// zero tenth is left off.
std::string TenthsText(std::int64_t tenths) {
    const bool negative = tenths < 0;
    const std::int64_t a = negative ? -tenths : tenths;
    std::string out = negative ? "-" : "";
    out += std::to_string(a / 10);
    if (a % 10 != 0) {
        out += '.';
        out += static_cast<char>('0' + a % 10);
    }
    return out;
}

}  // namespace velbrook
