/*
 * Tests ApplySettingsDialog, which takes the dialog's five folder boxes and five credential boxes.
 * It writes the folders to the session's ini file and hands the credentials to the session's
 * CredentialStore. It also refreshes the session's settings and folders. The host answers
 * create-folder questions with the fixture's answer flag and collects told notices, so tests see
 * which boxes raised a question or a notice. Each fixture session uses a temporary program folder
 * and home with a persistent MemoryCredentialStore and is loaded before the test. SharedStore lets
 * several sessions in one test share a MemoryCredentialStore, and setUnavailable on it makes that
 * store refuse.
 */
#include "core/app/settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/text/clock.h"
#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// One keyring shared by the sessions of a test, as the system's outlives each run.
class SharedStore : public CredentialStore {
  public:
    // Holds only a reference, so the wrapped store must outlive every session using this wrapper.
    explicit SharedStore(MemoryCredentialStore& inner) : m_inner(inner) {}
    std::string name() const override { return m_inner.name(); }
    bool persistent() const override { return m_inner.persistent(); }
    // Every call forwards unchanged to the wrapped store, so sessions see each other's saves.
    std::optional<std::string> load(std::string_view key, std::string* error = nullptr) override {
        return m_inner.load(key, error);
    }
    bool save(std::string_view key, std::string_view value, std::string* error = nullptr) override {
        return m_inner.save(key, value, error);
    }

  private:
    MemoryCredentialStore& m_inner;
};

struct SettingsDialog : ::testing::Test {
    TempDir dir;
    FixedClock clock{LocalDateTime{2024, 6, 8, 9, 0, 0}};
    std::unique_ptr<Session> session;
    std::vector<std::string> questions, told;
    bool answer = false;
    // The first callback records the question and returns answer; the second collects notices.
    SettingsDialogHost host{[this](const std::string& q) {
                                questions.push_back(q);
                                return answer;
                            },
                            [this](const std::string& t) { told.push_back(t); }};

    void SetUp() override {
        // The true argument makes the store persistent, as CredentialStoreNotice returning empty
        // for it shows.
        session = std::make_unique<Session>((dir / "prog").string(), (dir / "home").string(),
                                            std::make_unique<MemoryCredentialStore>(true), clock);
        // Loading first gives settings, folders and IniPath their starting values before any
        // dialog runs.
        session->load();
    }
    // Raw bytes, so CRLF line ends stay visible to find.
    std::string ini() { return readBytes(session->IniPath()); }
    // Boxes 1 to 4 name folders created on disk, so only box 0, the race folder, varies per test.
    std::array<std::string, 5> boxes(std::string race) {
        std::array<std::string, 5> b;
        for (std::size_t i = 0; i < 5; ++i) b[i] = (dir / ("d" + std::to_string(i))).string();
        for (std::size_t i = 0; i < 5; ++i) fs::create_directories(b[i]);
        b[0] = std::move(race);
        return b;
    }
};

TEST(FolderBoxValue, TrimsAndEndsWithOneSeparator) {
    // Surrounding spaces are trimmed and one separator appended, of the kind already in the text
    // (a backslash for D:\Race). A lone separator or only spaces give empty text.
    EXPECT_EQ(FolderBoxValue("  /data/Race "), "/data/Race/");
    EXPECT_EQ(FolderBoxValue("/data/Race/"), "/data/Race/");
    EXPECT_EQ(FolderBoxValue("D:\\Race"), "D:\\Race\\");
    EXPECT_EQ(FolderBoxValue("/"), "");
    EXPECT_EQ(FolderBoxValue("\\"), "");
    EXPECT_EQ(FolderBoxValue("   "), "");
}

TEST_F(SettingsDialog, ExistingFolderIsStoredWithATrailingSeparator) {
    fs::create_directories(dir / "Race");
    auto b = boxes((dir / "Race").string());
    ASSERT_TRUE(ApplySettingsDialog(*session, b, {}, host));
    EXPECT_TRUE(questions.empty());
    const std::string want = (dir / "Race").string() + "/";
    // The ini line is DirDen= with the folder, its trailing separator and CRLF.
    EXPECT_NE(ini().find("DirDen=" + want + "\r\n"), std::string::npos) << ini();
    EXPECT_EQ(session->settings().Dir[0], want);
    EXPECT_EQ(session->folders().race, want);
    // Box 4 maps to the log folder.
    EXPECT_EQ(session->folders().log, b[4] + "/");
}

