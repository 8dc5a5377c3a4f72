#include "core/grid/color.h"

#include <cstdio>

namespace velbrook {

std::string rgbHex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

}  // namespace velbrook
