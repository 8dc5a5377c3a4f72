#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// Everything on disk is CP932 (the Windows superset of Shift-JIS); everything in memory is UTF-8.

// Decodes CP932 bytes to UTF-8. Undecodable bytes become U+FFFD, one per bad byte.
std::string decodeCp932(std::string_view bytes);
// Appends the decoded text to out (no allocation when out already has room).
void decodeCp932Into(std::string_view bytes, std::string& out);

// Encodes UTF-8 text to CP932. A character CP932 lacks (or a broken UTF-8 sequence) becomes '?'.
std::string encodeCp932(std::string_view utf8);

// True when every byte is 7-bit ASCII.
bool isAscii(std::string_view bytes);

}  // namespace velbrook
