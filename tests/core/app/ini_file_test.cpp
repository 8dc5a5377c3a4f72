/*
 * Tests IniFile, which reads and edits private-profile style settings files in place and keeps
 * every line it does not change byte for byte. ReadIni and HasKey must always reflect the current
 * file, even after another program rewrote it. WriteIni, the batched Apply and CreateWithSections
 * write through a temporary file beside the target and keep a ".lock" file there; the
 * concurrent-writer and failed-write tests check both. Files are CP932 on disk unless they start
 * with a UTF-8 byte order mark, while callers always pass UTF-8. Failures are caused through
 * resource limits and folder permissions and undone afterwards.
 */
#include "core/app/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;
using namespace std::string_literals;

TEST(IniFileRewrite, KeepsEveryUntouchedLineByteForByte) {
    TempDir dir;
    auto path = dir / "a.ini";
    // Comments, a blank line, a line without '=', garbage bytes, a preamble line before any
    // section, odd spacing and a last line without a line ending.
    const std::string before =
        "; settings of Velbrook\r\n"
        "stray before any section\r\n"
        "[Option]\r\n"
        "OdzTime = 1\r\n"
        "just some words\r\n"
        "\x80\xFD\xFF garbage=\x81\r\n"
        "OdzHour=3\r\n"
        "\r\n"
        "; trailing comment of Option\r\n"
        "[Printer]\r\n"
        "PrnZoom=100";
    writeBytes(path, before);

    IniFile ini(path);
    ASSERT_TRUE(ini.WriteIni("Option", "OdzTime", "2"));     // replace, spelling and spacing of the key kept
    ASSERT_TRUE(ini.WriteIni("Option", "OdzStart", "4"));    // new key after the section's last key
    ASSERT_TRUE(ini.WriteIni("Printer", "PrnColor", "1"));   // after a last line that had no ending
    ASSERT_TRUE(ini.WriteIni("Bet Money", "Money", "100"));  // new section at the end

    // Only the value part of OdzTime changes: the key and the space before '=' are kept, the space
    // after is not. New keys go after a section's last key line, before the blank line and
    // trailing comment, and the last line without an ending first gains CR LF.
    const std::string after =
        "; settings of Velbrook\r\n"
        "stray before any section\r\n"
        "[Option]\r\n"
        "OdzTime =2\r\n"
        "just some words\r\n"
        "\x80\xFD\xFF garbage=\x81\r\n"
        "OdzHour=3\r\n"
        "OdzStart=4\r\n"
        "\r\n"
        "; trailing comment of Option\r\n"
        "[Printer]\r\n"
        "PrnZoom=100\r\n"
        "PrnColor=1\r\n"
        "[Bet Money]\r\n"
        "Money=100\r\n";
    EXPECT_EQ(readBytes(path), after);

    // A second reader of the same file sees what the first wrote.
    IniFile again(path);
    EXPECT_EQ(again.ReadIni("Option", "OdzTime"), "2");
    EXPECT_EQ(again.ReadIni("Option", "OdzStart"), "4");
    EXPECT_EQ(again.ReadIni("Bet Money", "Money"), "100");
}

TEST(IniFileRewrite, NewLinesFollowTheFileLineEndings) {
    TempDir dir;
    auto path = dir / "lf.ini";
    writeBytes(path, "[A]\nx=1\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteIni("A", "y", "2"));
    ASSERT_TRUE(ini.WriteIni("B", "z", "3"));
    // The file used LF only, so both the new key and the new section header end in LF.
    EXPECT_EQ(readBytes(path), "[A]\nx=1\ny=2\n[B]\nz=3\n");

    auto fresh = dir / "new.ini";
    IniFile created(fresh);
    ASSERT_TRUE(created.WriteIni("Velbrook", "Version", "7.8.0"));
    // A file that did not exist gets CRLF endings.
    EXPECT_EQ(readBytes(fresh), "[Velbrook]\r\nVersion=7.8.0\r\n");
}

// A file whose lines end in CR alone is read line by line as well, and kept that way.
TEST(IniFileRead, CrOnlyLineEndsAreLineEnds) {
    TempDir dir;
    auto path = dir / "cr.ini";
    writeBytes(path, "[Folder]\rRaceDir=/r/\rOddsDir=/o/\r[Option]\rOdzTime=3");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadIni("Folder", "RaceDir"), "/r/");
    EXPECT_EQ(ini.ReadIni("Folder", "OddsDir"), "/o/");
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "3");
    ASSERT_TRUE(ini.WriteIni("Folder", "BetDir", "/b/"));
    // BetDir lands after OddsDir with a CR; the last line keeps having no ending because nothing
    // was appended after it.
    EXPECT_EQ(readBytes(path), "[Folder]\rRaceDir=/r/\rOddsDir=/o/\rBetDir=/b/\r[Option]\rOdzTime=3");
}

