/*
 * Checks how settings move between the program's INI file and memory. LoadSettings creates a
 * missing file with its section headers, fills in default folders, and cleans up stored folder
 * paths and numbers. It also moves credentials left in an earlier file into a credential store.
 * Each test writes INI text into a TempDir, loads it through IniFile and compares the resulting
 * Settings, or saves through a Save function and reads single keys back with ReadIni. Further
 * tests cover the Session that joins folders, identity and clock, the identity strings, and the
 * order in which the program folder is resolved.
 */
#include "core/app/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/text/clock.h"
#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Home folder passed to every load; the default folders and '~' expansion are expected under it.
const std::string kHome = "/home/rider";

// Expected default folders, in the order of Settings::Dir; the tests read index 0 as race, 2 as
// odds, 3 as bet and 4 as log, and each entry ends in a separator.
const std::array<std::string, 5> kDefaults{"/home/rider/Keiba/JRA-VAN/RACE/", "/home/rider/Keiba/JRA-VAN/MASTER/",
                                           "/home/rider/Keiba/JRA-VAN/ODDS/", "/home/rider/Keiba/BET/",
                                           "/home/rider/Keiba/LOG/"};

TEST(LoadSettings, MissingFileIsCreatedWithTheEightHeadersAndDefaultsApply) {
    TempDir dir;
    // The INI sits under a folder that does not exist, so creating the file must also create its
    // parent folder.
    IniFile ini(dir / "prog" / "Velbrookjv.ini");  // the program folder does not exist yet either
    MemoryCredentialStore store;
    LoadReport report;
    Settings s = LoadSettings(ini, store, kHome, &report);

    EXPECT_TRUE(report.created);
    // The new file holds only the eight headers, each ending in CR LF, with no keys; the defaults
    // exist only in memory.
    EXPECT_EQ(readBytes(ini.path()),
              "[Velbrook]\r\n[Dir Directory]\r\n[Private]\r\n[Odds Viewer]\r\n[Bet Money]\r\n[Option]\r\n[Printer]\r\n"
              "[Preview Window]\r\n");
    EXPECT_EQ(s.Dir, kDefaults);
    EXPECT_EQ(s.OdzTime, 0);
    // Credentials start empty because the memory store holds nothing.
    EXPECT_EQ(s.Private, (std::array<std::string, 5>{}));

    // Loading again neither re-creates nor writes the defaults back.
    LoadReport second;
    LoadSettings(ini, store, kHome, &second);
    EXPECT_FALSE(second.created);
    // No default path was written back, so the 'Keiba' part of every default never appears in the
    // file.
    EXPECT_EQ(readBytes(ini.path()).find("Keiba"), std::string::npos);
}

TEST(LoadSettings, AllEmptyFolderValuesGiveTheFiveDefaults) {
    TempDir dir;
    auto path = dir / "Velbrookjv.ini";
    // Keys that are present but empty are treated like missing ones.
    writeBytes(path, "[Dir Directory]\r\nDirDen=\r\nDirUma=\r\nDirOdz=\r\nDirBet=\r\nDirLog=\r\n");
    IniFile ini(path);
    MemoryCredentialStore store;
    Settings s = LoadSettings(ini, store, kHome);
    EXPECT_EQ(s.Dir, kDefaults);
    // FoldersFrom maps the Dir entries to named folders, so its race and log fields show the
    // defaults too.
    EXPECT_EQ(FoldersFrom(s).race, kDefaults[0]);
    EXPECT_EQ(FoldersFrom(s).log, kDefaults[4]);
}

// One folder case: the raw DirOdz text and the Dir[2] value expected after loading.
struct FolderCase {
    const char* name;
    const char* stored;
    const char* loaded;  // "" means: the default
    // PrintTo makes gtest print only the case name instead of dumping the struct's bytes.
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class FolderSetting : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderSetting, IsMadeUsable) {
    const auto& c = GetParam();
    TempDir dir;
    auto path = dir / "Velbrookjv.ini";
    // The stored text is encoded to CP932, so the kanji case also tests decoding of the file's
    // encoding.
    writeBytes(path, encodeCp932(std::string("[Dir Directory]\r\nDirOdz=") + c.stored + "\r\n"));
    IniFile ini(path);
    MemoryCredentialStore store;
    LoadReport report;
    Settings s = LoadSettings(ini, store, kHome, &report);
    // An empty expected string selects the odds default, kDefaults[2].
    std::string expected = *c.loaded ? c.loaded : kDefaults[2];
    // Expectations beginning with '{prog}' are rebuilt on the temp folder path; substr(6) drops
    // those six characters, so '{prog}/odds/' becomes the temp path followed by '/odds/'.
    if (expected.starts_with("{prog}")) expected = dir.path().string() + expected.substr(6);
    EXPECT_EQ(s.Dir[2], expected);
    // Only DirOdz is stored, so Dir[0] must still fall back to its own default.
    EXPECT_EQ(s.Dir[0], kDefaults[0]);
}

