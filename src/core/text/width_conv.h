#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// Narrow to wide: ASCII letters, digits, symbols and space become full-width; half-width
// katakana (with voiced and semi-voiced marks combined) become full-width katakana.
std::string ToWide(std::string_view text);
// Wide to narrow: the inverse; characters with no narrow form are kept.
std::string ToNarrow(std::string_view text);

}  // namespace velbrook
