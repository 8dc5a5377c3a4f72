#pragma once

#include <filesystem>
#include <string>

#include "core/records/folders.h"
#include "core/records/jv_record.h"

namespace velbrook {

// Payouts of every bet type (HR record, 719 bytes). Entry members take a 1-based entry index;
// an index outside the bet type's entries gives an empty text.
class JvPay : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 719;
    JvPay() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path);
    // Race folder & name, else odds folder & name; name is the relative path with its extension.
    bool Jv_Open_AUTO(const Folders& folders, const std::string& name);

    static constexpr int kHenkanCount = 9;
    static constexpr int kHenkanUmaCount = 28;
    static constexpr int kTanCount = 3;
    static constexpr int kFukCount = 5;
    static constexpr int kWakCount = 3;
    static constexpr int kUmaCount = 3;
    static constexpr int kWideCount = 7;
    static constexpr int kTan2Count = 6;
    static constexpr int kFuk3Count = 3;
    static constexpr int kTan3Count = 6;

    std::string Tosu() const;
    std::string Henkan(int i) const;     // bet types 1..9
    std::string HenkanUma(int i) const;  // horses 1..28

    std::string Tan(int i) const;
    std::string TanPay(int i) const;
    std::string TanNinki(int i) const;
    std::string Fuk(int i) const;
    std::string FukPay(int i) const;
    std::string FukNinki(int i) const;
    std::string Wak(int i) const;
    std::string WakPay(int i) const;
    std::string WakNinki(int i) const;
    std::string Uma(int i) const;
    std::string UmaPay(int i) const;
    std::string UmaNinki(int i) const;
    std::string Wide(int i) const;
    std::string WidePay(int i) const;
    std::string WideNinki(int i) const;
    std::string Tan2(int i) const;
    std::string Tan2Pay(int i) const;
    std::string Tan2Ninki(int i) const;
    std::string Fuk3(int i) const;
    std::string Fuk3Pay(int i) const;
    std::string Fuk3Ninki(int i) const;
    std::string Tan3(int i) const;
    std::string Tan3Pay(int i) const;
    std::string Tan3Ninki(int i) const;

    // The entry layout of one bet type.
    struct BetLayout {
        int base;  // position of entry 1
        int entries;
        int stride;    // entry length
        int horses;    // combination: number of 2-byte horse numbers (brackets: 1-byte each)
        int ninkiLen;  // popularity length
        FieldArray combination() const { return {base, 2 * horses, stride, entries}; }
        FieldArray pay() const { return {base + 2 * horses, 9, stride, entries}; }
        FieldArray ninki() const { return {base + 2 * horses + 9, ninkiLen, stride, entries}; }
    };

  private:
    std::string single(const BetLayout& b, int i) const;
    std::string joined(const BetLayout& b, int i, char sep) const;
    std::string pay(const BetLayout& b, int i) const;
    std::string ninki(const BetLayout& b, int i) const;
};

}  // namespace velbrook
