#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/records/jv_record.h"

namespace velbrook {

// Race-day change records of the live folder. Each reader keeps the last record of its file
// (vTenko: see below); the caller builds the full path. Per-horse members take a 1-based entry
// number; an entry outside the record's table gives an empty text.
//
// Formatted members (times, weights) give an empty text for a blank or cut-off field rather than
// stray punctuation.

// WH: announced body weights, 18 entries.
class vTkg : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 847;
    static constexpr int kEntries = 18;
    vTkg() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }

    std::string Batai(int i) const;  // "ﾄﾘｹｼ" for 000, "不" for 999, else as stored
    std::string Zogen(int i) const;  // sign followed by the difference without leading zeros
};

// DM: live data-mining time predictions, 18 entries.
class vDmt : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 303;
    static constexpr int kEntries = 18;
    vDmt() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }

    std::string DataMiningTime(int i) const;  // m.ss.ff; empty for 99999
    std::string DataMiningGosaP(int i) const;
    std::string DataMiningGosaM(int i) const;
    // The rank from the last Time_Ninki; two spaces while that rank is 0.
    std::string DataMiningRank(int i) const;

    // Ranks the predicted times of entries 1..tosu (at most 18): equal times share a rank,
    // an entry without a time ranks tosu. Does nothing while no record has been loaded.
    void Time_Ninki(int tosu);

  private:
    std::array<int, kEntries + 1> m_rank{};
};

// WE: weather and going changes of one day and course, several records in arrival order.
// The record has no race number, so the race-bound Race and DateBabaRace are not offered.
class vTenko : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 42;
    vTenko() : RaceRecord(kLength) {}

    // Reads every whole record in order and builds Label from the latest weather, turf and dirt
    // going that any record set. The last record stays loaded. A missing file, or one without a
    // whole record, leaves File 0 and the previous record and Label.
    bool Jv_Open(const std::filesystem::path& path);
    // Keeps the file open with Count set; records are then loaded one by one with Jv_Read.
    bool Jv_Open_Loop(const std::filesystem::path& path) { return openKept(path); }
    // Loads record n of the kept file; false (record unchanged) when n is not a whole record.
    bool Jv_Read(int n) { return readKept(n); }
    void Jv_Close() { closeKept(); }

    std::string HappyoTime() const;  // hh:mm
    std::string KEY() const;         // course + MMddhhmm
    std::string Henko() const;
    std::string Tenko() const;
    std::string Siba() const;
    std::string Dirt() const;
    std::string TenkoBefore() const;
    std::string SibaBefore() const;
    std::string DirtBefore() const;
    const std::string& Label() const { return m_label; }

  private:
    using RaceRecord::DateBabaRace;
    using RaceRecord::Race;

    std::string m_label;
};

// AV: a scratch or exclusion of one horse.
class vIjo : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 78;
    vIjo() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    // The caller has just listed the file; a file gone since is still only File 0.
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string HappyoTime() const;  // MM/dd hh:mm
    std::string KEY() const;         // course + race + horse number + MMddhhmm
    std::string UmaNo() const;
    std::string Bamei() const;
    std::string Ijyo() const;
    std::string IjyoRyaku() const;
};

// JC: a jockey change of one horse, with the jockey before the change.
class vJokey : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 161;
    vJokey() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string HappyoTime() const;
    std::string KEY() const;  // course + race + MMddhhmm
    std::string Bamei() const;
    std::string Futan() const;  // kg with one decimal, e.g. 55.0
    std::string FutanBefore() const;
    std::string KisiCode() const;
    std::string Kisi() const;
    std::string KisiBefore() const;
    std::string Minarai() const;
    std::string MinaraiBefore() const;
};

// TC: a post-time change.
class vHasso : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 45;
    vHasso() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string HappyoTime() const;
    std::string KEY() const;
    std::string HassoTime() const;  // hh:mm
    std::string HassoTimeBefore() const;
};

// CC: a course (distance and track) change.
class vTrack : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 50;
    vTrack() : RaceRecord(kLength) {}

    bool Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
    bool Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

    std::string HappyoTime() const;
    std::string KEY() const;
    std::string Kyori() const;
    std::string KyoriBefore() const;
    std::string Track() const;
    std::string TrackRyaku() const;
    std::string TrackRyakuBefore() const;
    std::string Jiyu() const;
};

}  // namespace velbrook
