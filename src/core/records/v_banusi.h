#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/records/jv_record.h"

namespace velbrook {

// Owner master (BN). Year, Month and Day are the record's creation date.
class vBanusi : public JvRecord {
  public:
    static constexpr std::size_t kLength = 477;
    vBanusi() : JvRecord(kLength) {}

    // Both load the last record; a missing file leaves File 0 and the current record.
    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string Year() const;
    std::string Month() const;
    std::string Day() const;

    std::string BanusiCode() const;
    std::string BanusiName() const;      // as stored
    std::string BanusiNameKana() const;  // as stored
    std::string Fukusyoku() const;       // racing colours description, as stored

    // Year block y: 1 this year, 2 career.
    std::string HonSyokinTotal(int y) const;     // first 8 characters (units of 10,000 yen)
    std::string Fukasyokin(int y) const;         // first 8 characters
    std::string Chakukaisu(int y, int c) const;  // c = 1..6, as stored

    static constexpr int kYearBlocks = 2;
};

// The placings of year block y (1 this year, 2 career) in three CR LF lines:
// "1着 4着　" 1st-4th, "2着 5着　" 2nd-5th, then 3rd-unplaced after "3着　外　" (this year) or
// "3着  外　" (career).
std::string PlacingText(const vBanusi& bn, int y);

}  // namespace velbrook
