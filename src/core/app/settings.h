#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/ini_file.h"
#include "core/grid/print_layout.h"
#include "core/records/folders.h"
#include "core/store/settings.h"

namespace velbrook {

class CredentialStore;

inline constexpr std::string_view kSettingsFileName = "Velbrookjv.ini";

// The sections of the settings file, in the order a new file lists them.
inline constexpr std::array<std::string_view, 8> kSettingsSections{
    "Velbrook", "Dir Directory", "Private", "Odds Viewer", "Bet Money", "Option", "Printer", "Preview Window"};

// [Dir Directory] keys of Settings::Dir, in element order, and the folder names of the defaults.
inline constexpr std::array<std::string_view, 5> kDirKeys{"DirDen", "DirUma", "DirOdz", "DirBet", "DirLog"};
inline constexpr std::array<std::string_view, 5> kDirNames{"RACE", "MASTER", "ODDS", "BET", "LOG"};
// [Odds Viewer] keys of Settings::OddsView slots 0..5.
inline constexpr std::array<std::string_view, 6> kOddsViewKeys{"Wak", "Uma", "Wide", "UmaTan", "SanFuk", "SanTan"};

// Title, version and the software identification handed to the data service.
struct AppIdentity {
    std::string AppTitle;
    std::string AppVersion;
    std::string SoftwareId;
};

// The two six-digit numbers the data service issues for the software. They are settings
// ([Velbrook] RegistrationSA / RegistrationSD) so a build can carry its own without code changes.
struct SoftwareRegistration {
    std::string sa = "000000";
    std::string sd = "000000";
};

AppIdentity MakeAppIdentity(const SoftwareRegistration& registration = {});
// Reads the registration numbers; a value that is not six digits keeps the default.
SoftwareRegistration LoadRegistration(IniFile& ini);

// A settings number: leading-number parse rounded half to even, kept within 16 bits.
std::int16_t IniInt16(std::string_view text);

// Looks an environment variable up; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The process environment; HOME falls back to the password database.
EnvLookup systemEnvironment();

// The program folder: the --home option, else $VELBROOK_HOME, else $XDG_DATA_HOME/velbrook
// (an absolute XDG_DATA_HOME only), else $HOME/.local/share/velbrook. No trailing '/'.
// "" when none of them can be had.
std::string ResolveProgramFolder(std::string_view cliHome, const EnvLookup& env);
// The user's home folder from $HOME; "" when unset.
std::string ResolveHomeDirectory(const EnvLookup& env);

std::string IniPathFor(std::string_view programFolder);

// The default of folder `index` below the home folder: ~/Keiba/JRA-VAN/RACE/ ... ~/Keiba/LOG/.
std::string DefaultFolder(std::size_t index, std::string_view homeDir);

// A folder value as stored, made usable: "~" expanded, a relative path taken from the program
// folder, '/' appended; "" and "/" give the default. A Windows path (drive letter or \\server)
// names nothing on this system and also gives the default.
std::string FolderFromSetting(std::size_t index, std::string_view value, std::string_view homeDir,
                              std::string_view programFolder);

// What LoadSettings did beyond filling the record.
struct LoadReport {
    bool created = false;                // the settings file was created
    int migratedCredentials = 0;         // legacy [Private] values moved into the store
    bool credentialStoreReached = true;  // false when the store could not be read
    std::vector<std::string> warnings;   // problems that did not stop the load
};

// Fills the settings from the settings file: creates the file with the eight empty sections
// when it is missing, reads the folders (defaults below homeDir), the odds-time choice and the
// credentials. Credentials come from the store; a legacy scrambled value still in [Private] is
// moved into a persistent store and its line removed from the file. Never fails: what cannot be
// read takes its default and is named in the report.
Settings LoadSettings(IniFile& ini, CredentialStore& credentials, std::string_view homeDir,
                      LoadReport* report = nullptr);

// The odds window's display modes, read when it opens: [Odds Viewer] Wak .. SanTan into
// OddsView[0..5], each held to its menu (0..1 for the bracket quinella, 0..6 for the others).
void LoadOddsViewSettings(IniFile& ini, Settings& settings);
// What the odds window's close keeps: the six display modes and [Option] OdzTime, OdzHour,
// OdzMinute and OdzStart. False when the file cannot be written.
bool SaveOddsWindowSettings(IniFile& ini, const Settings& settings);

// What the main window's close keeps: [Velbrook] Version and the two open-together boxes
// ([Option] OpenRACE, OpenODDS as 1 or 0). False when the file cannot be written.
bool SaveMainWindowSettings(IniFile& ini, const Settings& settings, const AppIdentity& identity);

// [Printer]: the print preview's six choices (PrnColor, PrnOrientation, PrnZoom, PrnPaperSize,
// PrnCurrentX, PrnCurrentY), read when the preview opens and written when it closes.
inline constexpr std::array<std::string_view, 6> kPrinterKeys{"PrnColor",     "PrnOrientation", "PrnZoom",
                                                              "PrnPaperSize", "PrnCurrentX",    "PrnCurrentY"};
// Reads the six fields as integers (leading-number parse, a missing key is 0), kept as stored.
void LoadPrinterSettings(IniFile& ini, Settings& settings);
// Writes the six fields; false when the file cannot be written.
bool SavePrinterSettings(IniFile& ini, const Settings& settings);
// The six fields as the preview's choices, each within its menu (NormalizePrintChoices).
PrintChoices PrintChoicesOf(const Settings& settings);
void SetPrintChoices(Settings& settings, const PrintChoices& choices);

}  // namespace velbrook
