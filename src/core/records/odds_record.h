#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/folders.h"
#include "core/records/jv_record.h"
#include "core/records/odds_file.h"

namespace velbrook {

// The horses 1..n ranked ascending by a key with Sort_Min: the rank of each horse and the
// horse at each rank. Empty (every look-up 0) until ranked.
class HorseRanking {
  public:
    static constexpr int kMaxItems = 28;

    void clear() { m_n = 0; }
    bool ranked() const { return m_n > 0; }
    // keys[h - 1] is the key of horse h; at most kMaxItems horses.
    void rank(std::span<const std::int64_t> keys);
    // Rank of horse h, 0 when h was not ranked.
    int rankOf(int h) const { return h >= 1 && h <= m_n ? m_rank[static_cast<std::size_t>(h)] : 0; }
    // Horse at rank r, 0 when no horse holds it.
    int horseAt(int r) const { return r >= 1 && r <= m_n ? m_horse[static_cast<std::size_t>(r)] : 0; }
    // Key of the horse at rank r.
    std::int64_t keyAt(int r) const { return r >= 1 && r <= m_n ? m_key[static_cast<std::size_t>(r)] : 0; }

  private:
    int m_n = 0;
    std::array<int, kMaxItems + 1> m_rank{};
    std::array<int, kMaxItems + 1> m_horse{};
    std::array<std::int64_t, kMaxItems + 1> m_key{};
};

// The item numbers (1-based) in the order Sort_Min leaves items keyed by keys[i - 1].
std::vector<int> SortMinOrder(std::span<const std::int64_t> keys);

// An odds record of one bet type. Snapshots of a race are kept oldest first in one file; the
// opens choose the file and the snapshot, the members read the current record.
class OddsRecord : public RaceRecord {
  public:
    std::string OddsTime() const;     // hh:mm of the announcement
    std::string GetOddsDate() const;  // Year + MMddhhmm, the key that orders snapshots
    std::string Tosu() const { return field(36, 2); }
    std::string SyussoTosu() const { return field(38, 2); }
    // The runner count the combination members and rankings use (Tosu as a number, at most
    // the horses the kind's arrays hold).
    int tosu() const;

    // RaceDir + name + ".txt", else OddsDir + name + ".odz"; the last snapshot.
    bool Jv_Open(const Folders& folders, std::string_view name);
    // The snapshot current at time (yyyyMMddhhmm) in OddsDir + name + ".odz", else
    // RaceDir + name + ".txt"; an empty time is Jv_Open.
    bool Jv_Open_Time(const Folders& folders, std::string_view name, std::string_view time);
    // Snapshot n of the file the last open loaded from; nothing unless that open loaded one.
    bool Jv_Read(int n);
    void Jv_Close();

    // The same choices within one given file.
    bool openLast(const std::filesystem::path& path);
    bool openIndex(const std::filesystem::path& path, int n);
    bool openAtTime(const std::filesystem::path& path, std::string_view time);

    // Replaces the current record (fixtures, downloads); rankings of the old record are dropped.
    void setBytes(std::string record);

    bool readsTextLines() const { return m_textLines; }

  protected:
    OddsRecord(std::size_t recordLength, int maxRunners, bool textLines)
        : RaceRecord(recordLength), m_maxRunners(maxRunners), m_textLines(textLines) {}

    // Jv_Open, then OddsDir + name + ".jra" when neither file exists.
    bool openAuto(const Folders& folders, std::string_view name);

    // Called after every record is loaded: ranking tables and caches of the old record go.
    virtual void onLoaded() {}

  private:
    bool loadFrom(const OddsFile& file, const std::filesystem::path& path, int n);
    // Snapshot n of the file, or its last one without n.
    bool openSnapshot(const std::filesystem::path& path, std::optional<int> n);
    void missing();

    int m_maxRunners;
    bool m_textLines;
    std::filesystem::path m_path;              // file of the last successful open, for Jv_Read
    std::vector<std::uint64_t> m_lineOffsets;  // text kinds: where each line starts
    std::vector<std::uint32_t> m_lineLengths;
    std::uint64_t m_fileSize = 0;
};

}  // namespace velbrook