// The cases cover these rules: spaces are trimmed, a trailing '/' is added, '~' expands under
// kHome, and a relative path is taken from the INI's folder. A lone '/', a Windows drive path or a
// Windows share path gives the default.
INSTANTIATE_TEST_SUITE_P(Cases, FolderSetting,
                         ::testing::Values(FolderCase{"separator_appended", "/data/x", "/data/x/"},
                                           FolderCase{"separator_kept", "/data/x/", "/data/x/"},
                                           FolderCase{"spaces_trimmed", "  /data/x  ", "/data/x/"},
                                           FolderCase{"root_alone_is_default", "/", ""},
                                           FolderCase{"home_expanded", "~/odds", "/home/rider/odds/"},
                                           FolderCase{"relative_taken_from_program_folder", "odds", "{prog}/odds/"},
                                           FolderCase{"windows_drive_is_default", "D:\\Data", ""},
                                           FolderCase{"windows_share_is_default", "\\\\server\\odds\\", ""},
                                           FolderCase{"kanji_folder", "/data/競馬", "/data/競馬/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One number case: the text stored in all four Odz keys and the int16 value each must load as.
struct OptionCase {
    const char* name;
    const char* stored;
    std::int16_t loaded;
    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class OptionValue : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionValue, IsParsedRoundedAndClamped) {
    const auto& c = GetParam();
    TempDir dir;
    auto path = dir / "Velbrookjv.ini";
    // The same text in all four keys: each key goes through the same rule.
    std::string v = c.stored;
    writeBytes(path,
               "[Option]\r\nOdzTime=" + v + "\r\nOdzHour=" + v + "\r\nOdzMinute=" + v + "\r\nOdzStart=" + v + "\r\n");
    IniFile ini(path);
    MemoryCredentialStore store;
    Settings s = LoadSettings(ini, store, kHome);
    EXPECT_EQ(s.OdzTime, c.loaded);
    EXPECT_EQ(s.OdzHour, c.loaded);
    EXPECT_EQ(s.OdzMinute, c.loaded);
    EXPECT_EQ(s.OdzStart, c.loaded);
}

// Only the leading number counts, so '7 o'clock' gives 7. Halves round to even (2.5 to 2, 3.5 to
// 4), negatives and non-numbers give 0, and 99999 is held at 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionValue,
    ::testing::Values(OptionCase{"plain", "3", 3}, OptionCase{"negative_is_zero", "-3", 0},
                      OptionCase{"letters_are_zero", "abc", 0}, OptionCase{"half_rounds_to_even_down", "2.5", 2},
                      OptionCase{"half_rounds_to_even_up", "3.5", 4}, OptionCase{"above_half_rounds_up", "2.51", 3},
                      OptionCase{"leading_number_only", "7 o'clock", 7},
                      OptionCase{"small_negative_rounds_to_zero", "-0.4", 0}, OptionCase{"empty_is_zero", "", 0},
                      OptionCase{"too_large_is_kept_in_16_bits", "99999", 32767}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowSettings, OpenTogetherBoxesLoadTypedAndSaveWithTheVersion) {
    struct Case {
        const char* stored;
        bool ticked;
    };
    // A box is ticked for any non-zero number, as a check box value reads.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"abc", false}, Case{"2", true},
                          Case{"-1", true}, Case{"0.4", false}}) {
        // '0.4' loads unticked because it rounds to 0 before the non-zero test, while '-1' counts
        // as non-zero.
        SCOPED_TRACE(c.stored);
        TempDir dir;
        writeBytes(dir / "Velbrookjv.ini",
                   std::string("[Option]\r\nOpenRACE=") + c.stored + "\r\nOpenODDS=" + c.stored + "\r\n");
        IniFile ini(dir / "Velbrookjv.ini");
        MemoryCredentialStore store;
        const Settings s = LoadSettings(ini, store, kHome);
        EXPECT_EQ(s.OpenRACE, c.ticked);
        EXPECT_EQ(s.OpenODDS, c.ticked);
    }

    TempDir dir;
    writeBytes(dir / "Velbrookjv.ini", "[Velbrook]\r\nVersion=7.7.0\r\n[Option]\r\nOdzTime=2\r\nOpenRACE=1\r\n");
    IniFile ini(dir / "Velbrookjv.ini");
    MemoryCredentialStore store;
    Settings s = LoadSettings(ini, store, kHome);
    s.OpenRACE = false;
    s.OpenODDS = true;
    AppIdentity id = MakeAppIdentity();
    // Saving writes the identity's AppVersion into [Velbrook] Version, so the stored 7.7.0 must
    // become 9.1.2.
    id.AppVersion = "9.1.2";
    ASSERT_TRUE(SaveMainWindowSettings(ini, s, id));
    EXPECT_EQ(ini.ReadIni("Velbrook", "Version"), "9.1.2");
    EXPECT_EQ(ini.ReadIni("Option", "OpenRACE"), "0");
    EXPECT_EQ(ini.ReadIni("Option", "OpenODDS"), "1");
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "2");  // the rest of the section stays
    const Settings again = LoadSettings(ini, store, kHome);
    EXPECT_FALSE(again.OpenRACE);
    EXPECT_TRUE(again.OpenODDS);

    // A file that cannot be written says so.
    writeBytes(dir / "plain", "x");
    // Its parent 'plain' is a regular file, so no INI can be created at this path.
    IniFile blocked(dir / "plain" / "Velbrookjv.ini");
    EXPECT_FALSE(SaveMainWindowSettings(blocked, s, id));
}

