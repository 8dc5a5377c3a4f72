/*
 * Tests OpenSession, which turns SessionOptions into an OpenedSession. The options carry the
 * program folder, an environment lookup, an optional fixed time, a warning callback and credential
 * choices. The OpenedSession holds either a Session or an error text, plus a report of warnings
 * and whether the folder was created. The environment is injected through envOf, so HOME and the
 * credential-store variable come from a map instead of the process. Program folders are built on
 * disk in a temporary directory. The tests then check the derived folders, clock, meeting table
 * and credential store.
 */
#include "core/app/open_session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/app/credentials.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::TempDir;
using test::writeBytes;

// The map moves into the lambda, so the lookup stays valid after envOf returns; an absent name
// gives nullopt.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// A settings file with a Windows folder (a warning) and a meeting file of one Saturday and one
// Sunday race, the way the week's download leaves them.
void writeProgramFolder(const std::filesystem::path& prog) {
    std::filesystem::create_directories(prog);
    // The race folder is a backslash Windows path. The session warns about it, and the test then
    // sees the race folder under HOME instead.
    writeBytes(prog / "Velbrookjv.ini", "[Dir Directory]\r\nDirDen=C:\\Keiba\\RACE\\\r\n");
    std::string jvinfo;
    for (const char* date : {"20240608", "20240609"}) {
        // Both records are race 11 at course 05, one per day; the Sunday key is 202406090511.
        jvinfo += test::raceRecord("RA", "2", "20240606", date, "05", "11", 1270) + "\r\n";
    }
    // Records are separated by CRLF, with one extra blank line at the end.
    writeBytes(prog / "Jvinfo.txt", jvinfo + "\r\n");
}

TEST(OpenSession, LoadsSettingsReportsWarningsAndBuildsTheMeetingTable) {
    TempDir dir;
    const auto prog = dir / "prog";
    writeProgramFolder(prog);
    SessionOptions options;
    // programFolder() is expected without this trailing separator.
    options.home = prog.string() + "/";
    options.env = envOf({{"HOME", "/home/rider"}, {"VELBROOK_CREDENTIAL_STORE", "memory"}});
    // A fixed time makes the session clock return exactly this value.
    options.now = LocalDateTime{2024, 6, 9, 9, 30, 0};  // Sunday: Saturday's meeting is over
    std::vector<std::string> warnings;
    options.warn = [&](const std::string& w) { warnings.push_back(w); };

    OpenedSession opened = OpenSession(options);
    ASSERT_TRUE(opened.session) << opened.error;
    const Session& s = *opened.session;
    EXPECT_EQ(s.programFolder(), prog.string());
    EXPECT_EQ(s.homeDirectory(), "/home/rider");
    EXPECT_EQ(s.folders().race, "/home/rider/Keiba/JRA-VAN/RACE/");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings, opened.report.warnings);
    EXPECT_NE(warnings[0].find("Windows path"), std::string::npos) << warnings[0];
    EXPECT_EQ(s.clock().now(), *options.now);
    // At 9:30 on Sunday only the Sunday meeting remains. Its race 11 sits at index 10 of the Race
    // array.
    ASSERT_EQ(s.meetings().Count(), 1);
    EXPECT_EQ(s.meetings().meeting(1).Race[10], "202406090511");
}

TEST(OpenSession, ChoosesTheCredentialStore) {
    struct Case {
        const char* name;
        std::string storeVariable;
        bool inMemory;
    };
    // Either the environment variable or credentialsInMemory selects the memory store. The flag is
    // false in the first case to show the variable alone suffices.
    for (const Case& c :
         {Case{"variable asks for memory", "memory", false}, Case{"command keeps them in memory", "", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SessionOptions options;
        options.home = (dir / "prog").string();
        options.env = envOf({{"HOME", "/home/rider"}, {"VELBROOK_CREDENTIAL_STORE", c.storeVariable}});
        options.credentialsInMemory = c.inMemory;
        // The program folder does not exist yet; this flag lets OpenSession create it, and
        // report.created records that it did.
        options.createProgramFolder = true;
        OpenedSession opened = OpenSession(options);
        ASSERT_TRUE(opened.session) << opened.error;
        EXPECT_FALSE(opened.session->credentials().persistent());
        EXPECT_EQ(opened.session->credentials().name(), makeCredentialStore("memory")->name());
        EXPECT_TRUE(opened.report.created);
        EXPECT_TRUE(opened.session->meetings().empty());  // no meeting file yet
    }
}

TEST(OpenSession, SaysWhyThereIsNoSession) {
    SessionOptions nowhere;
    // With no home option and an empty environment there is no program folder, so the error is
    // kNoProgramFolder and ProgramFolderOf gives empty text.
    nowhere.env = envOf({});
    const OpenedSession none = OpenSession(nowhere);
    EXPECT_FALSE(none.session);
    EXPECT_EQ(none.error, kNoProgramFolder);
    EXPECT_EQ(ProgramFolderOf(nowhere), "");

    TempDir dir;
    // A plain file where a parent directory should be makes creation fail. The error then starts
    // with "cannot create", the path and a colon.
    writeBytes(dir / "plain", "x");
    SessionOptions blocked;
    blocked.home = (dir / "plain" / "prog").string();
    blocked.env = envOf({});
    blocked.createProgramFolder = true;
    const OpenedSession refused = OpenSession(blocked);
    EXPECT_FALSE(refused.session);
    EXPECT_EQ(refused.error.rfind("cannot create " + blocked.home + ": ", 0), 0u) << refused.error;
}

}  // namespace
}  // namespace velbrook
