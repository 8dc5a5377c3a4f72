#include "core/text/vb_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velbrook {
namespace {

// A non-negative decimal number as its significant digits: value = 0.d1d2d3... x 10^exp10,
// so exp10 is the count of integer digits. No digits means zero.
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

// The value as the 15 significant digits a double shows in decimal. Rounding is decided on these
// digits, so 1.005 rounds like the 1.005 the user sees, not like the binary 1.00499999...
Decimal toDecimal(double magnitude) {
    Decimal d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);  // d.dddddddddddddde[+-]XX
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits += *p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return {};
    const auto last = d.digits.find_last_not_of('0');
    d.digits = d.digits.substr(first, last - first + 1);
    d.exp10 = exponent + 1 - static_cast<int>(first);
    return d;
}

enum class Tie { AwayFromZero, ToEven };

// Rounds to fracDigits places after the decimal point.
void roundDecimal(Decimal& d, int fracDigits, Tie tie) {
    const long long keep = static_cast<long long>(d.exp10) + fracDigits;
    if (d.digits.empty() || keep >= static_cast<long long>(d.digits.size())) return;
    if (keep < 0) {
        d = {};
        return;
    }
    const auto k = static_cast<std::size_t>(keep);
    const char decider = d.digits[k];
    bool up;
    if (decider != '5') {
        up = decider > '5';
    } else if (d.digits.find_first_not_of('0', k + 1) != std::string::npos) {
        up = true;
    } else if (tie == Tie::AwayFromZero) {
        up = true;
    } else {
        const int previous = k > 0 ? d.digits[k - 1] - '0' : 0;
        up = previous % 2 == 1;
    }
    d.digits.resize(k);
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10 += 1;
        } else {
            ++d.digits[i - 1];
        }
    }
    const auto last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d = {};
    } else {
        d.digits.resize(last + 1);
    }
}

std::string integerDigits(const Decimal& d) {
    if (d.digits.empty() || d.exp10 <= 0) return {};
    std::string out = d.digits.substr(0, static_cast<std::size_t>(d.exp10));
    out.resize(static_cast<std::size_t>(d.exp10), '0');
    return out;
}

char fractionDigit(const Decimal& d, int i) {
    const long long idx = static_cast<long long>(d.exp10) + i;
    if (idx < 0 || idx >= static_cast<long long>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(idx)];
}

// One section of a pattern, split into the pieces before the first digit placeholder (prefix),
// the integer part, the fraction part and the rest. Placeholders and literals keep their order.
struct Piece {
    enum Kind { Zero, Hash, Literal } kind;
    std::string text;  // for literals
};

struct Section {
    std::vector<Piece> integer;   // prefix literals included, in order
    std::vector<Piece> fraction;  // after the decimal point
    bool hasPoint = false;
    bool grouping = false;
    int scaleThousands = 0;  // commas right after the last integer placeholder divide by 1000 each
    int percent = 0;         // each '%' multiplies by 100
};

std::size_t utf8Length(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

Section parseSection(std::string_view p) {
    Section s;
    std::vector<Piece>* out = &s.integer;
    // Commas of the integer part, remembered with the count of placeholders seen before them.
    std::vector<std::size_t> commaAt;
    std::size_t integerPlaceholders = 0;
    auto literal = [&](std::string_view text) {
        if (!out->empty() && out->back().kind == Piece::Literal) {
            out->back().text += text;
        } else {
            out->push_back({Piece::Literal, std::string(text)});
        }
    };
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '0' || c == '#') {
            out->push_back({c == '0' ? Piece::Zero : Piece::Hash, {}});
            if (out == &s.integer) ++integerPlaceholders;
            ++i;
        } else if (c == '.' && !s.hasPoint) {
            s.hasPoint = true;
            out = &s.fraction;
            ++i;
        } else if (c == ',' && out == &s.integer) {
            commaAt.push_back(integerPlaceholders);
            ++i;
        } else if (c == '%') {
            ++s.percent;
            literal("%");
            ++i;
        } else if (c == '\\' && i + 1 < p.size()) {
            const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(p[i + 1])), p.size() - i - 1);
            literal(p.substr(i + 1, n));
            i += 1 + n;
        } else if (c == '"') {
            const std::size_t close = p.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? p.size() : close;
            literal(p.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(c)), p.size() - i);
            literal(p.substr(i, n));
            i += n;
        }
    }
    for (std::size_t placeholdersBefore : commaAt) {
        if (placeholdersBefore == integerPlaceholders) {
            ++s.scaleThousands;
        } else if (placeholdersBefore > 0) {
            s.grouping = true;
        }
    }
    return s;
}

