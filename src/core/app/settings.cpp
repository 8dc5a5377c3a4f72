/*
 * Turns the settings file and the environment into the run's Settings and writes parts of it back.
 * Folder lookup goes through an EnvLookup. LoadSettings creates a missing file, takes credentials
 * from the store, moves legacy [Private] values into a persistent store, and resolves the five
 * folders and the options. The load/save pairs for the odds window, the main window and the print
 * preview each touch only their own keys, and every save batches its edits into one
 * IniFile::Apply. Numbers read from the file pass through IniInt16, so any text yields a 16-bit
 * value.
 */
#include "core/app/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/app/credentials.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// "a" + "/" + "b" without doubling the separator.
std::string joinPath(std::string_view folder, std::string_view name) {
    // The folder's trailing '/' are dropped before one is added, so "a//" and "b" give "a/b"; an
    // empty folder gives "/b".
    std::string out(folder);
    while (!out.empty() && out.back() == '/') out.pop_back();
    out += '/';
    out += name;
    return out;
}

// At least one character is kept, so "/" stays "/" while "/x//" becomes "/x".
std::string withoutTrailingSlashes(std::string_view path) {
    std::string out(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool isWindowsPath(std::string_view v) {
    // A letter followed by ':' (as in "C:") or a leading double backslash marks a path written for
    // Windows.
    bool drive = v.size() >= 2 && ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z')) && v[1] == ':';
    return drive || v.starts_with("\\\\");
}

bool isSixDigits(std::string_view v) {
    return v.size() == 6 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

AppIdentity MakeAppIdentity(const SoftwareRegistration& registration) {
    AppIdentity id;
    id.AppTitle = "Velbrook for JRA-VAN";
    id.AppVersion = std::to_string(VELBROOK_VERSION_MAJOR) + "." + std::to_string(VELBROOK_VERSION_MINOR) + "." +
                    std::to_string(VELBROOK_VERSION_PATCH);
    // With the default registration the id begins "SA000000/SD000000/Velbrook/Ver." and ends with
    // AppVersion.
    id.SoftwareId = "SA" + registration.sa + "/SD" + registration.sd + "/Velbrook/Ver." + id.AppVersion;
    return id;
}

SoftwareRegistration LoadRegistration(IniFile& ini) {
    SoftwareRegistration r;
    std::string sa = ini.ReadIni("Velbrook", "RegistrationSA");
    std::string sd = ini.ReadIni("Velbrook", "RegistrationSD");
    if (isSixDigits(sa)) r.sa = sa;
    if (isSixDigits(sd)) r.sd = sd;
    return r;
}

std::int16_t IniInt16(std::string_view text) {
    double v = LeadingNumber(text);
    // A non-finite parse gives 0. Otherwise the value is rounded half to even and clamped, so 2.5
    // gives 2, 3.5 gives 4 and 99999 gives 32767.
    if (!std::isfinite(v)) return 0;
    v = RoundHalfEven(v);
    v = std::clamp(v, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::int16_t>(v);
}

EnvLookup systemEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        std::string n(name);
        if (const char* v = std::getenv(n.c_str())) return std::string(v);
        if (n == "HOME") {
            struct passwd pw {};
            struct passwd* found = nullptr;
            // The buffer is fixed at 16384 bytes; if the record does not fit, getpwuid_r returns
            // nonzero and HOME reads as unset.
            std::string buf(16384, '\0');
            if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
                return std::string(found->pw_dir);
            }
        }
        return std::nullopt;
    };
}

std::string ResolveHomeDirectory(const EnvLookup& env) {
    std::optional<std::string> home = env("HOME");
    if (!home || home->empty()) return "";
    return withoutTrailingSlashes(*home);
}

std::string ResolveProgramFolder(std::string_view cliHome, const EnvLookup& env) {
    if (!cliHome.empty()) return withoutTrailingSlashes(cliHome);
    if (std::optional<std::string> v = env("VELBROOK_HOME"); v && !v->empty()) return withoutTrailingSlashes(*v);
    // A relative XDG_DATA_HOME is skipped and the lookup falls through to HOME;
    // XDG_DATA_HOME=/data gives "/data/velbrook".
    if (std::optional<std::string> x = env("XDG_DATA_HOME"); x && x->starts_with('/')) {
        return joinPath(*x, "velbrook");
    }
    std::string home = ResolveHomeDirectory(env);
    if (home.empty()) return "";
    return joinPath(home, ".local/share/velbrook");
}

std::string IniPathFor(std::string_view programFolder) { return joinPath(programFolder, kSettingsFileName); }

std::string DefaultFolder(std::size_t index, std::string_view homeDir) {
    // Indices 0..2 (RACE, MASTER, ODDS) go under Keiba/JRA-VAN and the rest under Keiba, so index
    // 3 with home "/h" gives "/h/Keiba/BET/". An index past 4 makes at() throw.
    std::string base = joinPath(homeDir, index < 3 ? "Keiba/JRA-VAN" : "Keiba");
    return joinPath(base, kDirNames.at(index)) + "/";
}

std::string FolderFromSetting(std::size_t index, std::string_view value, std::string_view homeDir,
                              std::string_view programFolder) {
    std::string v(value);
    if (v.empty() || isWindowsPath(v)) return DefaultFolder(index, homeDir);
    if (v == "~" || v.starts_with("~/")) {
        // substr(min(2, size)) drops "~/" or a lone "~", so "~/data" with home "/h" gives
        // "/h/data".
        v = joinPath(homeDir, v.substr(std::min<std::size_t>(2, v.size())));
    } else if (v.front() != '/' && !programFolder.empty()) {
        v = joinPath(programFolder, v);
    }
    if (!v.ends_with('/')) v += '/';
    // A result of exactly "/" falls back to the default; for example "~" with an empty home folder
    // ends up as "/".
    if (v == "/") return DefaultFolder(index, homeDir);
    return v;
}

Settings LoadSettings(IniFile& ini, CredentialStore& credentials, std::string_view homeDir, LoadReport* report) {
    LoadReport local;
    // When report is null, a local report takes the entries, so the code below writes through rep
    // without checks.
    LoadReport& rep = report ? *report : local;
    Settings s;

    if (!ini.exists()) {
        std::error_code ec;
        std::filesystem::create_directories(ini.path().parent_path(), ec);
        if (ini.CreateWithSections(kSettingsSections)) {
            rep.created = true;
        } else {
            rep.warnings.push_back("cannot create the settings file: " + ini.lastError());
        }
    }

    // Credentials: the store first; a legacy value in the file is the one last saved and wins.
    std::string why;
    // A failed store read is only a warning; the load goes on, and legacy file values below may
    // still fill s.Private.
    if (!loadCredentials(credentials, s.Private, &why)) {
        rep.credentialStoreReached = false;
        rep.warnings.push_back("cannot read the stored credentials: " + why);
    }
    std::vector<IniEdit> removals;
    bool keptLegacy = false;
    for (std::size_t i = 0; i < kCredentialKeys.size(); ++i) {
        std::string_view key = kCredentialKeys[i];
        if (!ini.HasKey("Private", key)) continue;
        std::string legacy = NormalizeCredential(i, UnscrambleCredential(ini.ReadIni("Private", key)));
        // A legacy value that normalizes to empty is only queued for removal; s.Private is left as
        // the store gave it.
        if (legacy.empty()) {
            removals.push_back({"Private", std::string(key), std::nullopt});
            continue;
        }
        s.Private[i] = legacy;
        std::string saveWhy;
        // With a non-persistent store the value is used but its line stays in the file. With a
        // persistent store the line is queued for removal only after save succeeds, so a failed
        // save never drops the credential.
        if (!credentials.persistent()) {
            keptLegacy = true;
        } else if (credentials.save(key, legacy, &saveWhy)) {
            removals.push_back({"Private", std::string(key), std::nullopt});
            ++rep.migratedCredentials;
        } else {
            keptLegacy = true;
            rep.warnings.push_back("cannot move " + std::string(key) + " into the " + credentials.name() +
                                   " store: " + saveWhy);
        }
    }
    if (keptLegacy) {
        rep.warnings.push_back("credentials stay in the settings file until they can be moved to a keyring");
    }
    // All removals go in one Apply. If it fails, the migrated count is reset to 0, even though the
    // store saves already happened.
    if (!removals.empty() && !ini.Apply(removals)) {
        rep.warnings.push_back("cannot remove credentials from the settings file: " + ini.lastError());
        rep.migratedCredentials = 0;
    }

    const std::string programFolder = ini.path().parent_path().string();
    for (std::size_t i = 0; i < kDirKeys.size(); ++i) {
        std::string raw = ini.ReadIni("Dir Directory", kDirKeys[i]);
        s.Dir[i] = FolderFromSetting(i, raw, homeDir, programFolder);
        // The warning quotes the raw value, while s.Dir[i] already holds the default it was
        // replaced with.
        if (isWindowsPath(raw)) {
            rep.warnings.push_back(std::string(kDirKeys[i]) + " holds a Windows path (" + raw + "); using " + s.Dir[i]);
        }
    }

    // Negative values are raised to 0, so "-3" for OdzHour reads as 0.
    auto option = [&](std::string_view key) { return std::max<std::int16_t>(0, IniInt16(ini.ReadIni("Option", key))); };
    s.OdzTime = option("OdzTime");
    s.OdzHour = option("OdzHour");
    s.OdzMinute = option("OdzMinute");
    s.OdzStart = option("OdzStart");
    s.OpenRACE = IniInt16(ini.ReadIni("Option", "OpenRACE")) != 0;
    s.OpenODDS = IniInt16(ini.ReadIni("Option", "OpenODDS")) != 0;
    // Retry count and seconds keep the Settings defaults unless the file gives a positive number.
    if (const std::int16_t n = option("ReadRetryCount"); n > 0) s.ReadRetryCount = n;
    if (const std::int16_t n = option("ReadRetrySeconds"); n > 0) s.ReadRetrySeconds = n;
    return s;
}

void LoadOddsViewSettings(IniFile& ini, Settings& settings) {
    for (std::size_t i = 0; i < kOddsViewKeys.size(); ++i) {
        // Slot 0 (Wak) is held to 0..1 and the other five slots to 0..6; a stored 9 becomes 6.
        const std::int16_t highest = i == 0 ? 1 : 6;
        settings.OddsView[i] =
            std::clamp<std::int16_t>(IniInt16(ini.ReadIni("Odds Viewer", kOddsViewKeys[i])), 0, highest);
    }
}

bool SaveOddsWindowSettings(IniFile& ini, const Settings& settings) {
    std::vector<IniEdit> edits;
    for (std::size_t i = 0; i < kOddsViewKeys.size(); ++i) {
        edits.push_back({"Odds Viewer", std::string(kOddsViewKeys[i]), std::to_string(settings.OddsView[i])});
    }
    edits.push_back({"Option", "OdzTime", std::to_string(settings.OdzTime)});
    edits.push_back({"Option", "OdzHour", std::to_string(settings.OdzHour)});
    edits.push_back({"Option", "OdzMinute", std::to_string(settings.OdzMinute)});
    edits.push_back({"Option", "OdzStart", std::to_string(settings.OdzStart)});
    return ini.Apply(edits);
}

bool SaveMainWindowSettings(IniFile& ini, const Settings& settings, const AppIdentity& identity) {
    const std::vector<IniEdit> edits{
        {"Velbrook", "Version", identity.AppVersion},
        {"Option", "OpenRACE", settings.OpenRACE ? "1" : "0"},
        {"Option", "OpenODDS", settings.OpenODDS ? "1" : "0"},
    };
    return ini.Apply(edits);
}

namespace {

// The six [Printer] fields in kPrinterKeys order.
std::array<std::int16_t*, 6> printerFields(Settings& s) {
    // This order must match kPrinterKeys, because load and save pair fields with keys by index.
    return {&s.PrnColor, &s.PrnOrientation, &s.PrnZoom, &s.PrnPaperSize, &s.PrnCurrentX, &s.PrnCurrentY};
}

}  // namespace

void LoadPrinterSettings(IniFile& ini, Settings& settings) {
    const auto fields = printerFields(settings);
    for (std::size_t i = 0; i < kPrinterKeys.size(); ++i)
        *fields[i] = IniInt16(ini.ReadIni("Printer", kPrinterKeys[i]));
}

bool SavePrinterSettings(IniFile& ini, const Settings& settings) {
    // printerFields needs a non-const Settings, hence this copy of the const argument.
    Settings copy = settings;
    const auto fields = printerFields(copy);
    std::vector<IniEdit> edits;
    for (std::size_t i = 0; i < kPrinterKeys.size(); ++i) {
        edits.push_back({"Printer", std::string(kPrinterKeys[i]), std::to_string(*fields[i])});
    }
    return ini.Apply(edits);
}

PrintChoices PrintChoicesOf(const Settings& s) {
    // The stored fields are normalized here rather than on load, so out-of-menu values stay in
    // Settings until SetPrintChoices writes normalized ones back.
    return NormalizePrintChoices(
        {s.PrnColor, s.PrnOrientation, s.PrnZoom, s.PrnPaperSize, s.PrnCurrentX, s.PrnCurrentY});
}

void SetPrintChoices(Settings& s, const PrintChoices& choices) {
    const PrintChoices c = NormalizePrintChoices(choices);
    s.PrnColor = static_cast<std::int16_t>(c.color);
    s.PrnOrientation = static_cast<std::int16_t>(c.orientation);
    s.PrnZoom = static_cast<std::int16_t>(c.zoom);
    s.PrnPaperSize = static_cast<std::int16_t>(c.paper);
    s.PrnCurrentX = static_cast<std::int16_t>(c.leftCm);
    s.PrnCurrentY = static_cast<std::int16_t>(c.topCm);
}

}  // namespace velbrook
