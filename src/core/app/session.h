#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/app/credentials.h"
#include "core/app/ini_file.h"
#include "core/app/settings.h"
#include "core/betting/bet_list.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"

namespace velbrook {

class StatTables;

// The state of one run of the program: settings, folders, settings file, credential store,
// meeting table, bet list and clock. Everything that needs them gets the session (or the piece it needs) passed in.
class Session {
  public:
    Session(std::string programFolder, std::string homeDir, std::unique_ptr<CredentialStore> credentials,
            const Clock& clock)
        : m_programFolder(std::move(programFolder)),
          m_homeDir(std::move(homeDir)),
          m_ini(IniPathFor(m_programFolder)),
          m_credentials(std::move(credentials)),
          m_clock(clock) {}
    // A session that keeps its clock.
    Session(std::string programFolder, std::string homeDir, std::unique_ptr<CredentialStore> credentials,
            std::unique_ptr<const Clock> clock)
        : Session(std::move(programFolder), std::move(homeDir), std::move(credentials), *clock) {
        m_ownClock = std::move(clock);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the settings file (creating it when missing) and sets identity and folders.
    LoadReport load() {
        LoadReport report;
        m_settings = LoadSettings(m_ini, *m_credentials, m_homeDir, &report);
        m_identity = MakeAppIdentity(LoadRegistration(m_ini));
        refreshFolders();
        return report;
    }

    // Copies Settings::Dir into the folders, as at start and after the settings dialog's OK.
    void refreshFolders() { m_folders = FoldersFrom(m_settings); }

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    const Folders& folders() const { return m_folders; }
    const AppIdentity& identity() const { return m_identity; }
    const std::string& programFolder() const { return m_programFolder; }
    const std::string& homeDirectory() const { return m_homeDir; }
    std::string IniPath() const { return m_ini.path().string(); }
    IniFile& ini() { return m_ini; }
    CredentialStore& credentials() { return *m_credentials; }
    const Clock& clock() const { return m_clock; }
    // The race picked in the main window.
    const RaceState& race() const { return m_race; }
    // Swaps in a race LoadRace built (an empty state releases the race) and its print title.
    void setRace(RaceState race) {
        m_race = std::move(race);
        m_settings.PrintTitle = m_race.printTitle;
    }
    // The bets picked in the windows ("買目追加"), kept for the run.
    BetList& bets() { return m_bets; }
    const BetList& bets() const { return m_bets; }
    // The prediction's statistical tables, shared with the workers that predict; null until loaded.
    std::shared_ptr<const StatTables> statTables() const { return m_statTables; }
    void setStatTables(std::shared_ptr<const StatTables> tables) { m_statTables = std::move(tables); }
    // This week's meetings; empty until the first BuildMeetingTable.
    const MeetingTable& meetings() const { return m_meetings; }
    // Swaps in a table a build made (on the thread that owns the session).
    void setMeetings(MeetingTable meetings) { m_meetings = std::move(meetings); }

  private:
    std::string m_programFolder;
    std::string m_homeDir;
    IniFile m_ini;
    std::unique_ptr<CredentialStore> m_credentials;
    const Clock& m_clock;
    std::unique_ptr<const Clock> m_ownClock;  // set when the session keeps its clock
    Settings m_settings;
    Folders m_folders;
    AppIdentity m_identity = MakeAppIdentity();
    RaceState m_race;
    MeetingTable m_meetings;
    BetList m_bets;
    std::shared_ptr<const StatTables> m_statTables;
};

}  // namespace velbrook
