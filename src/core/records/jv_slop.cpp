/*
 * Turns a 60-byte HC training record into display text: the training centre, the date and hh:mm
 * time, and the cumulative times for the last 800, 600 and 400 m with their 200 m laps. Every time
 * field goes through tenths, which reads the field only when it is whole and writes seconds, a
 * point and the tenth, so joined strings line up.
 */
#include "core/records/jv_slop.h"

#include "core/records/field_format.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

constexpr Field kTresen{12, 1};
constexpr int kChokyoDate = 13;
constexpr Field kChokyoTime{21, 4};
constexpr Field kHaron4{35, 4};
constexpr Field kHaron3{42, 4};
constexpr Field kHaron2{49, 4};
constexpr Field kLap4{39, 3};
constexpr Field kLap3{46, 3};
constexpr Field kLap2{53, 3};
constexpr Field kLap1{56, 3};

// A time in tenths of a second stored as digits: blank -> empty; all zeros -> spaces as wide
// as the written form (no time taken); else the seconds right-aligned, ".", the tenth.
std::string tenths(std::string_view record, Field f) {
    auto b = wholeField(record, f);
    if (!b) return {};
    if (b->find_first_not_of(' ') == std::string_view::npos) return {};
    // A 4-byte field gives 5 spaces and a 3-byte lap gives 4.
    if (b->find_first_not_of('0') == std::string_view::npos)
        return std::string(static_cast<std::size_t>(f.len + 1), ' ');
    const int whole = f.len - 1;
    // For "0523", the first three bytes go through FixNumber with width 3, and then ".3" follows.
    return FixNumber(b->substr(0, static_cast<std::size_t>(whole)), whole) + "." +
           decodeCp932(b->substr(static_cast<std::size_t>(whole)));
}

}  // namespace

std::string JvSlop::Tresen() const {
    auto t = raw(kTresen);
    if (t == "0") return "美浦";
    if (t == "1") return "栗東";
    return {};
}

std::string JvSlop::ChokyoDate() const { return fieldDate(bytes(), kChokyoDate); }

std::string JvSlop::ChokyoTime() const {
    auto t = wholeField(bytes(), kChokyoTime);
    // Only a missing field, four spaces or "0000" give empty text; any other value is split two
    // and two around ":".
    if (!t || *t == "    " || *t == "0000") return {};
    return decodeCp932(t->substr(0, 2)) + ":" + decodeCp932(t->substr(2, 2));
}

// The space is always written, so an empty time leaves a trailing space.
std::string JvSlop::ChokyoDateTime() const { return ChokyoDate() + " " + ChokyoTime(); }

std::string JvSlop::HaronTime4() const { return tenths(bytes(), kHaron4); }
std::string JvSlop::HaronTime3() const { return tenths(bytes(), kHaron3); }
std::string JvSlop::HaronTime2() const { return tenths(bytes(), kHaron2); }
std::string JvSlop::LapTime4() const { return tenths(bytes(), kLap4); }
std::string JvSlop::LapTime3() const { return tenths(bytes(), kLap3); }
std::string JvSlop::LapTime2() const { return tenths(bytes(), kLap2); }
std::string JvSlop::LapTime1() const { return tenths(bytes(), kLap1); }

// The separators stay even when a part is empty, so the columns keep their shape.
std::string JvSlop::HaronTime() const { return HaronTime4() + " - " + HaronTime3() + " - " + HaronTime2(); }

std::string JvSlop::LapTime() const {
    return LapTime4() + " - " + LapTime3() + " - " + LapTime2() + " - " + LapTime1();
}

}  // namespace velbrook
