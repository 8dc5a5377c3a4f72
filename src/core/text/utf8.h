#pragma once

#include <string>
#include <string_view>

namespace velbrook::utf8 {

// One decoded character: its code point and the bytes it took. A broken sequence decodes as
// U+FFFD over the bytes its lead byte claims (at most what is left), so callers always advance.
struct Char {
    char32_t cp;
    std::size_t size;
};

inline Char decodeAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t n;
    char32_t cp;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        n = 4;
        cp = b0 & 0x07u;
    } else if (b0 >= 0xE0) {
        n = b0 < 0xF0 ? 3 : 4;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xC0) {
        n = 2;
        cp = b0 & 0x1Fu;
    } else {
        return {U'\uFFFD', 1};
    }
    if (i + n > s.size() || b0 >= 0xF8) return {U'\uFFFD', std::min(n, s.size() - i)};
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0u) != 0x80u) return {U'\uFFFD', n};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, n};
}

inline void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace velbrook::utf8
