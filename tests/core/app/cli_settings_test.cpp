/*
 * Runs the built command-line program as a child process and checks what its settings command
 * prints and which exit code it returns. runCli builds a shell command that fixes HOME and
 * VELBROOK_HOME inside a fresh TempDir, so every resolved path depends only on the test. It
 * captures stdout and the exit code. Checks look for whole "Key=value\n" lines anywhere in the
 * output, so added or reordered lines do not break them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "core/app/credentials.h"
#include "core/app/temp_dir.h"
#include "core/text/cp932.h"

namespace velbrook {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using namespace std::string_literals;

// code is -1 when the process could not be started or did not exit normally; out holds stdout
// only, since stderr goes to /dev/null.
struct CliRun {
    int code = -1;
    std::string out;
};

// Runs velbrook-cli with a controlled environment; the memory store keeps it off any keyring.
CliRun runCli(const TempDir& dir, const std::string& args) {
    // XDG_DATA_HOME is unset so the default folders derive from HOME alone; VELBROOK_CLI_PATH is a
    // compile-time macro naming the binary.
    std::string cmd = "env -u XDG_DATA_HOME VELBROOK_CREDENTIAL_STORE=memory HOME=" + (dir / "home").string() +
                      " VELBROOK_HOME=" + (dir / "envprog").string() + " " + VELBROOK_CLI_PATH + " " + args +
                      " 2>/dev/null";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = ::pclose(p);
    // pclose returns a wait status; a child killed by a signal maps to -1, not to a small exit
    // code.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CliSettings, CreatesTheFileAndPrintsWhatWasResolved) {
    TempDir dir;
    std::string prog = (dir / "prog").string();
    CliRun r = runCli(dir, "--home " + prog + " settings");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string home = (dir / "home").string();
    for (const std::string& line :
         {"IniPath=" + prog + "/Velbrookjv.ini", "Created=yes"s, "RaceDir=" + home + "/Keiba/JRA-VAN/RACE/",
          "MasterDir=" + home + "/Keiba/JRA-VAN/MASTER/", "OddsDir=" + home + "/Keiba/JRA-VAN/ODDS/",
          "BetDir=" + home + "/Keiba/BET/", "LogDir=" + home + "/Keiba/LOG/", "OdzTime=0"s,
          "AppTitle=Velbrook for JRA-VAN"s, "Credential(INET-ID)=not set"s}) {
        // Appending "\n" makes each probe match a whole line, so "OdzTime=0" cannot match a longer
        // value such as "OdzTime=01".
        EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
    }
    // The first 12 bytes are one section header plus CR LF, so the created file starts with that
    // section and uses CRLF line endings.
    EXPECT_EQ(readBytes(dir / "prog" / "Velbrookjv.ini").substr(0, 12), "[Velbrook]\r\n");

    // Without --home the environment decides.
    CliRun byEnv = runCli(dir, "settings");
    // Same TempDir without --home, so VELBROOK_HOME (dir/envprog) must decide where the ini file
    // is.
    EXPECT_NE(byEnv.out.find("IniPath=" + (dir / "envprog").string() + "/Velbrookjv.ini\n"), std::string::npos)
        << byEnv.out;
}

TEST(CliSettings, TellsACredentialIsSetWithoutShowingIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "prog");
    // The credential is stored as the app stores it, scrambled and then CP932-encoded. The
    // expected lines show -3 printed as 0 and 2.5 printed as 2.
    writeBytes(dir / "prog" / "Velbrookjv.ini", "[Private]\r\nINET-ID=" + encodeCp932(ScrambleCredential("zq81xw")) +
                                                    "\r\n[Option]\r\nOdzHour=-3\r\nOdzStart=2.5\r\n");
    CliRun r = runCli(dir, "--home " + (dir / "prog").string() + " settings");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Credential(INET-ID)=set\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("OdzHour=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("OdzStart=2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ZQ81XW"), std::string::npos);
    EXPECT_EQ(r.out.find("zq81xw"), std::string::npos);
}

TEST(CliSettings, SaysWhenTheCredentialsAreNotKept) {
    TempDir dir;
    CliRun r = runCli(dir, "--home " + (dir / "prog").string() + " settings");
    ASSERT_EQ(r.code, 0);
    // The expected notice comes from the library for a non-persistent memory store, so the wording
    // is not repeated here; the emptiness check keeps an empty notice from matching trivially.
    const std::string notice = CredentialStoreNotice(MemoryCredentialStore(false));
    ASSERT_FALSE(notice.empty());
    EXPECT_NE(r.out.find("CredentialStore=memory (not kept after exit)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CredentialNotice=" + notice + "\n"), std::string::npos) << r.out;
}

TEST(CliSettings, RefusesExtraArguments) {
    TempDir dir;
    // A surplus positional argument after the command must give exit code 2.
    EXPECT_EQ(runCli(dir, "--home " + (dir / "prog").string() + " settings extra").code, 2);
}

}  // namespace
}  // namespace velbrook