// Two programs changing the file at the same moment both keep their change.
TEST(IniFileWrite, ConcurrentWritersKeepEveryKey) {
    TempDir dir;
    auto path = dir / "shared.ini";
    writeBytes(path, "[S]\r\n");
    // Six processes with five distinct keys each make 30 keys; any lost update shows as a missing
    // key.
    const int kWriters = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        // Separate processes share nothing but the file on disk, like separate programs, so only
        // coordination through the file can keep all changes.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            IniFile mine(path);
            bool ok = true;
            // Writing "&& ok" after the call makes every write run even once an earlier one
            // failed.
            for (int k = 0; k < 5; ++k) ok = mine.WriteIni("S", "K" + std::to_string(i) + std::to_string(k), "v") && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Exit code 0 means all five writes of that child returned true.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniFile ini(path);
    for (int i = 0; i < kWriters; ++i) {
        for (int k = 0; k < 5; ++k) EXPECT_EQ(ini.ReadIni("S", "K" + std::to_string(i) + std::to_string(k)), "v");
    }
}

// One lookup: section and key passed to ReadIni and the exact string it must return.
struct LookupCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
};

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FollowsPrivateProfileRules) {
    TempDir dir;
    auto path = dir / "l.ini";
    // The file mixes a key before any section, a differently cased duplicate key and section,
    // quoted values and one LF-only line inside a CRLF file.
    writeBytes(path,
               "Orphan=before any section\r\n"
               "[Dir Directory]\r\n"
               "  DirDen  =   /data/race/  \r\n"
               "DIRDEN=second copy loses\r\n"
               "Quoted=\"  padded  \"\r\n"
               "Single='x'\r\n"
               "Unbalanced=\"x'\r\n"
               "NoEquals\r\n"
               ";DirUma=/commented/\r\n"
               "Empty=\r\n"
               "a=b=c\r\n"
               "[dir directory]\r\n"
               "DirOdz=second section is never read\r\n"
               "[Option]\n"
               "OdzTime=2\r\n");
    IniFile ini(path);
    const auto& c = GetParam();
    EXPECT_EQ(ini.ReadIni(c.section, c.key), c.expected);
}

// First match wins for both keys and sections, compared without regard to case. Quotes are
// stripped only when the same quote character encloses the value. A key before any section cannot
// be reached even with an empty section name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(LookupCase{"trimmed", "Dir Directory", "DirDen", "/data/race/"},
                      LookupCase{"section_and_key_case_insensitive", "DIR directory", "dirden", "/data/race/"},
                      LookupCase{"quotes_stripped_inner_spaces_kept", "Dir Directory", "Quoted", "  padded  "},
                      LookupCase{"single_quotes_stripped", "Dir Directory", "Single", "x"},
                      LookupCase{"unbalanced_quotes_kept", "Dir Directory", "Unbalanced", "\"x'"},
                      LookupCase{"line_without_equals", "Dir Directory", "NoEquals", ""},
                      LookupCase{"comment_is_no_key", "Dir Directory", "DirUma", ""},
                      LookupCase{"empty_value", "Dir Directory", "Empty", ""},
                      LookupCase{"first_equals_splits", "Dir Directory", "a", "b=c"},
                      LookupCase{"duplicate_section_not_read", "Dir Directory", "DirOdz", ""},
                      LookupCase{"key_before_any_section", "", "Orphan", ""},
                      LookupCase{"missing_key", "Option", "OdzHour", ""},
                      LookupCase{"missing_section", "Printer", "PrnZoom", ""},
                      LookupCase{"lf_line_in_crlf_file", "Option", "OdzTime", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileRead, MissingFileReadsEmptyAndIsNotCreated) {
    TempDir dir;
    IniFile ini(dir / "none.ini");
    // A missing file reads as empty and HasKey is false; reading must not create the file.
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "");
    EXPECT_FALSE(ini.HasKey("Option", "OdzTime"));
    EXPECT_FALSE(ini.exists());
}

