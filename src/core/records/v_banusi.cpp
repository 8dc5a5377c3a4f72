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

std::string vBanusi::HonSyokinTotal(int y) const { return text(headOf(kHonSyokinTotal[y], 8)); }
std::string vBanusi::Fukasyokin(int y) const { return text(headOf(kFukasyokin[y], 8)); }
std::string vBanusi::Chakukaisu(int y, int c) const { return text(kChakukaisu(y, c)); }

}  // namespace velbrook
