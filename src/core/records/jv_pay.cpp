/*
 * Reads the HR payout record. Each bet type is a BetLayout of equal entries in which combination,
 * payout and popularity follow one another. This lets the helpers single, joined, pay and ninki
 * serve every type from three derived FieldArrays. Wak is handled apart because its two brackets
 * are one byte each.
 */
#include "core/records/jv_pay.h"

#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

constexpr Field kTosu{28, 2};
// Bytes 50-58 cover the nine bet types, then bytes 59-86 cover the 28 horses.
constexpr FieldArray kHenkan{50, 1, 1, JvPay::kHenkanCount};
constexpr FieldArray kHenkanUma{59, 1, 1, JvPay::kHenkanUmaCount};

// Positions 406-453 (a reserved bet type) are not read.
constexpr JvPay::BetLayout kTanL{103, JvPay::kTanCount, 13, 1, 2};
// The stride is 2 * horses + 9 + the popularity length (13, 16, 18 or 19), and each block ends
// where the next starts: 142 + 5 * 13 = 207 for brackets, 294 + 7 * 16 = 406 for the reserved
// block, and 604 + 6 * 19 = 718.
constexpr JvPay::BetLayout kFukL{142, JvPay::kFukCount, 13, 1, 2};
constexpr JvPay::BetLayout kUmaL{246, JvPay::kUmaCount, 16, 2, 3};
constexpr JvPay::BetLayout kWideL{294, JvPay::kWideCount, 16, 2, 3};
constexpr JvPay::BetLayout kTan2L{454, JvPay::kTan2Count, 16, 2, 3};
constexpr JvPay::BetLayout kFuk3L{550, JvPay::kFuk3Count, 18, 3, 3};
constexpr JvPay::BetLayout kTan3L{604, JvPay::kTan3Count, 19, 3, 4};
// Bracket quinella: two 1-byte brackets take the place of one horse number.
constexpr JvPay::BetLayout kWakL{207, JvPay::kWakCount, 13, 1, 2};

// An empty view also counts as blank, so a field cut off by a short record reads as no entry.
bool isBlank(std::string_view v) { return v.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool JvPay::Jv_Open(const std::filesystem::path& path) { return loadLast(path); }

bool JvPay::Jv_Open_AUTO(const Folders& folders, const std::string& name) {
    // A failed race-folder load falls through to the odds folder; File and Count then come from
    // that second attempt.
    if (loadLast(folders.race + name)) return true;
    return loadLast(folders.odds + name);
}

std::string JvPay::Tosu() const { return field(kTosu); }
std::string JvPay::Henkan(int i) const { return field(kHenkan[i]); }
std::string JvPay::HenkanUma(int i) const { return field(kHenkanUma[i]); }

// A one-horse combination: "00" or blank is no entry.
std::string JvPay::single(const BetLayout& b, int i) const {
    auto v = raw(b.combination()[i]);
    if (isBlank(v) || v == "00") return {};
    return FixNumber(v, 2);
}

// Horses of the combination, two bytes each, joined by sep; no entry when the first is "00" or blank.
std::string JvPay::joined(const BetLayout& b, int i, char sep) const {
    auto v = raw(b.combination()[i]);
    if (v.size() < static_cast<std::size_t>(2 * b.horses)) return {};
    auto first = v.substr(0, 2);
    // Only the first horse decides whether an entry exists. For Tan3, "071203" splits into 07, 12
    // and 03, each passed through FixNumber and joined by '>'.
    if (isBlank(first) || first == "00") return {};
    std::string out;
    for (int h = 0; h < b.horses; ++h) {
        if (h) out += sep;
        out += FixNumber(v.substr(static_cast<std::size_t>(2 * h), 2), 2);
    }
    return out;
}

std::string JvPay::pay(const BetLayout& b, int i) const {
    auto v = raw(b.pay()[i]);
    if (isBlank(v)) return {};
    return FixNumber(v, 9);
}

std::string JvPay::ninki(const BetLayout& b, int i) const {
    // number() gives 0 for blanks, zeros or an index outside the entries, and all of these give
    // empty text.
    const int n = number(b.ninki()[i]);
    return n > 0 ? std::to_string(n) : std::string();
}

std::string JvPay::Tan(int i) const { return single(kTanL, i); }
std::string JvPay::TanPay(int i) const { return pay(kTanL, i); }
std::string JvPay::TanNinki(int i) const { return ninki(kTanL, i); }
std::string JvPay::Fuk(int i) const { return single(kFukL, i); }
std::string JvPay::FukPay(int i) const { return pay(kFukL, i); }
std::string JvPay::FukNinki(int i) const { return ninki(kFukL, i); }

std::string JvPay::Wak(int i) const {
    auto v = raw(kWakL.combination()[i]);
    // "36" gives "3-6"; a leading '0' or space, or fewer than two bytes, gives no entry.
    if (v.size() < 2 || v[0] == '0' || v[0] == ' ') return {};
    std::string out(1, v[0]);
    out += '-';
    out += v[1];
    return out;
}

std::string JvPay::WakPay(int i) const { return pay(kWakL, i); }
std::string JvPay::WakNinki(int i) const { return ninki(kWakL, i); }
std::string JvPay::Uma(int i) const { return joined(kUmaL, i, '-'); }
std::string JvPay::UmaPay(int i) const { return pay(kUmaL, i); }
std::string JvPay::UmaNinki(int i) const { return ninki(kUmaL, i); }
std::string JvPay::Wide(int i) const { return joined(kWideL, i, '-'); }
std::string JvPay::WidePay(int i) const { return pay(kWideL, i); }
std::string JvPay::WideNinki(int i) const { return ninki(kWideL, i); }
std::string JvPay::Tan2(int i) const { return joined(kTan2L, i, '>'); }
std::string JvPay::Tan2Pay(int i) const { return pay(kTan2L, i); }
std::string JvPay::Tan2Ninki(int i) const { return ninki(kTan2L, i); }
std::string JvPay::Fuk3(int i) const { return joined(kFuk3L, i, '-'); }
std::string JvPay::Fuk3Pay(int i) const { return pay(kFuk3L, i); }
std::string JvPay::Fuk3Ninki(int i) const { return ninki(kFuk3L, i); }
std::string JvPay::Tan3(int i) const { return joined(kTan3L, i, '>'); }
std::string JvPay::Tan3Pay(int i) const { return pay(kTan3L, i); }
std::string JvPay::Tan3Ninki(int i) const { return ninki(kTan3L, i); }

}  // namespace velbrook