TEST(IniFileWrite, OtherCaseReplacesTheExistingKeyAndDuplicatesStay) {
    TempDir dir;
    auto path = dir / "c.ini";
    writeBytes(path, "[Option]\r\nOdzTime=1\r\nodztime=9\r\n");
    IniFile ini(path);
    // Matching ignores case, so the first OdzTime line is rewritten with its own spelling and the
    // lower-case duplicate stays untouched.
    ASSERT_TRUE(ini.WriteIni("OPTION", "ODZTIME", "5"));
    EXPECT_EQ(readBytes(path), "[Option]\r\nOdzTime=5\r\nodztime=9\r\n");
    EXPECT_EQ(ini.ReadIni("option", "OdzTime"), "5");
}

TEST(IniFileRead, ValueIsCutAfter254CharactersAndAtTheFirstNul) {
    TempDir dir;
    auto path = dir / "long.ini";
    std::string kanji300;
    // 300 two-byte characters: 600 bytes on disk.
    for (int i = 0; i < 300; ++i) kanji300 += "\x93\x8C";  // 東
    std::string file = "[S]\r\n";
    file += "Ascii=" + std::string(300, 'a') + "\r\n";
    file += "Exact=" + std::string(254, 'b') + "\r\n";
    file += "Kanji=" + kanji300 + "\r\n";
    file += "Mixed=x" + kanji300 + "\r\n";
    // The s suffix keeps the embedded NUL; a plain literal would end at it.
    file += "Nul=ab\0cd"s + "\r\n";
    file += "NulFirst=\0abc"s + "\r\n";
    writeBytes(path, file);

    IniFile ini(path);
    // 300 ASCII characters are cut to 254, while exactly 254 come back whole.
    EXPECT_EQ(ini.ReadIni("S", "Ascii"), std::string(254, 'a'));
    EXPECT_EQ(ini.ReadIni("S", "Exact"), std::string(254, 'b'));
    std::string kanji254;
    for (int i = 0; i < 254; ++i) kanji254 += "東";
    EXPECT_EQ(ini.ReadIni("S", "Kanji"), kanji254);  // characters, not bytes, are counted
    std::string mixed = "x";
    for (int i = 0; i < 253; ++i) mixed += "東";
    // One ASCII character plus 253 two-byte characters is 254 characters, so the limit counts
    // characters, not bytes.
    EXPECT_EQ(ini.ReadIni("S", "Mixed"), mixed);
    EXPECT_EQ(ini.ReadIni("S", "Nul"), "ab");
    // A NUL right after '=' leaves an empty value.
    EXPECT_EQ(ini.ReadIni("S", "NulFirst"), "");
}

TEST(IniFileWrite, ValueEndsAtNulAndLongValuesAreStoredWhole) {
    TempDir dir;
    auto path = dir / "w.ini";
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteIni("S", "k", "left\0right"s));
    ASSERT_TRUE(ini.WriteIni("S", "long", std::string(300, 'z')));
    // Writes are not cut: all 300 bytes go to disk, although a later read of that value returns
    // 254; "k" stops at the NUL.
    EXPECT_EQ(readBytes(path), "[S]\r\nk=left\r\nlong=" + std::string(300, 'z') + "\r\n");
}