TEST_F(SettingsDialog, DecliningToCreateStoresEmptyAndFallsBackToTheDefault) {
    const std::string missing = (dir / "no" / "Race").string();
    answer = false;
    ASSERT_TRUE(ApplySettingsDialog(*session, boxes(missing), {}, host));
    ASSERT_EQ(questions.size(), 1u);
    // The question names the path with its separator twice, once per sentence, joined by CRLF.
    EXPECT_EQ(questions[0], missing + "/フォルダが見つかりません\r\n" + missing + "/フォルダを作成しますか");
    EXPECT_FALSE(fs::exists(missing));
    // Declining stores an empty value, and the session falls back to DefaultFolder for index 0
    // under home.
    EXPECT_NE(ini().find("DirDen=\r\n"), std::string::npos) << ini();
    EXPECT_EQ(session->folders().race, DefaultFolder(0, (dir / "home").string()));
}

TEST_F(SettingsDialog, AcceptingCreatesTheFolderWithItsParents) {
    const std::string missing = (dir / "new" / "deep" / "Race").string();
    answer = true;
    ASSERT_TRUE(ApplySettingsDialog(*session, boxes(missing), {}, host));
    EXPECT_EQ(questions.size(), 1u);
    // Accepting creates every missing parent as well.
    EXPECT_TRUE(fs::is_directory(missing));
    EXPECT_EQ(session->folders().race, missing + "/");
}

TEST_F(SettingsDialog, ClearedBoxStoresEmptyAndWindowsPathsAreRefused) {
    auto b = boxes("");
    // A drive-letter path is told as not found without any question and is stored empty.
    b[1] = "D:\\Master";
    ASSERT_TRUE(ApplySettingsDialog(*session, b, {}, host));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(told, std::vector<std::string>{"D:\\Master\\フォルダが見つかりません"});
    EXPECT_NE(ini().find("DirDen=\r\n"), std::string::npos);
    EXPECT_NE(ini().find("DirUma=\r\n"), std::string::npos);
}

TEST_F(SettingsDialog, CredentialsGoToTheStoreNeverToTheFile) {
    // Box 0 comes back upper-cased in settings, and box 2 is kept as typed under PAT-NUMBER in the
    // store.
    std::array<std::string, 5> cred{"abc123", "12345678", "pass-9", "5555", ""};
    ASSERT_TRUE(ApplySettingsDialog(*session, boxes((dir / "d0").string()), cred, host));
    // Neither the typed values nor the INET key names reach the ini file.
    EXPECT_EQ(ini().find("abc"), std::string::npos);
    EXPECT_EQ(ini().find("INET"), std::string::npos);
    EXPECT_EQ(ini().find("pass"), std::string::npos);
    EXPECT_EQ(session->settings().Private[0], "ABC123");
    EXPECT_EQ(session->credentials().load("PAT-NUMBER"), std::optional<std::string>("pass-9"));
    // A later start reads them back from the store.
    Session again((dir / "prog").string(), (dir / "home").string(), std::make_unique<MemoryCredentialStore>(true),
                  clock);
    // This session has its own empty store, so only the folders, read back from the ini file,
    // carry over.
    again.load();
    EXPECT_EQ(again.folders().race, (dir / "d0").string() + "/");
}

