#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/records/jv_record.h"

namespace velbrook {

// Course record (RC). Its race key starts one byte later than in the other race-bound kinds
// (a record-kind byte sits at 12), so the date and course members read from 13 on.
class JvRec : public JvRecord {
  public:
    static constexpr std::size_t kLength = 501;
    JvRec() : JvRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }

    std::string Year() const;    // 13
    std::string Month() const;   // 17
    std::string Day() const;     // 19
    std::string BabaNo() const;  // 21
    std::string Kaiji() const;
    std::string Nichi() const;
    std::string Race() const;

    std::string Baba() const;
    std::string xDate() const;
    std::string JvDate() const;
    std::string DateBabaRace() const;
    std::string Week() const;

    std::string RecKubun() const;    // kind of time, as text
    std::string RecTime() const;     // m.ss.f
    std::string Bamei(int i) const;  // record holder i = 1..3, trimmed
    std::string Futan(int i) const;  // carried weight, kg with one decimal
    std::string Kisi(int i) const;   // trimmed

    static constexpr int kHolders = 3;
};

}  // namespace velbrook