TEST(IniFileEncoding, Cp932OnDiskUtf8InMemory) {
    TempDir dir;
    auto path = dir / "j.ini";
    // "[予想]" / "印=◎○▲" in CP932.
    writeBytes(path, "[\x97\x5C\x91\x7A]\r\n\x88\xF3=\x81\x9D\x81\x9B\x81\xA3\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadIni("予想", "印"), "◎○▲");

    // The new key goes after the existing one in the same section; UTF-8 is converted to CP932,
    // half-width katakana becoming one byte each.
    ASSERT_TRUE(ini.WriteIni("予想", "題", "東京"));
    ASSERT_TRUE(ini.WriteIni("Bet Money", "Memo", "ﾄﾘｹｼ"));
    EXPECT_EQ(readBytes(path),
              "[\x97\x5C\x91\x7A]\r\n\x88\xF3=\x81\x9D\x81\x9B\x81\xA3\r\n"
              "\x91\xE8=\x93\x8C\x8B\x9E\r\n"
              "[Bet Money]\r\nMemo=\xC4\xD8\xB9\xBC\r\n");
    // 0x5C is the second byte of 予: it must not be taken for anything else.
    EXPECT_EQ(IniFile(path).ReadIni("予想", "題"), "東京");
}

TEST(IniFileEncoding, Utf8FileWithByteOrderMarkStaysUtf8) {
    TempDir dir;
    auto path = dir / "u.ini";
    // The byte order mark marks the file as UTF-8; the write keeps the mark, UTF-8 text and the LF
    // endings.
    writeBytes(path, "\xEF\xBB\xBF[Option]\nTitle=東京\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadIni("Option", "Title"), "東京");
    ASSERT_TRUE(ini.WriteIni("Option", "Course", "中山"));
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF[Option]\nTitle=東京\nCourse=中山\n");
}

TEST(IniFileRead, GarbageBytesDoNotHideLaterKeys) {
    TempDir dir;
    auto path = dir / "g.ini";
    // Invalid bytes and a NUL come before any section and inside key names; the s suffix keeps the
    // NUL.
    writeBytes(path, "\xFF\xFE\x00\x80[\x81]\r\n[Option]\r\n\x80\x80=\xFD\r\nOdzTime=3\r\n"s);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "3");
    // Each undecodable byte reads as U+FFFD (EF BF BD), so a key of two bad bytes is found under
    // two replacement characters.
    EXPECT_EQ(ini.ReadIni("Option", "\xEF\xBF\xBD\xEF\xBF\xBD"), "\xEF\xBF\xBD");
}

TEST(IniFileWrite, SeesChangesMadeByAnotherProgram) {
    TempDir dir;
    auto path = dir / "x.ini";
    writeBytes(path, "[A]\r\nk=1\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadIni("A", "k"), "1");
    // The file is replaced behind the instance's back; the next read must see k=2, not a cached 1.
    writeBytes(path, "[A]\r\nk=2\r\nother=kept\r\n");
    EXPECT_EQ(ini.ReadIni("A", "k"), "2");
    ASSERT_TRUE(ini.WriteIni("A", "new", "3"));
    // The write starts from the current file, so other=kept written by the other program survives.
    EXPECT_EQ(readBytes(path), "[A]\r\nk=2\r\nother=kept\r\nnew=3\r\n");
}

TEST(IniFileWrite, RefusesNamesAndValuesThatWouldBreakTheFile) {
    TempDir dir;
    auto path = dir / "r.ini";
    const std::string before = "[A]\r\nk=1\r\n";
    writeBytes(path, before);
    IniFile ini(path);
    // Line breaks in the value would inject a new section, so the write is refused.
    EXPECT_FALSE(ini.WriteIni("A", "k", "1\r\n[Private]\r\nINET-ID=x"));
    EXPECT_FALSE(ini.WriteIni("A", "a=b", "1"));
    EXPECT_FALSE(ini.WriteIni("A", "", "1"));
    EXPECT_FALSE(ini.WriteIni("A]", "k", "1"));
    EXPECT_FALSE(ini.WriteIni("A\nB", "k", "1"));
    // lastError describes the most recent refusal.
    EXPECT_FALSE(ini.lastError().empty());
    // After every refusal the file is byte-identical: nothing was partly written.
    EXPECT_EQ(readBytes(path), before);
}

TEST(IniFileWrite, BatchAppliesInOrderAndRemovesEveryCopyOfAKey) {
    TempDir dir;
    auto path = dir / "b.ini";
    writeBytes(path,
               "[Private]\r\nINET-ID=a\r\ninet-id=b\r\nPAT-ID=c\r\n[Option]\r\nx=1\r\n[PRIVATE]\r\nINET-ID=d\r\n");
    IniFile ini(path);
    // A std::nullopt value deletes the key; edits apply in order, so y is added after x is
    // changed.
    std::vector<IniEdit> edits{{"Private", "INET-ID", std::nullopt}, {"Option", "x", "2"}, {"Option", "y", "3"}};
    ASSERT_TRUE(ini.Apply(edits));
    // INET-ID goes in any case and from the second matching [PRIVATE] section too, whose header
    // stays, although reads never look there.
    EXPECT_EQ(readBytes(path), "[Private]\r\nPAT-ID=c\r\n[Option]\r\nx=2\r\ny=3\r\n[PRIVATE]\r\n");
    EXPECT_FALSE(ini.HasKey("Private", "INET-ID"));
}

TEST(IniFileCreate, WritesExactlyTheHeadersAndLeavesAnExistingFileAlone) {
    TempDir dir;
    auto path = dir / "h.ini";
    IniFile ini(path);
    const std::string_view sections[] = {"One", "Two Words"};
    // Only the headers are written, with CRLF endings.
    ASSERT_TRUE(ini.CreateWithSections(sections));
    EXPECT_EQ(readBytes(path), "[One]\r\n[Two Words]\r\n");
    ASSERT_TRUE(ini.WriteIni("Two Words", "k", "v"));
    // On an existing file the call changes nothing, so k=v written in between survives.
    ASSERT_TRUE(ini.CreateWithSections(sections));
    EXPECT_EQ(readBytes(path), "[One]\r\n[Two Words]\r\nk=v\r\n");
}

// Makes the next write fail in one way; undoes it on destruction.
struct Failure {
    const char* name;
    // Given the temp folder, sets up the failure and returns the undo step, or an empty function
    // when the failure cannot be set up, which skips the case.
    std::function<std::function<void()>(const std::filesystem::path& folder)> arrange;
    friend void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }
};

class IniFileFailedWrite : public ::testing::TestWithParam<Failure> {};

TEST_P(IniFileFailedWrite, LeavesTheOldFileAndTheCachedViewIntact) {
    TempDir dir;
    auto path = dir / "s.ini";
    std::string before = "[Option]\r\n; keep me\r\nOdzTime=1\r\n";
    // 200 filler lines of about 50 bytes make the file about 10 KB, above the 4096-byte size
    // limit, so a full copy must fail partway.
    for (int i = 0; i < 200; ++i) before += "Filler" + std::to_string(i) + "=" + std::string(40, 'f') + "\r\n";
    writeBytes(path, before);
    IniFile ini(path);
    ASSERT_EQ(ini.ReadIni("Option", "OdzTime"), "1");

    std::function<void()> undo = GetParam().arrange(dir.path());
    if (!undo) GTEST_SKIP() << "this failure cannot be arranged here";
    // The 100-character value forces a real change; undo runs before any check so a failing EXPECT
    // cannot leave the process limited.
    bool ok = ini.WriteIni("Option", "OdzTime", std::string(100, '9'));
    undo();

    EXPECT_FALSE(ok);
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_EQ(readBytes(path), before);
    // The cached view must still return the old value after the failed write.
    EXPECT_EQ(ini.ReadIni("Option", "OdzTime"), "1");
    // Nothing but the file and its lock file (which stays: it is the lock, not a temporary).
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_TRUE(e.path().filename() == "s.ini" || e.path().filename() == "s.ini.lock")
            << "left behind: " << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, IniFileFailedWrite,
                         ::testing::Values(
                             // The disk fills up halfway through the temporary file.
                             Failure{"write_stops_halfway",
                                     [](const std::filesystem::path&) -> std::function<void()> {
                                         rlimit old{};
                                         getrlimit(RLIMIT_FSIZE, &old);
                                         // With SIGXFSZ ignored, going over the size limit makes
                                         // write fail with an error instead of ending the test
                                         // process.
                                         auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                                         rlimit small = old;
                                         small.rlim_cur = 4096;
                                         setrlimit(RLIMIT_FSIZE, &small);
                                         return [old, oldHandler] {
                                             setrlimit(RLIMIT_FSIZE, &old);
                                             std::signal(SIGXFSZ, oldHandler);
                                         };
                                     }},
                             // No file can be opened at all, the temporary file included.
                             Failure{"no_file_descriptor_left",
                                     [](const std::filesystem::path&) -> std::function<void()> {
                                         rlimit old{};
                                         getrlimit(RLIMIT_NOFILE, &old);
                                         // dup returns the lowest free descriptor; closing it and
                                         // setting the soft limit to that number leaves no
                                         // descriptor free, so every open fails.
                                         int next = dup(0);
                                         close(next);
                                         rlimit none = old;
                                         none.rlim_cur = static_cast<rlim_t>(next);
                                         setrlimit(RLIMIT_NOFILE, &none);
                                         return [old] { setrlimit(RLIMIT_NOFILE, &old); };
                                     }},
                             // The folder does not take new files (has no effect for root, then skipped).
                             Failure{"read_only_folder",
                                     [](const std::filesystem::path& folder) -> std::function<void()> {
                                         // Root ignores directory permissions, so the case cannot
                                         // fail and is skipped.
                                         if (geteuid() == 0) return {};
                                         // Read and search only: the existing file can still be
                                         // opened, but no new entry can be created.
                                         std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                                                  std::filesystem::perms::owner_exec);
                                         return [folder] {
                                             // Full owner rights return so TempDir can remove the
                                             // folder.
                                             std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
                                         };
                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileWrite, FolderMissingFailsAndCreatesNothing) {
    TempDir dir;
    IniFile ini(dir / "missing" / "s.ini");
    EXPECT_FALSE(ini.WriteIni("A", "k", "v"));
    EXPECT_FALSE(ini.lastError().empty());
    // The write does not create missing parent folders.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // After the failed write a read still finds nothing.
    EXPECT_EQ(ini.ReadIni("A", "k"), "");
}

}  // namespace
}  // namespace velbrook