std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && !quoted) {
            ++i;
        } else if (c == ';' && !quoted) {
            parts.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(pattern.substr(std::min(start, pattern.size())));
    return parts;
}

struct Formatted {
    std::string text;
    bool anyNonZeroDigit = false;
};

Formatted formatSection(double magnitude, const Section& s) {
    for (int i = 0; i < s.percent; ++i) magnitude *= 100;
    for (int i = 0; i < s.scaleThousands; ++i) magnitude /= 1000;

    int fracPlaces = 0;
    for (const Piece& piece : s.fraction) {
        if (piece.kind != Piece::Literal) ++fracPlaces;
    }
    Decimal d = toDecimal(magnitude);
    roundDecimal(d, fracPlaces, Tie::AwayFromZero);

    Formatted f;
    f.anyNonZeroDigit = !d.digits.empty();

    // Integer part: digits fill the placeholders from the right; surplus digits go in front of the
    // first placeholder; an empty '#' shows nothing, an empty '0' shows 0.
    const std::string digits = integerDigits(d);
    std::size_t placeholders = 0;
    for (const Piece& piece : s.integer) {
        if (piece.kind != Piece::Literal) ++placeholders;
    }
    // Each emitted integer digit, or literal, in order; commas are inserted afterwards.
    std::vector<std::string> pieces;
    std::vector<bool> isDigit;
    std::size_t seen = 0;
    const std::size_t surplus = digits.size() > placeholders ? digits.size() - placeholders : 0;
    for (const Piece& piece : s.integer) {
        if (piece.kind == Piece::Literal) {
            pieces.push_back(piece.text);
            isDigit.push_back(false);
            continue;
        }
        if (seen == 0) {
            for (std::size_t i = 0; i < surplus; ++i) {
                pieces.emplace_back(1, digits[i]);
                isDigit.push_back(true);
            }
        }
        // Position of this placeholder counted from the right (0 = units).
        const std::size_t fromRight = placeholders - 1 - seen;
        ++seen;
        if (fromRight < digits.size()) {
            pieces.emplace_back(1, digits[digits.size() - 1 - fromRight]);
            isDigit.push_back(true);
        } else if (piece.kind == Piece::Zero) {
            pieces.emplace_back("0");
            isDigit.push_back(true);
        }
    }
    std::size_t digitCount = 0;
    for (bool b : isDigit) digitCount += b ? 1 : 0;
    std::size_t digitIndex = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (isDigit[i]) {
            const std::size_t fromRight = digitCount - 1 - digitIndex;
            if (s.grouping && digitIndex > 0 && fromRight % 3 == 2) f.text += ',';
            ++digitIndex;
        }
        f.text += pieces[i];
    }

    if (s.hasPoint) f.text += '.';
    // Fraction: '#' places at the end drop their zeros; a '#' before a '0' place shows its digit.
    int lastShown = -1;
    {
        int place = 0;
        for (const Piece& piece : s.fraction) {
            if (piece.kind == Piece::Literal) continue;
            if (piece.kind == Piece::Zero || fractionDigit(d, place) != '0') lastShown = place;
            ++place;
        }
    }
    int place = 0;
    for (const Piece& piece : s.fraction) {
        if (piece.kind == Piece::Literal) {
            f.text += piece.text;
            continue;
        }
        if (place <= lastShown) f.text += fractionDigit(d, place);
        ++place;
    }
    return f;
}

std::string shortestDecimal(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

std::string VbFormat(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return {};
    if (pattern.empty()) return shortestDecimal(value);
    const auto sections = splitSections(pattern);
    const bool negative = value < 0;
    std::string_view use = sections[0];
    bool sign = negative;
    if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        use = sections[2];
    } else if (negative && sections.size() >= 2 && !sections[1].empty()) {
        use = sections[1];
        sign = false;  // the negative section writes its own sign, if any
    }
    Formatted f = formatSection(std::fabs(value), parseSection(use));
    // A value that rounds to zero shows no minus sign.
    if (sign && f.anyNonZeroDigit) return "-" + f.text;
    return f.text;
}

double RoundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    Decimal d = toDecimal(std::fabs(value));
    roundDecimal(d, digits, Tie::ToEven);
    if (d.digits.empty()) return 0.0;
    const std::string text = "0." + d.digits + "e" + std::to_string(d.exp10);
    const double magnitude = std::strtod(text.c_str(), nullptr);
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace velbrook
