/*
 * Reads RC course records, whose race key sits one byte later than RaceRecord's. The class
 * therefore derives from JvRecord and rebuilds the date and course members over its own positions.
 * The three holders repeat every 130 bytes.
 */
#include "core/records/jv_rec.h"

#include "core/records/code_tables.h"
#include "core/records/field_format.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"

namespace velbrook {
namespace {

constexpr Field kYear{13, 4};
constexpr Field kMonth{17, 2};
constexpr Field kDay{19, 2};
constexpr Field kBabaNo{21, 2};
constexpr Field kKaiji{23, 2};
constexpr Field kNichi{25, 2};
constexpr Field kRace{27, 2};
constexpr Field kRecKubun{102, 1};
constexpr Field kRecTime{103, 4};
// Holder 2's name is at 120 + 130 = 250, its weight at 328 and its jockey at 336.
constexpr FieldArray kBamei{120, 36, 130, 3};
constexpr FieldArray kFutan{198, 3, 130, 3};
constexpr FieldArray kKisi{206, 34, 130, 3};

}  // namespace

std::string JvRec::Year() const { return text(kYear); }
std::string JvRec::Month() const { return text(kMonth); }
std::string JvRec::Day() const { return text(kDay); }
std::string JvRec::BabaNo() const { return text(kBabaNo); }
std::string JvRec::Kaiji() const { return text(kKaiji); }
std::string JvRec::Nichi() const { return text(kNichi); }
std::string JvRec::Race() const { return text(kRace); }

std::string JvRec::Baba() const { return BabaName(BabaNo()); }
std::string JvRec::xDate() const { return Year() + Month() + Day(); }
std::string JvRec::JvDate() const { return Year() + "/" + Month() + "/" + Day(); }
std::string JvRec::DateBabaRace() const { return xDate() + BabaNo() + Race(); }

std::string JvRec::Week() const {
    auto d = parseDate(xDate());
    return d ? weekdayName(*d) : std::string();
}

// Only codes 1 to 4 have a name; any other byte, a blank included, gives empty text.
std::string JvRec::RecKubun() const {
    auto k = raw(kRecKubun);
    if (k == "1") return "基準タイム";
    if (k == "2") return "レコードタイム";
    if (k == "3") return "参考タイム";
    if (k == "4") return "備考タイム";
    return {};
}

std::string JvRec::RecTime() const {
    // wholeField needs all 4 bytes, so a cut record gives empty text; "1345" becomes "1.34.5".
    auto t = wholeField(bytes(), kRecTime);
    if (!t) return {};
    return decodeCp932(t->substr(0, 1)) + "." + decodeCp932(t->substr(1, 2)) + "." + decodeCp932(t->substr(3, 1));
}

std::string JvRec::Bamei(int i) const { return trimmed(kBamei[i]); }
std::string JvRec::Futan(int i) const { return fieldPointed(bytes(), kFutan[i], 2); }
std::string JvRec::Kisi(int i) const { return trimmed(kKisi[i]); }

}  // namespace velbrook
