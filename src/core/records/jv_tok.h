#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/records/jv_record.h"

namespace velbrook {

// One row of the special-registration race list: the course name, then the list's columns
// (column 6 stays empty; every row is ticked).
struct TokListRow {
    std::string Baba;
    std::string Race;
    std::string Class;
    std::string Ryakusyo6;
    std::string Tosu;
    std::string TrackKyori;    // TrackRyaku & Kyori
    std::string JvDate;        // column 7, the sort key
    std::string DateBabaRace;  // column 8, the race's file key
};

// Special registrations of a graded race (TK).
class JvTok : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 21657;
    static constexpr int kEntries = 300;

    JvTok() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    // For files just found in a folder listing; a file gone since then leaves File 0.
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string Hondai() const;      // trimmed
    std::string Ryakusyo6() const;   // trimmed
    std::string Grade() const;       // GradeName
    std::string Class() const;       // JokenClass of the youngest group
    std::string Kyori() const;       // as stored
    std::string TrackCD() const;     // as stored
    std::string TrackRyaku() const;  // TrackRyakuName
    std::string Tosu() const;        // registered horses, as stored

    // Registered horse i = 1..300.
    std::string UmaNo(int i) const;
    std::string UmaKetto(int i) const;
    std::string UmaBamei(int i) const;  // as stored
    std::string UmaKigo(int i) const;   // UmaKigoName
    std::string UmaSex(int i) const;    // SexName
    std::string UmaTozai(int i) const;  // TozaiName
    std::string UmaChokCode(int i) const;
    std::string UmaChok(int i) const;   // as stored
    std::string UmaFutan(int i) const;  // kg with one decimal
    std::string UmaKoryu(int i) const;  // "地", "外" or empty

    // Bracket of horse no among Tosu runners.
    int Wakjun(int no) const;

    // The race list of the TK files dir + prefix + "????.txt" of JRA courses ("01".."10" at name
    // characters 11-12), each read with Jv_Open_Loop, sorted on the date.
    static std::vector<TokListRow> Excel_ListView(const std::string& dir, const std::string& prefix);
    // The same list over the names of a listing already made (ascending), each record given by
    // `load` (nullptr when the file is gone): a caller that reads the files again shares them.
    static std::vector<TokListRow> ListViewOf(const std::vector<std::string>& names, const std::string& prefix,
                                              const std::function<const JvTok*(const std::string& name)>& load);
};

}  // namespace velbrook
