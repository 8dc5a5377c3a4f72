/*
 * Decodes the owner master record through fixed text fields. Each accessor reads one Field, one
 * year block's slot of a FieldArray, or one cell of the FieldGrid through JvRecord's text.
 * PlacingText joins the six placing counts of a block into three lines.
 */
#include "core/records/v_banusi.h"

#include "core/records/field_format.h"

namespace velbrook {
namespace {

constexpr Field kBanusiCode{12, 6};
constexpr Field kBanusiName{82, 64};
constexpr Field kBanusiNameKana{146, 50};
constexpr Field kFukusyoku{296, 60};
constexpr FieldArray kHonSyokinTotal{360, 10, 60, 2};
constexpr FieldArray kFukasyokin{370, 10, 60, 2};
constexpr FieldGrid kChakukaisu{380, 6, 60, 6, 2, 6};

}  // namespace

std::string vBanusi::Year() const { return text(Field{4, 4}); }
std::string vBanusi::Month() const { return text(Field{8, 2}); }
std::string vBanusi::Day() const { return text(Field{10, 2}); }

std::string vBanusi::BanusiCode() const { return text(kBanusiCode); }
std::string vBanusi::BanusiName() const { return text(kBanusiName); }
std::string vBanusi::BanusiNameKana() const { return text(kBanusiNameKana); }
std::string vBanusi::Fukusyoku() const { return text(kFukusyoku); }

// Both prize accessors return only the leading 8 characters of the block's slot.
std::string vBanusi::HonSyokinTotal(int y) const { return text(headOf(kHonSyokinTotal[y], 8)); }
std::string vBanusi::Fukasyokin(int y) const { return text(headOf(kFukasyokin[y], 8)); }
std::string vBanusi::Chakukaisu(int y, int c) const { return text(kChakukaisu(y, c)); }

std::string PlacingText(const vBanusi& bn, int y) {
    // Only the third line's label differs between the blocks; any y other than 1 gets the career
    // spacing.
    const std::string third = y == 1 ? "3着　外　" : "3着  外　";
    return "1着 4着　" + bn.Chakukaisu(y, 1) + "-" + bn.Chakukaisu(y, 4) + "\r\n" + "2着 5着　" + bn.Chakukaisu(y, 2) +
           "-" + bn.Chakukaisu(y, 5) + "\r\n" + third + bn.Chakukaisu(y, 3) + "-" + bn.Chakukaisu(y, 6);
}

}  // namespace velbrook
