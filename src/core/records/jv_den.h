#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/folders.h"
#include "core/records/jv_record.h"

namespace velbrook {

// One row of the race list: the course name, then the list's eight columns.
struct RaceListRow {
    std::string Baba;
    std::string Race;
    std::string Class;
    std::string Ryakusyo6;  // trimmed
    std::string Tosu;
    std::string TrackKyori;  // TrackRyaku & Kyori
    std::string StartTime;
    std::string xDate;
    std::string DateBabaRace;
};

// Race details (RA record, 1272 bytes).
class JvDen : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 1272;
    JvDen() : RaceRecord(kLength) {}

    // Race folder & name & ".txt"; the last record.
    bool Jv_Open(const Folders& folders, const std::string& name);
    // The last record of a file the caller has just listed.
    bool Jv_Open_Loop(const std::filesystem::path& path);
    // The last record, accepted (File = -1) only for a final result or a race that did not take
    // place (data kinds 7, 8, A, B, 9). Otherwise the buffer is left cleared.
    bool Jv_OLD(const std::filesystem::path& path);
    // Keeps the file open for reading record after record (Count is set); the buffer is cleared.
    bool KS_Open(const std::filesystem::path& path);
    bool KS_READ(int n);
    void KS_Close();

    // The races of one day: files dir & prefix & "????.txt" of a JRA course (01..10), sorted on xDate.
    static std::vector<RaceListRow> Excel_ListView(const std::string& dir, const std::string& prefix);

    static constexpr int kJokenCount = 5;
    static constexpr int kHonsyokinCount = 7;

    std::string Hondai() const;
    std::string Ryakusyo10() const;
    std::string Ryakusyo6() const;
    std::string Ryakusyo3() const;
    std::string Kai() const;
    std::string Grade() const;
    std::string Sara() const;
    std::string Kigo() const;
    std::string Joken(int i) const;  // i = 1..5
    std::string Class() const;
    std::string JokenRyaku() const;
    std::string Kyori() const;
    std::string TrackCD() const;
    std::string Track() const;
    std::string TrackRyaku() const;
    std::string TrackRL() const;
    std::string TrackUchiSoto() const;
    std::string Honsyokin(int i) const;  // i = 1..7, units of 10,000 yen
    std::string HassoTime() const;
    std::string StartTime() const;
    std::string Tosu() const;
    std::string Tenki() const;
    std::string JotaiSiba() const;
    std::string JotaiDirt() const;
    std::string LuckeyNumber() const;
    int Wakjun(int no) const;

    // Data kinds 5, 6, 7, A, B: every place is final.
    bool DataKubunSei() const;
    // Data kinds 2 to 7, A, B: a race card or a result.
    bool DataKubunFlag() const;

  private:
    // Class and JokenRyaku differ only in how a money limit is written.
    std::string classText(bool withMan) const;
};

}  // namespace velbrook
