#pragma once

#include <cstdint>
#include <string>

namespace velbrook {

// A result code of the data service's control as shown to the user: the code in decimal, one
// space and its Japanese text (UTF-8). A code without a text gives the code alone.
std::string JvErrorText(std::int32_t code);

}  // namespace velbrook