// A legacy value that could not move into the keyring at start stays in the file; once the
// keyring takes a newer value from the dialog, the old one must not come back at the next start.
TEST_F(SettingsDialog, NewerCredentialIsNotRevertedByTheLegacyFileValue) {
    // One persistent store shared by both sessions through SharedStore.
    MemoryCredentialStore keyring(true);
    const fs::path prog = dir / "legacy";
    fs::create_directories(prog);
    // Legacy credentials sit in the Private section, scrambled and CP932-encoded.
    writeBytes(prog / "Velbrookjv.ini", "[Private]\r\nINET-ID=" + encodeCp932(ScrambleCredential("oldid1")) +
                                            "\r\nP-ARS=" + encodeCp932(ScrambleCredential("4444")) + "\r\n");
    // The keyring refuses during the first load, so the legacy values cannot move and remain in
    // the file.
    keyring.setUnavailable(true);
    Session first(prog.string(), (dir / "home").string(), std::make_unique<SharedStore>(keyring), clock);
    first.load();
    ASSERT_EQ(first.settings().Private[0], "OLDID1");
    ASSERT_NE(readBytes(first.IniPath()).find("INET-ID="), std::string::npos);  // kept in place for now

    keyring.setUnavailable(false);
    // Starting from the loaded values means untouched ones, such as 4444, are saved along with the
    // new id.
    std::array<std::string, 5> cred = first.settings().Private;
    cred[0] = "newid2";
    ASSERT_TRUE(ApplySettingsDialog(first, boxes((dir / "d0").string()), cred, host));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(first.settings().Private[0], "NEWID2");
    // Once the keyring accepts the new values, the legacy keys leave the file, so the next load
    // cannot restore OLDID1.
    EXPECT_EQ(readBytes(first.IniPath()).find("INET-ID="), std::string::npos) << readBytes(first.IniPath());
    EXPECT_EQ(readBytes(first.IniPath()).find("P-ARS="), std::string::npos);

    Session next(prog.string(), (dir / "home").string(), std::make_unique<SharedStore>(keyring), clock);
    next.load();
    EXPECT_EQ(next.settings().Private[0], "NEWID2");
    EXPECT_EQ(next.settings().Private[3], "4444");  // unchanged values survive through the keyring
}

// Without a persistent store the dialog's values are the run's, the legacy file value stays in
// place, and the store says so.
TEST_F(SettingsDialog, StoreThatKeepsNothingIsNamedAndHoldsTheNewestValueForTheRun) {
    const fs::path prog = dir / "memory";
    fs::create_directories(prog);
    writeBytes(prog / "Velbrookjv.ini", "[Private]\r\nINET-ID=" + encodeCp932(ScrambleCredential("oldid1")) + "\r\n");
    // false makes a store that keeps nothing, and its notice text says the values are not saved.
    Session run(prog.string(), (dir / "home").string(), std::make_unique<MemoryCredentialStore>(false), clock);
    run.load();
    ASSERT_EQ(run.settings().Private[0], "OLDID1");
    EXPECT_NE(CredentialStoreNotice(run.credentials()).find("保存されません"), std::string::npos);
    EXPECT_EQ(CredentialStoreNotice(session->credentials()), "");  // the fixture's store is persistent

    std::array<std::string, 5> cred{"newid2", "", "", "", ""};
    ASSERT_TRUE(ApplySettingsDialog(run, boxes((dir / "d0").string()), cred, host));
    EXPECT_EQ(run.settings().Private[0], "NEWID2");
    EXPECT_EQ(run.credentials().load("INET-ID"), std::optional<std::string>("NEWID2"));
    // With that store the legacy INET-ID line stays in the file while the run uses NEWID2.
    EXPECT_NE(readBytes(run.IniPath()).find("INET-ID="), std::string::npos);

    // A keyring that refuses the value still leaves the typed value for the run, and says why.
    MemoryCredentialStore refusing(true);
    Session locked((dir / "locked").string(), (dir / "home").string(), std::make_unique<SharedStore>(refusing), clock);
    locked.load();
    // Refusal starts after load, so only the dialog's save fails.
    refusing.setUnavailable(true);
    ASSERT_TRUE(ApplySettingsDialog(locked, boxes((dir / "d0").string()), cred, host));
    EXPECT_EQ(locked.settings().Private[0], "NEWID2");
    ASSERT_EQ(told.size(), 1u);
    // Exactly one notice, beginning with the PAT save-failure text.
    EXPECT_EQ(told[0].rfind("PATの設定を保存できません", 0), 0u) << told[0];
}

TEST_F(SettingsDialog, UnwritableSettingsFileKeepsTheOldFolders) {
    const std::string before = session->folders().race;
    // A directory in place of the ini file makes the write fail. The dialog then returns false,
    // the folders stay as before and one notice is given.
    fs::remove(session->IniPath());
    fs::create_directories(session->IniPath());  // a folder where the file should be
    EXPECT_FALSE(ApplySettingsDialog(*session, boxes((dir / "d0").string()), {}, host));
    EXPECT_EQ(session->folders().race, before);
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace velbrook
