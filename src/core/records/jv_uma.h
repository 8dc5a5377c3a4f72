#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/records/field_format.h"
#include "core/records/jv_record.h"

namespace velbrook {

// Field positions of one UM record layout.
struct UmaLayout {
    std::size_t length;  // record length, CR LF included
    Field kettoNo;
    Field birthDate;
    FieldArray kettoHansyokuNo;  // 14 ancestors
    FieldArray kettoBamei;
    Field breeder;
    Field sanchi;
    Field banusi;
    Field ruikeiHonsyoHeiti;
    Field ruikeiHonsyoSyogai;
    Field ruikeiSyutokuHeichi;
    Field ruikeiSyutokuSyogai;
    FieldArray chakuSogo;  // place 1..6
    FieldGrid chakuBaba;   // course type 1..7 x place 1..6
    FieldGrid chakuJotai;  // surface and going 1..12 x place
    FieldGrid chakuKyori;  // distance class 1..6 x place
    FieldArray kyakusitu;  // running style 1..4
};

// The older layout (8-byte ancestor numbers, 70-byte breeder name) and the current one
// (10-byte ancestor numbers, 72-byte breeder name after an 8-byte breeder code).
extern const UmaLayout kUmaLayout1577;
extern const UmaLayout kUmaLayout1609;

// The layout for a file whose first record is lineLength bytes long (CR LF included);
// any length but the current layout's reads as the older layout.
const UmaLayout& umaLayoutFor(std::size_t lineLength);

// Horse master (UM). Files come in both layouts; each open takes the record length from the
// first CR LF of the file and reads with the matching layout.
class JvUma : public JvRecord {
  public:
    static constexpr std::size_t kLength = 1577;

    JvUma() : JvRecord(kLength) {}

    // Loads the last record; a missing file leaves File 0 and the current record.
    bool Jv_Open(const std::filesystem::path& path);
    bool loadLast(const std::filesystem::path& path);
    bool loadFirst(const std::filesystem::path& path);
    bool loadIndex(const std::filesystem::path& path, int n);

    // The layout of the record held (by its length).
    const UmaLayout& layout() const;

    std::string KettoNo() const;
    std::string BirthDateYear() const;
    std::string BirthDay() const;  // yyyy/mm/dd
    int LuckeyNumber() const;      // digit root of the birth date

    std::string KettoHansyokuNo(int i) const;  // i = 1..14
    std::string KettoBamei(int i) const;       // as stored
    std::string Breeder() const;
    std::string Sanchi() const;
    std::string Banusi() const;

    std::string RuikeiHonsyoHeiti() const;
    std::string RuikeiHonsyoSyogai() const;
    std::string RuikeiSyutokuHeichi() const;
    std::string RuikeiSyutokuSyogai() const;

    std::string ChakuSogo(int c) const;          // c = 1..6
    std::string ChakuBaba(int t, int c) const;   // t = 1..7
    std::string ChakuJotai(int g, int c) const;  // g = 1..12
    std::string ChakuKyori(int k, int c) const;  // k = 1..6
    std::string Kyakusitu(int s) const;          // s = 1..4

    static constexpr int kAncestors = 14;

  private:
    // Sets the record length from the file's first line; false when the file is missing.
    bool chooseLength(const std::filesystem::path& path);
};

}  // namespace velbrook
