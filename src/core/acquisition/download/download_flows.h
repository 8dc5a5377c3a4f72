#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/acquisition/download/change_fetch.h"
#include "core/acquisition/download/download_owner.h"
#include "core/store/meeting_table.h"

namespace velbrook {

// The buttons of the download window, by their index.
enum class PdkButton {
    Week = 0,            // "今週レース＋開催情報"
    WeekSupplement = 1,  // "今週レース＋補てん＋開催情報"
    Odds = 2,            // "速報オッズ"
    Results = 3,         // "速報成績"
    MeetingInfo = 4,     // "開催情報"
    RaceDayOdds = 5,     // "開催当日に更新が必要　速報オッズ＋開催情報"
};

// What a flow did.
struct FlowResult {
    DownloadTally tally;
    DownloadEnd end = DownloadEnd::Completed;  // the last stream that did not complete, else Completed
    // The meeting table the flow built from the "Jvinfo.txt" it wrote; nullopt when the flow
    // built none. The caller puts it in place of its own.
    std::optional<MeetingTable> meetings;

    // True when something went wrong (a message box, a refused open, a failed write).
    bool failed() const { return tally.errors > 0; }
};

// The download flows a window (or the command line) runs: the download window's six buttons, the
// meeting-information window, the meeting information window's update, the owners' colours
// download and a history download standing in for the companion tool. Each flow reports through
// the environment's observer. The flows that need this week's race keys read them from the
// meeting table they are handed; the flows that rebuild the table return the new one in their
// result. A flow never changes anything but the store and the files of the program folder.
//
// A store write failure ends only the stream it happened in (its message shown); StopMode ends
// the whole flow.
class DownloadFlows {
  public:
    explicit DownloadFlows(DownloadEnvironment& env) : m_env(env) {}

    // The download window opening: JVInit (a failure shows "JvInitエラー:") and panel 3 showing
    // the current racing day of `meetings`. Returns JVInit's result.
    std::int32_t OpenDownloadWindow(const std::string& softwareId, const MeetingTable& meetings);
    // One button of the download window (after OpenDownloadWindow); the live downloads fetch the
    // races of `meetings`, or of the table the button rebuilt first.
    FlowResult PressButton(PdkButton button, const MeetingTable& meetings);

    // The meeting-information window: JVInit (result ignored), one timer tick, the meeting
    // information download and a rebuild of the meeting table.
    FlowResult MeetingInformationWindow(const std::string& softwareId);
    // The meeting information window opened and its update button pressed: the race-day changes
    // of the week's racing days up to today.
    FlowResult ChangesUpdate(const std::string& softwareId);
    // The owners' colours window opened and one of its week's-owners buttons pressed: colours
    // pictures only, or with storeRecords the owner records as well.
    FlowResult OwnersDownload(const std::string& softwareId, bool storeRecords);

    // The windows' own buttons, once the window has opened (JVInit done there):
    // the meeting information window's update on its own day table (filled here when empty);
    // fetched, when given, receives the days whose changes were fetched.
    FlowResult ChangesUpdate(std::vector<InfoDay>& dayTable, std::vector<std::string>* fetched = nullptr);
    // One of the owners' colours window's week's-owners buttons.
    FlowResult OwnersWeek(bool storeRecords);
    // The owners' colours window's picture buttons: the service draws the colours of each
    // (owner code, description) into MasterDir/BN/BN<code>.bmp; panel 2 names each owner drawn.
    FlowResult DrawOwnerColours(const std::vector<std::pair<std::string, std::string>>& owners);
    // Past races: stored data "RACE", option 1, from fromDate (yyyymmdd) 00:00:00, stored by the
    // stored-data rule; "Jvinfo.txt" and the meeting table are left alone.
    FlowResult History(const std::string& softwareId, const std::string& fromDate);

    // Single live fetches for race-day mode, with the same downloads as the buttons (after
    // OpenDownloadWindow): one race's odds ("0B30"), one day's results ("0B12"), one day's
    // changes ("0B14", stored as the meeting information window's update stores them).
    FlowResult LiveOdds(const std::string& raceKey);
    FlowResult LiveResults(const std::string& date);
    FlowResult LiveChanges(const std::string& date);

    // Ends the running download before its next record and skips the rest of the flow. May be
    // called from another thread than the one running the flow.
    void StopMode();

  private:
    template <typename Download, typename Run>
    DownloadEnd runStep(Download& download, FlowResult& result, Run run);
    void rebuildMeetings(FlowResult& result);
    void finishPanels(const MeetingTable& meetings);
    bool liveOdds(FlowResult& result, const MeetingTable& meetings);
    bool liveResults(FlowResult& result, const MeetingTable& meetings);

    DownloadEnvironment& m_env;
    std::mutex m_mutex;  // guards m_stopCurrent
    std::function<void()> m_stopCurrent;
    std::atomic<bool> m_stopRequested{false};
};

// True when a stream's end means the flow must not go on (a user stop).
bool EndsFlow(DownloadEnd end);

}  // namespace velbrook
