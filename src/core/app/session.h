#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/text/clock.h"
#include "core/app/credentials.h"
#include "core/app/ini_file.h"
#include "core/app/settings.h"
#include "core/store/meeting_table.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"

namespace velbrook {

// The state of one run of the program: settings, folders, settings file, credential store,
// meeting table and clock. Everything that needs them gets the session (or the piece it needs) passed in.
class Session {
  public:
    Session(std::string programFolder, std::string homeDir, std::unique_ptr<CredentialStore> credentials,
            const Clock& clock)
        : programFolder_(std::move(programFolder)),
          homeDir_(std::move(homeDir)),
          ini_(IniPathFor(programFolder_)),
          credentials_(std::move(credentials)),
          clock_(clock) {}
    // A session that keeps its clock.
    Session(std::string programFolder, std::string homeDir, std::unique_ptr<CredentialStore> credentials,
            std::unique_ptr<const Clock> clock)
        : Session(std::move(programFolder), std::move(homeDir), std::move(credentials), *clock) {
        ownClock_ = std::move(clock);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the settings file (creating it when missing) and sets identity and folders.
    LoadReport load() {
        LoadReport report;
        settings_ = LoadSettings(ini_, *credentials_, homeDir_, &report);
        identity_ = MakeAppIdentity(LoadRegistration(ini_));
        refreshFolders();
        return report;
    }

    // Copies Settings::Dir into the folders, as at start and after the settings dialog's OK.
    void refreshFolders() { folders_ = FoldersFrom(settings_); }

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const Folders& folders() const { return folders_; }
    const AppIdentity& identity() const { return identity_; }
    const std::string& programFolder() const { return programFolder_; }
    const std::string& homeDirectory() const { return homeDir_; }
    std::string IniPath() const { return ini_.path().string(); }
    IniFile& ini() { return ini_; }
    CredentialStore& credentials() { return *credentials_; }
    const Clock& clock() const { return clock_; }
    // The race picked in the main window.
    const RaceState& race() const { return race_; }
    // Swaps in a race LoadRace built (an empty state releases the race) and its print title.
    void setRace(RaceState race) {
        race_ = std::move(race);
        settings_.PrintTitle = race_.printTitle;
    }
    // This week's meetings; empty until the first BuildMeetingTable.
    const MeetingTable& meetings() const { return meetings_; }
    // Swaps in a table a build made (on the thread that owns the session).
    void setMeetings(MeetingTable meetings) { meetings_ = std::move(meetings); }

  private:
    std::string programFolder_;
    std::string homeDir_;
    IniFile ini_;
    std::unique_ptr<CredentialStore> credentials_;
    const Clock& clock_;
    std::unique_ptr<const Clock> ownClock_;  // set when the session keeps its clock
    Settings settings_;
    Folders folders_;
    AppIdentity identity_ = MakeAppIdentity();
    RaceState race_;
    MeetingTable meetings_;
};

}  // namespace velbrook
