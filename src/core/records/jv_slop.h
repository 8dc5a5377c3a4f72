#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/records/jv_record.h"

namespace velbrook {

// Hill-course training time (HC).
class JvSlop : public JvRecord {
  public:
    static constexpr std::size_t kLength = 60;
    JvSlop() : JvRecord(kLength) {}

    // Loads the last record of a file found in a folder listing. A file gone since the listing
    // leaves File 0 and the current record, as any open does.
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string Tresen() const;          // training centre
    std::string ChokyoDate() const;      // yyyy/mm/dd
    std::string ChokyoTime() const;      // hh:mm, empty when not given
    std::string ChokyoDateTime() const;  // date, space, time

    std::string HaronTime4() const;  // last 800 m
    std::string HaronTime3() const;  // last 600 m
    std::string HaronTime2() const;  // last 400 m
    std::string LapTime4() const;    // 800-600 m
    std::string LapTime3() const;
    std::string LapTime2() const;
    std::string LapTime1() const;   // last 200 m
    std::string HaronTime() const;  // HaronTime4 - HaronTime3 - HaronTime2
    std::string LapTime() const;    // LapTime4 - LapTime3 - LapTime2 - LapTime1
};

}  // namespace velbrook
