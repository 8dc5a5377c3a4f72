#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/acquisition/download/download_owner.h"
#include "core/store/store_writer.h"

namespace velbrook {

// One entry of the meeting information window's own day table.
struct InfoDay {
    std::string date;    // yyyymmdd
    std::string course;  // two characters

    bool operator==(const InfoDay&) const = default;
};

// The day table as the meeting information window fills it when it opens: from "Jvinfo.txt"
// when the file exists and was not modified after today, one entry per run of lines with the
// same day and course; lines shorter than 23 bytes are skipped. Empty otherwise.
std::vector<InfoDay> LoadInfoDayTable(const std::string& programFolder, const Clock& clock);

// The update button of the meeting information window: fills an empty day table from the
// week's RA records, then fetches the race-day changes ("0B14") of every racing day of the
// table that is today or earlier, once per day, and stores them below OddsDir: WE records per
// day and course in arrival order, TC, CC, WH, DM, AV, JC as one-record files by the live rule.
//
// Texts go to status panel 1. A failed write of a one-record file is reported and reading goes
// on; any other failure ends the day being read and the next day follows.
class ChangesFetch final : private StoreObserver {
  public:
    explicit ChangesFetch(DownloadEnvironment& env) : m_env(env), m_writer(env.folders, *this) {}

    // Runs the whole update on the window's day table (filled here when empty).
    DownloadEnd Update(std::vector<InfoDay>& dayTable);
    // Fetches and stores one day's changes.
    DownloadEnd FetchDay(const std::string& date);
    // Ends the running read before its next record and skips the remaining days.
    void StopMode() { m_stop = -1; }

    const DownloadTally& tally() const { return m_tally; }
    // The dates fetched by the last Update, in order.
    const std::vector<std::string>& fetchedDates() const { return m_fetched; }

  private:
    void reportWriteError(const std::string& message) override;
    DownloadEnd fillDayTable(std::vector<InfoDay>& dayTable);
    void handle(std::string_view record, std::map<std::string, std::string>& weather, std::string& weatherName);
    bool writeWeather(const std::map<std::string, std::string>& weather);

    DownloadEnvironment& m_env;
    StoreWriter m_writer;
    std::atomic<StopFlag> m_stop{0};
    DownloadTally m_tally;
    std::vector<std::string> m_fetched;
};

}  // namespace velbrook
