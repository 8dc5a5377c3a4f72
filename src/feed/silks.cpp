/*
 * Turns a Japanese description of racing colours into a design and draws it as a 50 by 50 bitmap.
 * parseSilks splits the text into segments and reads each one with a longest-match scan over the
 * colour and pattern words. The sleeve and cap words in a segment send it to the sleeves or the
 * cap, and any other segment goes to the jacket. drawSilks sorts each pixel into cap, jacket,
 * sleeve or ground, outlines the edge of each part and colours the inside from the part's base and
 * pattern layers. encodeBmp24 packs the pixels into a 24-bit BMP, and writeSilksBitmap runs all
 * three in that order.
 */
#include "feed/silks.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "core/records/atomic_file.h"

namespace velbrook {
namespace {

// Drawn on every pixel at the edge of a part.
constexpr Rgb kOutline = 0x404040;

struct ColourWord {
    std::string_view word;
    Rgb rgb;
};
// Several words share one value, so differently worded descriptions can draw the same colour.
constexpr std::array<ColourWord, 19> kColours{{
    {"白", 0xFFFFFF},     {"黒", 0x1A1A1A},     {"赤", 0xE60012}, {"青", 0x0050C8},   {"黄", 0xFFE100},
    {"緑", 0x00963C},     {"紫", 0x7D2E8C},     {"桃", 0xFF9EC4}, {"水色", 0x7FD0F0}, {"茶", 0x8B5A2B},
    {"えんじ", 0x9E1C36}, {"ねずみ", 0x9A9A9A}, {"灰", 0x9A9A9A}, {"鼠", 0x9A9A9A},   {"薄紫", 0xBFA6DB},
    {"橙", 0xFF8C1A},     {"紺", 0x1F2F6B},     {"金", 0xD4AF37}, {"銀", 0xC0C0C0},
}};

struct PatternWord {
    std::string_view word;
    SilksPattern pattern;
};
// Two words map to Chevrons; a segment keeps only the first pattern it names.
constexpr std::array<PatternWord, 17> kPatterns{{
    {"縦縞", SilksPattern::VerticalStripes},
    {"横縞", SilksPattern::HorizontalStripes},
    {"菱山形", SilksPattern::Chevrons},
    {"山形", SilksPattern::Chevrons},
    {"襷", SilksPattern::Sash},
    {"一本輪", SilksPattern::OneHoop},
    {"二本輪", SilksPattern::TwoHoops},
    {"三本輪", SilksPattern::ThreeHoops},
    {"帯", SilksPattern::Band},
    {"星散らし", SilksPattern::Stars},
    {"玉散らし", SilksPattern::Spots},
    {"ダイヤモンド", SilksPattern::Diamonds},
    {"元禄", SilksPattern::Chequers},
    {"格子", SilksPattern::CheckLines},
    {"蛇目", SilksPattern::Ring},
    {"井桁", SilksPattern::Hash},
    {"縦半分", SilksPattern::Halves},
}};

constexpr std::string_view kSleeveWord = "袖";
constexpr std::string_view kCapWord = "帽";

// Byte length of a UTF-8 character from its lead byte; a continuation or invalid byte counts as 1,
// so every scan always advances.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Splits at "，" "," "、" and ASCII or ideographic spaces.
std::vector<std::string_view> segmentsOf(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kSeparators{"，", ",", "、", " ", "　", "\t"};
    std::vector<std::string_view> out;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        std::size_t sepLen = 0;
        for (auto sep : kSeparators) {
            if (text.substr(i, sep.size()) == sep) {
                sepLen = sep.size();
                break;
            }
        }
        if (sepLen == 0) {
            // Stepping a whole character at a time means a multi-byte separator is only matched at
            // a character start.
            i += utf8Length(static_cast<unsigned char>(text[i]));
            continue;
        }
        // A run of separators gives no empty segment; "A、 B" yields "A" and "B".
        if (i > start) out.push_back(text.substr(start, i - start));
        i += sepLen;
        start = i;
    }
    // Keeps the text after the last separator; a text made only of separators gives no segments,
    // which parseSilks treats as empty.
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// What one segment says: whether it names the sleeves or the cap, every colour in order, and the
// first pattern.
struct Segment {
    bool sleeve = false;
    bool cap = false;
    std::vector<Rgb> colours;
    std::optional<SilksPattern> pattern;
};

Segment readSegment(std::string_view seg) {
    Segment s;
    std::size_t i = 0;
    while (i < seg.size()) {
        std::string_view rest = seg.substr(i);
        // At each position the longest listed word wins; on equal length the colour found first is
        // kept, because a pattern must be strictly longer to replace it.
        std::size_t best = 0;
        const ColourWord* colour = nullptr;
        const PatternWord* pattern = nullptr;
        for (const auto& c : kColours) {
            if (rest.starts_with(c.word) && c.word.size() > best) best = c.word.size(), colour = &c, pattern = nullptr;
        }
        for (const auto& p : kPatterns) {
            if (rest.starts_with(p.word) && p.word.size() > best) best = p.word.size(), pattern = &p, colour = nullptr;
        }
        if (best > 0) {
            if (colour) s.colours.push_back(colour->rgb);
            // Later patterns in the same segment are skipped.
            if (pattern && !s.pattern) s.pattern = pattern->pattern;
            i += best;
        } else if (rest.starts_with(kSleeveWord)) {
            s.sleeve = true;
            i += kSleeveWord.size();
        } else if (rest.starts_with(kCapWord)) {
            s.cap = true;
            i += kCapWord.size();
        } else {
            i += utf8Length(static_cast<unsigned char>(seg[i]));  // a word the drawing does not know
        }
    }
    return s;
}

// Weighted brightness with weights summing to 1000, compared against 160 on a 0 to 255 scale;
// white gives 255000 and is light, while 0x1A1A1A gives 26000 and is not.
bool isLight(Rgb c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r * 299 + g * 587 + b * 114 > 160000;
}

// Is the local point (x, y) of a w x h area covered by the pattern?
bool patternCovers(SilksPattern p, int x, int y, int w, int h) {
    const int cx2 = w - 1;  // twice the centre, to stay in integers
    // Half-thickness of a hoop; the 36-row jacket gives 2, so each hoop is 5 rows tall.
    const int hoop = std::max(1, h / 14);
    auto band = [&](int centre) { return std::abs(y - centre) <= hoop; };
    // Cells of period pixels, with odd cell rows shifted by half a cell; dx and dy run from
    // -period/2 to period/2-1 around the cell centre, so -5 to 4 for a period of 10.
    auto lattice = [&](int period, auto&& shape) {
        const int row = y / period;
        const int ox = (row % 2) * (period / 2);
        const int dx = ((x + ox) % period) - period / 2;
        const int dy = (y % period) - period / 2;
        return shape(dx, dy);
    };
    switch (p) {
        case SilksPattern::VerticalStripes:
            return (x / 3) % 2 == 1;
        case SilksPattern::HorizontalStripes:
            return (y / 3) % 2 == 1;
        case SilksPattern::Chevrons:
            // Adding 4w keeps the sum non-negative so % gives small positive results; the halved
            // sum covers 3 of every 8 values, forming V-shaped bands.
            return ((2 * y - std::abs(2 * x - cx2) + 4 * w) / 2 % 8) < 3;  // peaks upwards
        case SilksPattern::Sash:
            // Cross-multiplied distance from the diagonal running top-left to bottom-right; on the
            // 20x36 jacket the limit is 108, so at x=10 rows 13 to 23 are covered.
            return std::abs(y * w - x * h) <= 3 * std::max(w, h);
        case SilksPattern::OneHoop:
            return band(h / 2);
        case SilksPattern::TwoHoops:
            return band(h / 3) || band(2 * h / 3);
        case SilksPattern::ThreeHoops:
            return band(h / 4) || band(h / 2) || band(3 * h / 4);
        case SilksPattern::Band:
            // The middle 30 percent of the rows: on 36 rows, y from 12 to 23.
            return y >= h * 35 / 100 && y <= h * 65 / 100;
        case SilksPattern::Stars:
            return lattice(10, [](int dx, int dy) {
                return (dx == 0 && std::abs(dy) <= 2) || (dy == 0 && std::abs(dx) <= 2) ||
                       (std::abs(dx) == 1 && std::abs(dy) == 1);
            });
        case SilksPattern::Spots:
            return lattice(10, [](int dx, int dy) { return dx * dx + dy * dy <= 5; });
        case SilksPattern::Diamonds:
            // Diamonds of radius 3 centred at 5,5 in each 10x10 cell, with no shift between rows.
            return std::abs(x % 10 - 5) + std::abs(y % 10 - 5) <= 3;
        case SilksPattern::Chequers:
            return ((x / 6) + (y / 6)) % 2 == 1;
        case SilksPattern::CheckLines:
            return x % 7 == 3 || y % 7 == 3;
        case SilksPattern::Ring: {
            // A ring 3 pixels wide just inside radius 0.35 of the shorter side; on the jacket the
            // radius is 7, so distances 4 to 7 are covered.
            const double r2 = std::min(w, h) * 0.35;
            const double d = std::hypot(x - (w - 1) / 2.0, y - (h - 1) / 2.0);
            return d <= r2 && d >= r2 - 3;
        }
        case SilksPattern::Hash: {
            // Two 3-pixel bars each way, at the thirds across and at two and three fifths down,
            // each kept to the middle of the area.
            const bool vertical =
                (std::abs(x - w / 3) <= 1 || std::abs(x - 2 * w / 3) <= 1) && y >= h / 5 && y <= 4 * h / 5;
            const bool horizontal =
                (std::abs(y - 2 * h / 5) <= 1 || std::abs(y - 3 * h / 5) <= 1) && x >= w / 6 && x <= 5 * w / 6;
            return vertical || horizontal;
        }
        case SilksPattern::Halves:
            // Covers the right half; on a width of 20 that is x from 10.
            return 2 * x > cx2;
    }
    // Reached only for a value outside the enum.
    return false;
}

struct Area {
    // The corners are inclusive, so the jacket is 20 wide and 36 high.
    int x0, y0, x1, y1;  // inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};

constexpr Area kJacket{15, 13, 34, 48};
constexpr Area kLeftSleeve{5, 13, 14, 40};
constexpr Area kRightSleeve{35, 13, 44, 40};
constexpr Area kCap{15, 1, 34, 10};

// Rows 9 and 10 from x 20 to 34 are added as the peak; the rest is the upper half of an ellipse
// centred at 24.5,10.5, cut to the cap's columns.
bool inCap(int x, int y) {
    // A dome over the head with a peak to the right on its last two rows.
    const double dx = (x - 24.5) / 8.5, dy = (y - 10.5) / 9.5;
    if (y >= 9 && y <= 10 && x >= 20 && x <= 34) return true;
    return y <= 10 && x >= kCap.x0 && x <= kCap.x1 && dx * dx + dy * dy <= 1.0;
}

bool inRect(const Area& a, int x, int y) { return x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1; }

// Layers are tested in order in coordinates local to the area, so a later layer that covers a
// pixel overrides an earlier one.
Rgb partColour(const SilksPart& part, Rgb base, const Area& area, int x, int y) {
    Rgb c = base;
    for (const auto& l : part.layers) {
        if (patternCovers(l.pattern, x - area.x0, y - area.y0, area.w(), area.h())) c = l.colour;
    }
    return c;
}

// Writes low byte first, the order BMP fields are stored in.
void appendLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<SilksDesign> parseSilks(std::string_view description) {
    auto segments = segmentsOf(description);
    if (segments.empty()) return std::nullopt;
    SilksDesign d;
    bool firstJacket = true;
    for (auto text : segments) {
        Segment s = readSegment(text);
        // A segment naming the sleeve goes to the sleeves even if it also names the cap; one
        // naming neither goes to the jacket.
        SilksPart& part = s.sleeve ? d.sleeves : s.cap ? d.cap : d.jacket;
        const bool jacket = !s.sleeve && !s.cap;
        if (s.pattern) {
            // With two or more colours, the first is the ground and the second the pattern's
            // colour; any further colours are dropped.
            if (s.colours.size() >= 2) {
                part.base = s.colours[0];
                part.layers.push_back({*s.pattern, s.colours[1]});
            } else {
                // A pattern without its colour is drawn in white or black, whichever shows.
                Rgb colour = !s.colours.empty()                                            ? s.colours[0]
                             : isLight(part.base.value_or(d.jacket.base.value_or(kWhite))) ? 0x1A1A1A
                                                                                           : kWhite;
                part.layers.push_back({*s.pattern, colour});
            }
        } else if (!s.colours.empty() && (!jacket || firstJacket)) {
            part.base = s.colours[0];
        }
        if (jacket && (!s.colours.empty() || s.pattern)) firstJacket = false;
    }
    return d;
}

// Each point lies inside its part with all four neighbours in the same part, so it is coloured
// rather than outlined.
SilksPoint silksJacketCentre() { return {24, 30}; }
SilksPoint silksSleeveCentre() { return {9, 26}; }
SilksPoint silksCapCentre() { return {24, 6}; }

std::vector<Rgb> drawSilks(const SilksDesign& d) {
    // The sleeves and cap fall back to the jacket base, and the jacket falls back to white.
    const Rgb jacketBase = d.jacket.base.value_or(kWhite);
    const Rgb sleeveBase = d.sleeves.base.value_or(jacketBase);
    const Rgb capBase = d.cap.base.value_or(jacketBase);
    // Which part each pixel belongs to: 0 ground, 1 jacket, 2 sleeves, 3 cap.
    auto partAt = [](int x, int y) {
        // Points off the image count as ground, so a part pixel next to the border would be
        // outline.
        if (x < 0 || y < 0 || x >= kSilksWidth || y >= kSilksHeight) return 0;
        if (inCap(x, y)) return 3;
        if (inRect(kJacket, x, y)) return 1;
        if (inRect(kLeftSleeve, x, y) || inRect(kRightSleeve, x, y)) return 2;
        return 0;
    };
    std::vector<Rgb> px(static_cast<std::size_t>(kSilksWidth * kSilksHeight), kWhite);
    for (int y = 0; y < kSilksHeight; ++y) {
        for (int x = 0; x < kSilksWidth; ++x) {
            const int part = partAt(x, y);
            if (part == 0) continue;
            Rgb c = kWhite;
            // A pixel is outline when any of its four neighbours belongs to another part, so where
            // a sleeve meets the jacket, at x 14 and 15, both columns are outlined.
            if (partAt(x - 1, y) != part || partAt(x + 1, y) != part || partAt(x, y - 1) != part ||
                partAt(x, y + 1) != part) {
                c = kOutline;
            } else if (part == 1) {
                c = partColour(d.jacket, jacketBase, kJacket, x, y);
            } else if (part == 2) {
                // Pixels left of the jacket use the left sleeve's area, so each sleeve's pattern
                // starts from its own corner.
                c = partColour(d.sleeves, sleeveBase, x < kJacket.x0 ? kLeftSleeve : kRightSleeve, x, y);
            } else {
                c = partColour(d.cap, capBase, kCap, x, y);
            }
            px[static_cast<std::size_t>(y * kSilksWidth + x)] = c;
        }
    }
    return px;
}

std::string encodeBmp24(const std::vector<Rgb>& pixels, int width, int height) {
    // Rows are padded to a multiple of 4 bytes: 50 pixels take 150 bytes padded to 152, so the
    // image is 7600 bytes and the file 7654.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    std::string out;
    out.reserve(54 + imageSize);
    // A 14-byte file header followed by a 40-byte info header, which is why the pixel data starts
    // at offset 54.
    out += "BM";
    appendLe(out, 54 + imageSize, 4);
    appendLe(out, 0, 4);
    appendLe(out, 54, 4);
    appendLe(out, 40, 4);
    appendLe(out, static_cast<std::uint32_t>(width), 4);
    appendLe(out, static_cast<std::uint32_t>(height), 4);  // positive: rows stored bottom-up
    // One plane, 24 bits per pixel, no compression, and no palette entries.
    appendLe(out, 1, 2);
    appendLe(out, 24, 2);
    appendLe(out, 0, 4);
    appendLe(out, imageSize, 4);
    appendLe(out, 2835, 4);  // 72 dpi
    appendLe(out, 2835, 4);
    appendLe(out, 0, 4);
    appendLe(out, 0, 4);
    // Rows are written bottom-up, and each pixel as blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixels[static_cast<std::size_t>(y * width + x)];
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>((c >> 8) & 0xFF));
            out.push_back(static_cast<char>((c >> 16) & 0xFF));
        }
        out.append(stride - static_cast<std::uint32_t>(width) * 3, '\0');
    }
    return out;
}

std::int32_t writeSilksBitmap(std::string_view description, const std::string& path) {
    auto design = parseSilks(description);
    if (!design) return 0;
    // An empty description has already returned 0 before the path is checked, so no path is needed
    // in that case.
    if (path.empty()) return -118;
    return writeFileAtomic(path, encodeBmp24(drawSilks(*design), kSilksWidth, kSilksHeight)) ? 0 : -118;
}

}  // namespace velbrook
