/*
 * Runs the settings command through velbrook-cli, each run with HOME and VELBROOK_HOME pointing
 * inside the test's own temporary folder. The tests check that --create writes a settings file and
 * prints the resolved paths and values as KEY=value lines, and that without --home the
 * VELBROOK_HOME folder is used. They also check that a wrong program folder is reported with exit
 * 1 and nothing is created. Finally, they check that a stored credential is only reported as set,
 * that odd option values are printed as 0 and 2, and that an extra argument exits 2.
 */
#include <gtest/gtest.h>

#include "core/app/credentials.h"
#include "core/text/cp932.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;
using namespace std::string_literals;

using test::CliRun;

// Runs velbrook-cli with HOME and VELBROOK_HOME inside the test's folder.
CliRun runCli(const TempDir& dir, const std::string& args) {
    // shellWords splits the argument string into words. VELBROOK_HOME only decides the program
    // folder when --home is not given.
    return test::runCli(test::shellWords(args),
                        {{"HOME", (dir / "home").string()}, {"VELBROOK_HOME", (dir / "envprog").string()}});
}

TEST(CliSettings, CreatesTheFileAndPrintsWhatWasResolved) {
    TempDir dir;
    std::string prog = (dir / "prog").string();
    CliRun r = runCli(dir, "--home " + prog + " settings --create");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string home = (dir / "home").string();
    for (const std::string& line :
         {"IniPath=" + prog + "/Velbrookjv.ini", "Created=yes"s, "RaceDir=" + home + "/Keiba/JRA-VAN/RACE/",
          "MasterDir=" + home + "/Keiba/JRA-VAN/MASTER/", "OddsDir=" + home + "/Keiba/JRA-VAN/ODDS/",
          "BetDir=" + home + "/Keiba/BET/", "LogDir=" + home + "/Keiba/LOG/", "OdzTime=0"s,
          "AppTitle=Velbrook for JRA-VAN"s, "Credential(INET-ID)=not set"s}) {
        // The trailing newline makes each value match up to the end of its line.
        EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
    }
    // The created file starts with the [Velbrook] section header and CR LF, which is 12 bytes.
    EXPECT_EQ(readBytes(dir / "prog" / "Velbrookjv.ini").substr(0, 12), "[Velbrook]\r\n");

    // Without --home the environment decides.
    CliRun byEnv = runCli(dir, "settings --create");
    // Without --home, the settings file is resolved inside the VELBROOK_HOME folder.
    EXPECT_NE(byEnv.out.find("IniPath=" + (dir / "envprog").string() + "/Velbrookjv.ini\n"), std::string::npos)
        << byEnv.out;
}

// A mistyped program folder is said to be missing, by the commands that only read and by settings
// without --create, and nothing is made: neither the folder nor a settings file in a folder that
// is not a program folder.
TEST(CliSettings, AMissingProgramFolderIsNeverMadeWithoutBeingAsked) {
    TempDir dir;
    std::filesystem::create_directories(dir / "plain");
    // There are two wrong folders: a path that does not exist, and an existing folder without a
    // settings file.
    for (const char* folder : {"nowhere/x", "plain"}) {
        const std::string prog = (dir / folder).string();
        for (const char* command : {"settings", "days 2026", "races 20261213", "watch list", "meetings"}) {
            const CliRun r = runCli(dir, "--home " + prog + " " + command);
            // Exit 1, not 2: the arguments are valid, but the folder is not a program folder, and
            // the error names its path.
            EXPECT_EQ(r.code, 1) << command << " " << folder << "\n" << r.out;
            EXPECT_NE(r.err.find(prog), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "") << command;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / folder / "Velbrookjv.ini")) << folder;
    }
    // Not even the first level of the missing path is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(CliSettings, TellsACredentialIsSetWithoutShowingIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "prog");
    // The credential is written scrambled and CP932-encoded, next to an option that is negative
    // and one that is not whole.
    writeBytes(dir / "prog" / "Velbrookjv.ini", "[Private]\r\nINET-ID=" + encodeCp932(ScrambleCredential("zq81xw")) +
                                                    "\r\n[Option]\r\nOdzHour=-3\r\nOdzStart=2.5\r\n");
    CliRun r = runCli(dir, "--home " + (dir / "prog").string() + " settings");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Credential(INET-ID)=set\n"), std::string::npos) << r.out;
    // OdzHour=-3 in the file is printed as 0.
    EXPECT_NE(r.out.find("OdzHour=0\n"), std::string::npos) << r.out;
    // OdzStart=2.5 in the file is printed as 2.
    EXPECT_NE(r.out.find("OdzStart=2\n"), std::string::npos) << r.out;
    // The credential appears neither in upper case nor in lower case.
    EXPECT_EQ(r.out.find("ZQ81XW"), std::string::npos);
    EXPECT_EQ(r.out.find("zq81xw"), std::string::npos);
}

TEST(CliSettings, SaysWhenTheCredentialsAreNotKept) {
    TempDir dir;
    CliRun r = runCli(dir, "--home " + (dir / "prog").string() + " settings --create");
    ASSERT_EQ(r.code, 0);
    // The notice a memory store that keeps nothing gives; the command must print this same text.
    const std::string notice = CredentialStoreNotice(MemoryCredentialStore(false));
    ASSERT_FALSE(notice.empty());
    EXPECT_NE(r.out.find("CredentialStore=memory (not kept after exit)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CredentialNotice=" + notice + "\n"), std::string::npos) << r.out;
}

TEST(CliSettings, RefusesExtraArguments) {
    TempDir dir;
    // An extra positional argument after settings is a usage error.
    EXPECT_EQ(runCli(dir, "--home " + (dir / "prog").string() + " settings extra").code, 2);
}

}  // namespace
}  // namespace velbrook
