#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/color.h"

namespace velbrook {

// Owners' racing colours drawn from their Japanese description (vocabulary in docs/feed.md).

enum class SilksPattern {
    VerticalStripes,    // 縦縞
    HorizontalStripes,  // 横縞
    Chevrons,           // 山形, 菱山形
    Sash,               // 襷
    OneHoop,            // 一本輪
    TwoHoops,           // 二本輪
    ThreeHoops,         // 三本輪
    Band,               // 帯
    Stars,              // 星散らし
    Spots,              // 玉散らし
    Diamonds,           // ダイヤモンド
    Chequers,           // 元禄
    CheckLines,         // 格子
    Ring,               // 蛇目
    Hash,               // 井桁
    Halves,             // 縦半分
};

struct SilksLayer {
    SilksPattern pattern;
    Rgb colour;
    bool operator==(const SilksLayer&) const = default;
};

struct SilksPart {
    std::optional<Rgb> base;         // unset: taken from the jacket (the jacket: white)
    std::vector<SilksLayer> layers;  // drawn in order over the base
    bool operator==(const SilksPart&) const = default;
};

struct SilksDesign {
    SilksPart jacket;
    SilksPart sleeves;
    SilksPart cap;
    bool operator==(const SilksDesign&) const = default;
};

inline constexpr int kSilksWidth = 50;
inline constexpr int kSilksHeight = 50;

// nullopt for an empty description (only spaces); unknown words are ignored.
std::optional<SilksDesign> parseSilks(std::string_view description);

// The picture, kSilksWidth x kSilksHeight, as 0xRRGGBB, rows from the top.
std::vector<Rgb> drawSilks(const SilksDesign& design);
// Points of the picture that belong to each part (for callers that check a drawing).
struct SilksPoint {
    int x;
    int y;
};
SilksPoint silksJacketCentre();
SilksPoint silksSleeveCentre();  // of the left sleeve
SilksPoint silksCapCentre();

// A 24-bit BMP file of the pixels (width x height, rows from the top).
std::string encodeBmp24(const std::vector<Rgb>& pixels, int width, int height);

// JVFukuFile: draws the description into path. 0 when drawn or when the description is empty
// (no file then); -118 for an empty path or one that cannot be written.
std::int32_t writeSilksBitmap(std::string_view description, const std::string& path);

}  // namespace velbrook
