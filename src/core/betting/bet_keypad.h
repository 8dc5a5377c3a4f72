#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// The bet list's stake keypad. Keys 0..9 are the digits, kKeypadDoubleZero "00", kKeypadClear
// "Ｃ"; the display holds the unit stake being typed.
inline constexpr int kKeypadKeys = 12;
inline constexpr int kKeypadDoubleZero = 10;
inline constexpr int kKeypadClear = 11;

// "０".."９", "00", "Ｃ"; empty for any other key.
std::string_view KeypadCaption(int key);

// The display after pressing a key. The display counts as its numeric value ("" when that is
// 0): "Ｃ" empties it; on an empty display "０" and "00" give "1" and a digit gives itself; a
// display of one to four characters takes the key's digits at its end and shows the absolute
// value of the result; five characters or more take nothing. An unknown key changes nothing.
std::string KeypadPress(std::string_view display, int key);

// The unit stake kept in the settings ([Bet Money] Money) as the list takes it at load: its
// numeric value as text, 100 when that is 0 or the setting is missing.
std::string UnitStakeOf(std::string_view money);

// Every key but "Ｃ" makes the new display the unit stake.
inline bool KeypadSetsStake(int key) { return key >= 0 && key < kKeypadClear; }

}  // namespace velbrook