TEST(PrinterSettings, SixChoicesLoadAsStoredSaveAndReadBackWithinTheirMenus) {
    TempDir dir;
    writeBytes(dir / "Velbrookjv.ini",
               "[Printer]\r\nPrnColor=1\r\nPrnOrientation=1\r\nPrnZoom=7\r\nPrnPaperSize=3\r\nPrnCurrentX=2.6\r\n"
               "PrnCurrentY=abc\r\n[Option]\r\nOdzTime=1\r\n");
    IniFile ini(dir / "Velbrookjv.ini");
    // Printer values have their own loader and go into a default-constructed Settings, not through
    // LoadSettings.
    Settings s;
    LoadPrinterSettings(ini, s);
    EXPECT_EQ(s.PrnColor, 1);
    EXPECT_EQ(s.PrnOrientation, 1);
    EXPECT_EQ(s.PrnZoom, 7);
    EXPECT_EQ(s.PrnPaperSize, 3);
    EXPECT_EQ(s.PrnCurrentX, 3);  // rounded, as every settings number
    EXPECT_EQ(s.PrnCurrentY, 0);  // not a number
    // PrintChoicesOf gathers the six values in the order colour, orientation, zoom, paper size, X,
    // Y.
    EXPECT_EQ(PrintChoicesOf(s), (PrintChoices{1, 1, 7, 3, 3, 0}));

    // SetPrintChoices takes the same order, so zoom becomes 2 and X becomes 5 before saving.
    SetPrintChoices(s, {0, 1, 2, 4, 5, 1});
    ASSERT_TRUE(SavePrinterSettings(ini, s));
    EXPECT_EQ(ini.ReadIni("Printer", "PrnZoom"), "2");
    EXPECT_EQ(ini.ReadIni("Printer", "PrnCurrentX"), "5");
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "1");  // other sections stay
    Settings again;
    LoadPrinterSettings(ini, again);
    EXPECT_EQ(PrintChoicesOf(again), (PrintChoices{0, 1, 2, 4, 5, 1}));

    // A hand-edited file beyond the menus: the first items, the nearest offsets, no zoom.
    writeBytes(dir / "Velbrookjv.ini",
               "[Printer]\r\nPrnColor=7\r\nPrnZoom=5\r\nPrnPaperSize=-2\r\nPrnCurrentX=99\r\nPrnCurrentY=-4\r\n");
    IniFile odd(dir / "Velbrookjv.ini");
    Settings wild;
    LoadPrinterSettings(odd, wild);
    // Traced: colour 7 and paper size -2 fall to item 0, X 99 is held at 5 and Y -4 at 0, the
    // missing orientation is 0, and zoom 5 is kept as stored.
    EXPECT_EQ(PrintChoicesOf(wild), (PrintChoices{0, 0, 5, 0, 5, 0}));

    writeBytes(dir / "plain", "x");
    IniFile blocked(dir / "plain" / "Velbrookjv.ini");
    EXPECT_FALSE(SavePrinterSettings(blocked, s));
}

