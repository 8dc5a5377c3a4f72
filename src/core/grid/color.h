#pragma once

#include <cstdint>
#include <string>

namespace velbrook {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

// "#RRGGBB", upper case.
std::string rgbHex(Rgb c);

}  // namespace velbrook
