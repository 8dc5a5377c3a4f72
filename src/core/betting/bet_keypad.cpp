/*
 * Keypad logic for typing the unit stake: each press reads the display as a number, applies the
 * key, and prints the result with numberText, so whole values show without a decimal point.
 */
#include "core/betting/bet_keypad.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

std::string numberText(double v) {
    char buf[64];
    // Whole values below 1e15 print as integers, so 1500.0 gives "1500". Anything else uses 15
    // significant digits, so 12.5 gives "12.5".
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.15g", v);
    }
    return buf;
}

}  // namespace

std::string_view KeypadCaption(int key) {
    static constexpr std::array<std::string_view, kKeypadKeys> kCaptions{"０", "１", "２", "３", "４", "５",
                                                                         "６", "７", "８", "９", "00", "Ｃ"};
    return key >= 0 && key < kKeypadKeys ? kCaptions[static_cast<std::size_t>(key)] : std::string_view();
}

std::string UnitStakeOf(std::string_view money) {
    const double v = LeadingNumber(money);
    // A missing, zero, negative or unparsable setting gives "100".
    return v <= 0 ? "100" : numberText(v);
}

std::string KeypadPress(std::string_view display, int key) {
    const double value = LeadingNumber(display);
    // Normalising first turns "0100" into "100" and "0" into an empty display.
    const std::string shown = value == 0 ? std::string() : numberText(value);
    if (key < 0 || key >= kKeypadKeys) return shown;
    if (key == kKeypadClear) return {};
    const std::string digits = key == kKeypadDoubleZero ? "00" : std::string(1, static_cast<char>('0' + key));
    // A leading zero is never shown; a zero key on an empty display starts the stake at 1.
    if (shown.empty()) return key == 0 || key == kKeypadDoubleZero ? "1" : digits;
    // The length is checked before appending, so "1234" plus "00" still gives "123400"; only five
    // characters or more refuse keys.
    if (shown.size() > 4) return shown;
    return numberText(std::fabs(LeadingNumber(shown + digits)));
}

}  // namespace velbrook