TEST(OddsWindowSettings, ModesLoadHeldToTheirMenusAndSaveWithTheOddsTime) {
    TempDir dir;
    // Out of range, garbled and missing values: the bracket menu has two items, the others seven.
    writeBytes(dir / "Velbrookjv.ini",
               "[Odds Viewer]\r\nWak=5\r\nUma=3\r\nWide=-2\r\nUmaTan=x\r\nSanFuk=9\r\n[Option]\r\nOpenODDS=1\r\n"
               "OdzTime=1\r\n");
    IniFile ini(dir / "Velbrookjv.ini");
    MemoryCredentialStore store;
    Settings s = LoadSettings(ini, store, kHome);
    EXPECT_EQ(s.OddsView, (std::array<std::int16_t, 8>{}));  // read when the odds window opens
    LoadOddsViewSettings(ini, s);
    // Traced in order Wak, Uma, Wide, UmaTan, SanFuk: Wak 5 is held at 1 on its two-item menu, and
    // Uma 3 stays. Wide -2 and UmaTan 'x' become 0, SanFuk 9 is held at 6, and missing keys stay
    // 0.
    EXPECT_EQ(s.OddsView, (std::array<std::int16_t, 8>{1, 3, 0, 0, 6, 0, 0, 0}));

    s.OddsView = {0, 6, 2, 5, 4, 1, 0, 0};
    s.OdzTime = 2;
    s.OdzHour = 9;
    s.OdzMinute = 11;
    s.OdzStart = 18;
    // This save writes the six mode keys and also the four Odz option values, which the reload
    // below checks.
    ASSERT_TRUE(SaveOddsWindowSettings(ini, s));
    const std::map<std::string, std::string> expected{{"Wak", "0"},    {"Uma", "6"},    {"Wide", "2"},
                                                      {"UmaTan", "5"}, {"SanFuk", "4"}, {"SanTan", "1"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(ini.ReadIni("Odds Viewer", key), value) << key;
    EXPECT_EQ(ini.ReadIni("Option", "OpenODDS"), "1");  // the rest of the section stays
    Settings again = LoadSettings(ini, store, kHome);
    LoadOddsViewSettings(ini, again);
    // The full eight-entry array round-trips; entries 6 and 7 are 0 both before and after.
    EXPECT_EQ(again.OddsView, s.OddsView);
    EXPECT_EQ(again.OdzTime, 2);
    EXPECT_EQ(again.OdzHour, 9);
    EXPECT_EQ(again.OdzMinute, 11);
    EXPECT_EQ(again.OdzStart, 18);

    writeBytes(dir / "plain", "x");
    IniFile blocked(dir / "plain" / "Velbrookjv.ini");
    EXPECT_FALSE(SaveOddsWindowSettings(blocked, s));
}

TEST(IniInt16, KeepsNegativesForTheSectionsThatAllowThem) {
    EXPECT_EQ(IniInt16("-120"), -120);
    // Unlike the option values, this parse keeps negatives, so -99999 is held at the lower 16-bit
    // limit, -32768.
    EXPECT_EQ(IniInt16("-99999"), -32768);
    // -1.5 rounds half to even, giving -2.
    EXPECT_EQ(IniInt16("-1.5"), -2);
    EXPECT_EQ(IniInt16("1e9999"), 1);  // the leading-number parse stops at 'e'
}

// Builds a credential the way an earlier file held it on disk: scrambled, then CP932 encoded.
std::string scrambledOnDisk(std::string_view credential) { return encodeCp932(ScrambleCredential(credential)); }

// A file an earlier version wrote: scrambled credentials in [Private] among other settings.
std::string legacyFile() {
    // PAT-NUMBER is present but empty and A-PAT is absent, so the load must handle both forms
    // alongside the other settings.
    return "[Velbrook]\r\nVersion=7.7.0\r\n[Private]\r\n; account\r\nINET-ID=" + scrambledOnDisk("ab12cd") +
           "\r\nPAT-ID=" + scrambledOnDisk("9876") + "\r\nPAT-NUMBER=\r\nP-ARS=" + scrambledOnDisk("Xy-9") +
           "\r\n[Option]\r\nOdzTime=1\r\n";
}

TEST(LoadSettings, LegacyCredentialsMoveIntoAPersistentStoreAndLeaveTheFile) {
    TempDir dir;
    auto path = dir / "Velbrookjv.ini";
    writeBytes(path, legacyFile());
    IniFile ini(path);
    MemoryCredentialStore store(/*persistent=*/true);
    ASSERT_TRUE(store.save("A-PAT", "5555"));  // already in the store from an earlier run
    LoadReport report;
    Settings s = LoadSettings(ini, store, kHome, &report);

    // The array order is INET-ID, PAT-ID, PAT-NUMBER, P-ARS, A-PAT. INET-ID loads as 'AB12CD' from
    // 'ab12cd' and P-ARS as 'Xy9' from 'Xy-9', while A-PAT comes only from the store.
    EXPECT_EQ(s.Private, (std::array<std::string, 5>{"AB12CD", "9876", "", "Xy9", "5555"}));
    // Three non-empty credentials were moved; the empty PAT-NUMBER is not counted.
    EXPECT_EQ(report.migratedCredentials, 3);
    EXPECT_EQ(store.load("INET-ID"), "AB12CD");
    EXPECT_EQ(store.load("PAT-ID"), "9876");
    EXPECT_EQ(store.load("P-ARS"), "Xy9");
    // Every credential line is gone, the empty one too; header, comment and other sections stay.
    EXPECT_EQ(readBytes(path), "[Velbrook]\r\nVersion=7.7.0\r\n[Private]\r\n; account\r\n[Option]\r\nOdzTime=1\r\n");
    EXPECT_EQ(s.OdzTime, 1);

    // The next start finds them in the store alone.
    Settings again = LoadSettings(ini, store, kHome);
    // The file no longer has the keys, so the same values must now come from the store alone.
    EXPECT_EQ(again.Private, s.Private);
}

TEST(LoadSettings, LegacyCredentialsStayInTheFileWhenNoKeyringTakesThem) {
    for (bool persistentButBroken : {false, true}) {
        SCOPED_TRACE(persistentButBroken ? "store fails" : "store does not persist");
        TempDir dir;
        auto path = dir / "Velbrookjv.ini";
        writeBytes(path, legacyFile());
        IniFile ini(path);
        // With false the store does not persist; with true it persists but is made unavailable, so
        // saves to it fail.
        MemoryCredentialStore store(persistentButBroken);
        store.setUnavailable(persistentButBroken);
        LoadReport report;
        Settings s = LoadSettings(ini, store, kHome, &report);

        // The run still has them, and nothing is lost: only the empty PAT-NUMBER line goes.
        EXPECT_EQ(s.Private[0], "AB12CD");
        EXPECT_EQ(s.Private[3], "Xy9");
        // Nothing was moved, and the report must carry at least one warning explaining why.
        EXPECT_EQ(report.migratedCredentials, 0);
        EXPECT_FALSE(report.warnings.empty());
        std::string after = readBytes(path);
        EXPECT_NE(after.find("INET-ID="), std::string::npos);
        EXPECT_NE(after.find("P-ARS="), std::string::npos);
        // The empty PAT-NUMBER line is dropped even though nothing could be moved.
        EXPECT_EQ(after.find("PAT-NUMBER"), std::string::npos);
    }
}

TEST(LoadSettings, NothingOfACredentialIsEverWrittenToTheFile) {
    TempDir dir;
    // A fixed clock keeps the session's time independent of when the test runs.
    FixedClock clock(LocalDateTime{2024, 5, 26, 15, 40, 0});
    Session session((dir / "prog").string(), kHome, std::make_unique<MemoryCredentialStore>(true), clock);
    session.load();
    std::array<std::string, 5> typed{"inet1", "pat2", "num3", "ars4", "apat5"};
    ASSERT_TRUE(saveCredentials(session.credentials(), typed, session.settings().Private));
    ASSERT_TRUE(session.ini().WriteIni("Velbrook", "Version", session.identity().AppVersion));
    std::string file = readBytes(session.IniPath());
    // Neither the typed text nor its scrambled on-disk form may appear for any of the five values.
    for (const std::string& t : typed) {
        EXPECT_EQ(file.find(t), std::string::npos);
        EXPECT_EQ(file.find(scrambledOnDisk(t)), std::string::npos);
    }
    // Not even the key name is written, so no empty credential entry is left behind.
    EXPECT_EQ(file.find("INET-ID"), std::string::npos);
}

TEST(Session, LoadFillsFoldersAndIdentity) {
    TempDir dir;
    auto prog = dir / "prog";
    std::filesystem::create_directories(prog);
    // RegistrationSD contains a non-digit and must be rejected, while RegistrationSA is taken.
    writeBytes(prog / "Velbrookjv.ini",
               "[Velbrook]\r\nRegistrationSA=123456\r\nRegistrationSD=12x456\r\n[Dir Directory]\r\nDirBet=/bets\r\n");
    FixedClock clock(LocalDateTime{2024, 5, 26, 15, 40, 0});
    Session session(prog.string(), kHome, std::make_unique<MemoryCredentialStore>(), clock);
    session.load();
    EXPECT_EQ(session.IniPath(), (prog / "Velbrookjv.ini").string());
    // A stored folder gains its trailing separator, and an unset one falls back to its default.
    EXPECT_EQ(session.folders().bet, "/bets/");
    EXPECT_EQ(session.folders().odds, kDefaults[2]);
    EXPECT_EQ(session.identity().AppTitle, "Velbrook for JRA-VAN");
    // A malformed registration number keeps its default.
    EXPECT_EQ(session.identity().SoftwareId, "SA123456/SD000000/Velbrook/Ver." + session.identity().AppVersion);
    // The session's clock is the injected FixedClock, so its date is the fixed one.
    EXPECT_EQ(session.clock().now().date(), (CivilDate{2024, 5, 26}));

    session.settings().Dir[3] = "/elsewhere/";
    // refreshFolders recomputes folders() from the edited Dir, here giving '/elsewhere/'.
    session.refreshFolders();
    EXPECT_EQ(session.folders().bet, "/elsewhere/");
}

TEST(AppIdentity, VersionAndSoftwareIdHaveTheirForms) {
    AppIdentity id = MakeAppIdentity();
    EXPECT_EQ(id.AppVersion, std::to_string(VELBROOK_VERSION_MAJOR) + "." + std::to_string(VELBROOK_VERSION_MINOR) +
                                 "." + std::to_string(VELBROOK_VERSION_PATCH));
    // The id is 'SA' and 'SD' followed by six digits each, the program name, then 'Ver.' with the
    // three-part version.
    EXPECT_TRUE(std::regex_match(id.SoftwareId, std::regex(R"(SA\d{6}/SD\d{6}/Velbrook/Ver\.\d+\.\d+\.\d+)")))
        << id.SoftwareId;
    EXPECT_LE(id.SoftwareId.size(), 64u);  // the data service refuses longer ids
}

// One case for resolving the program folder: the option value, the environment variables, and the
// expected folder.
struct FolderEnvCase {
    const char* name;
    const char* cliHome;
    std::map<std::string, std::string> env;
    const char* expected;
    friend void PrintTo(const FolderEnvCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramFolder : public ::testing::TestWithParam<FolderEnvCase> {};

TEST_P(ProgramFolder, IsResolvedInOrder) {
    const auto& c = GetParam();
    // The lookup serves only the case's map; a name not in it gives nullopt, as an unset variable
    // would.
    EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
        auto it = c.env.find(std::string(name));
        if (it == c.env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(ResolveProgramFolder(c.cliHome, env), c.expected);
}

// The cases trace this order: a non-empty option wins, with its trailing '/' dropped. Next comes
// VELBROOK_HOME, then an absolute XDG_DATA_HOME plus 'velbrook', then HOME plus
// '.local/share/velbrook'. Empty or relative values are skipped, and nothing known gives an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolder,
    ::testing::Values(
        FolderEnvCase{"option_wins", "/opt/vb/", {{"VELBROOK_HOME", "/env/vb"}, {"HOME", "/h"}}, "/opt/vb"},
        FolderEnvCase{"velbrook_home", "", {{"VELBROOK_HOME", "/env/vb"}, {"XDG_DATA_HOME", "/x"}}, "/env/vb"},
        FolderEnvCase{"xdg_data_home", "", {{"XDG_DATA_HOME", "/x/data/"}, {"HOME", "/h"}}, "/x/data/velbrook"},
        FolderEnvCase{
            "relative_xdg_ignored", "", {{"XDG_DATA_HOME", "data"}, {"HOME", "/h"}}, "/h/.local/share/velbrook"},
        FolderEnvCase{"empty_variables_ignored",
                      "",
                      {{"VELBROOK_HOME", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h/"}},
                      "/h/.local/share/velbrook"},
        FolderEnvCase{"nothing_known", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velbrook
