/*
 * Tests StoreWriter, which files one fixed-width record as a single line under the race, master or
 * odds folders, using a fresh temporary tree for each test. The fixture builds Folders from the
 * temporary root. Its helpers plant and read raw bytes and work out the day-folder and
 * horse-folder paths the writer is expected to choose. Each test builds a writer over those
 * folders with a RecordingObserver, calls one of the store methods, and then checks the returned
 * status and path, the files left on disk and the messages reported. The last tests check the text
 * that StoreWriteErrorMessage and StoreErrorFromErrno produce.
 */
#include "core/store/store_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/store/store_layout.h"
#include "support/file_size_limit.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::makeRecord;
using test::raceRecord;
using test::seRecord;

// Keeps every write-error message the writer reports, in order, so tests can count them and
// compare the text with an outcome's detail.
class RecordingObserver : public StoreObserver {
  public:
    void reportWriteError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class StoreWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_root = m_temp.path();
        // Fields are race, master, odds, bet and log in that order, each ending in a slash because
        // the path helpers below append to them with no separator.
        m_folders = Folders{m_root.string() + "/race/", m_root.string() + "/master/", m_root.string() + "/odds/",
                            m_root.string() + "/bet/", m_root.string() + "/log/"};
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Parent folders are created first so a test can plant files in day folders the writer has not
    // made yet; the temporary ofstream is flushed and closed at the end of the statement.
    static void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Every regular file below the test root.
    std::vector<fs::path> allFiles() const {
        std::vector<fs::path> files;
        // Directories are skipped, so folders the writer creates do not count; tests use the count
        // to show that no stray or temporary file remains.
        for (const auto& e : fs::recursive_directory_iterator(m_root)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
        return files;
    }
    // Every race and odds fixture lands in this one day folder, a year segment followed by the
    // full race date, because all the records below share that race date.
    std::string racePath(const std::string& name) const { return m_folders.race + "2024/20240407/" + name; }
    std::string oddsPath(const std::string& name) const { return m_folders.odds + "2024/20240407/" + name; }
    // The horse folder is the kind, the first four digits of the pedigree number, then the whole
    // number; this matches the default pedigree of se().
    std::string horsePath(const std::string& name) const { return m_folders.master + "UM/2019/2019100001/" + name; }

    // Only the class, creation date, horse and pedigree vary here; with the defaults, the
    // race-folder file name is SE plus the fixed race date, "05", "11" and the horse "07", giving
    // SE20240407051107.txt.
    static std::string se(const char* cls, const char* made, const char* horse = "07",
                          const char* pedigree = "2019100001") {
        return seRecord(cls, made, "20240407", "05", "11", horse, pedigree);
    }

    test::TempDir m_temp;
    fs::path m_root;
    Folders m_folders;
    RecordingObserver m_observer;
};

// A record with no existing file is stored under the name kind + race date + "05" + "11", and the
// missing day folders are created on the way.
TEST_F(StoreWriterTest, NewRecordIsWrittenAsOneLineWithFoldersCreated) {
    StoreWriter w(m_folders, m_observer);
    const std::string rec = raceRecord("HR", "2", "20240407", "20240407", "05", "11", 717);
    // the buffer holds more than the record: only up to the first CR LF is stored
    StoreOutcome o = w.storeStored(rec + "\r\n" + "garbage after the record");
    EXPECT_EQ(o.status, StoreStatus::Stored);
    EXPECT_EQ(o.path, racePath("HR202404070511.txt"));
    // Each stored file holds exactly the record followed by one CR LF.
    EXPECT_EQ(read(o.path), rec + "\r\n");
    // stop() is false for a successful store, so a download would go on to the next record.
    EXPECT_FALSE(o.stop());
    EXPECT_TRUE(m_observer.messages.empty());
}

// The old file has an earlier creation date than the last case and the same one as the middle
// case. An earlier incoming record is kept out by both rules. An equal one replaces only under the
// live rule. A later one replaces under both.
TEST_F(StoreWriterTest, StoredRuleReplacesOnlyStrictlyLaterAndLiveRuleAlsoEqual) {
    struct Case {
        const char* incoming;
        StoreStatus stored;  // stored-data rule
        StoreStatus live;    // live single-record rule
    };
    for (const Case& c : {Case{"20240405", StoreStatus::KeptOlder, StoreStatus::KeptOlder},
                          Case{"20240406", StoreStatus::KeptOlder, StoreStatus::Replaced},
                          Case{"20240407", StoreStatus::Replaced, StoreStatus::Replaced}}) {
        const std::string old = se("2", "20240406");
        // The trailing "X" makes the content differ even when the dates are equal, so a Replaced
        // status cannot come from identical bytes.
        const std::string incoming = se("2", c.incoming, "07") + "X";  // differs from old in content
        // Both files are planted again in each case because the previous case may have replaced
        // them.
        write(racePath("SE20240407051107.txt"), old + "\r\n");
        write(oddsPath("SE20240407051107.txt"), old + "\r\n");
        StoreWriter w(m_folders, m_observer);

        EXPECT_EQ(w.storeStored(incoming).status, c.stored) << c.incoming;
        EXPECT_EQ(read(racePath("SE20240407051107.txt")), (c.stored == StoreStatus::Replaced ? incoming : old) + "\r\n")
            << c.incoming;

        EXPECT_EQ(w.storeLive(incoming).status, c.live) << c.incoming;
        EXPECT_EQ(read(oddsPath("SE20240407051107.txt")), (c.live == StoreStatus::Replaced ? incoming : old) + "\r\n")
            << c.incoming;
    }
}

TEST_F(StoreWriterTest, ComparesWithTheLastLineOfTheStoredFile) {
    // A file written by another tool may hold several versions; the newest is the last line.
    const std::string first = raceRecord("RA", "2", "20240410", "20240407", "05", "11");
    const std::string last = raceRecord("RA", "2", "20240403", "20240407", "05", "11");
    write(racePath("RA202404070511.txt"), first + "\r\n" + last + "\r\n");
    StoreWriter w(m_folders, m_observer);
    const std::string incoming = raceRecord("RA", "2", "20240405", "20240407", "05", "11");
    // The incoming date is later than the last line but earlier than the first, so Replaced shows
    // that only the last line is compared.
    EXPECT_EQ(w.storeStored(incoming).status, StoreStatus::Replaced);
    // Replacing rewrites the whole file, so both old lines go and one line remains.
    EXPECT_EQ(read(racePath("RA202404070511.txt")), incoming + "\r\n");
}

TEST_F(StoreWriterTest, ClassOneRunnerAndRaceRecordsAreNotStored) {
    const std::string old = se("2", "20240401");
    write(racePath("SE20240407051107.txt"), old + "\r\n");
    StoreWriter w(m_folders, m_observer);

    // Class "1" is turned away even though its creation date is later, and the older stored file
    // stays byte for byte.
    StoreOutcome o = w.storeStored(se("1", "20240409"));
    EXPECT_EQ(o.status, StoreStatus::NotStored);
    EXPECT_EQ(read(racePath("SE20240407051107.txt")), old + "\r\n");

    EXPECT_EQ(w.storeStored(raceRecord("RA", "1", "20240409", "20240407", "05", "11")).status, StoreStatus::NotStored);
    EXPECT_FALSE(fs::exists(racePath("RA202404070511.txt")));

    // the exclusion is for RA and SE only: a class 1 payout is stored
    EXPECT_EQ(w.storeStored(raceRecord("HR", "1", "20240409", "20240407", "05", "11")).status, StoreStatus::Stored);
    // and the live rule has no exclusion
    EXPECT_EQ(w.storeLive(raceRecord("RA", "1", "20240409", "20240407", "05", "11")).status, StoreStatus::Stored);
    EXPECT_TRUE(fs::exists(oddsPath("RA202404070511.txt")));
}

// A download killed between a temporary file's creation and its rename leaves it behind; the
// next store write to that day folder removes it once it is a minute old.
TEST_F(StoreWriterTest, StaleTemporaryFilesGoAtTheNextWriteToTheirFolder) {
    StoreWriter w(m_folders, m_observer);
    // Three minutes old, well past the one-minute age at which a temporary file counts as stale.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(3);
    write(racePath("SE20240407051101.txt.tmpa1B2c3"), "half");
    fs::last_write_time(racePath("SE20240407051101.txt.tmpa1B2c3"), old);
    write(racePath("SE20240407051102.txt.tmpd4E5f6"), "half");  // just created: a writer at work
    write(oddsPath("RA202404070511.txt.tmpg7H8i9"), "half");    // another folder
    fs::last_write_time(oddsPath("RA202404070511.txt.tmpg7H8i9"), old);
    // This write goes to the same race day folder as the stale file, which is what triggers the
    // sweep; no RA file existed, so the status is Stored.
    EXPECT_EQ(w.storeStored(raceRecord("RA", "2", "20240401", "20240407", "05", "11")).status, StoreStatus::Stored);
    EXPECT_FALSE(fs::exists(racePath("SE20240407051101.txt.tmpa1B2c3")));
    EXPECT_TRUE(fs::exists(racePath("SE20240407051102.txt.tmpd4E5f6")));
    // The odds folder is not swept because nothing was written there.
    EXPECT_TRUE(fs::exists(oddsPath("RA202404070511.txt.tmpg7H8i9")));
    EXPECT_TRUE(fs::exists(racePath("RA202404070511.txt")));
}

TEST_F(StoreWriterTest, DeletionRecords) {
    StoreWriter w(m_folders, m_observer);
    write(racePath("ZO202404070511.txt"), "old\r\n");
    // A class "0" O1 record removes the ZO file with the same key, so the deleted file's name need
    // not start with the incoming kind.
    StoreOutcome o = w.storeStored(raceRecord("O1", "0", "20240401", "20240407", "05", "11"));
    EXPECT_EQ(o.status, StoreStatus::Deleted);
    EXPECT_FALSE(fs::exists(racePath("ZO202404070511.txt")));

    // nothing to delete: nothing happens, not even a folder
    o = w.storeStored(raceRecord("DM", "0", "20240401", "20240408", "05", "11"));
    EXPECT_EQ(o.status, StoreStatus::NothingToDelete);
    // A deletion with nothing to delete creates no day folder.
    EXPECT_FALSE(fs::exists(m_folders.race + "2024/20240408"));
    o = w.storeLive(raceRecord("DM", "0", "20240401", "20240408", "05", "11"));
    EXPECT_EQ(o.status, StoreStatus::NothingToDelete);
    // The live rule behaves the same way and does not even create the odds year folder.
    EXPECT_FALSE(fs::exists(m_folders.odds + "2024"));
    EXPECT_TRUE(m_observer.messages.empty());
}

TEST_F(StoreWriterTest, KindsOutsideTheLayoutAreNotStored) {
    StoreWriter w(m_folders, m_observer);
    // The list includes "ra" in lower case: kind matching is exact, and a well-formed race key
    // does not help an unknown kind.
    for (const char* kind : {"WE", "HC", "YS", "HN", "SK", "XX", "ra"}) {
        StoreOutcome o = w.storeStored(raceRecord(kind, "2", "20240401", "20240407", "05", "11"));
        EXPECT_EQ(o.status, StoreStatus::NotStored) << kind;
    }
    // master kinds are not live single-record files
    EXPECT_EQ(w.storeLive(makeRecord("UM", 1575, {{3, "2"}, {4, "20240401"}, {12, "2019100001"}})).status,
              StoreStatus::NotStored);
    // Neither store path created any file for these records.
    EXPECT_TRUE(allFiles().empty());
}

TEST_F(StoreWriterTest, MasterRecordsGoToTheirFolders) {
    StoreWriter w(m_folders, m_observer);
    EXPECT_EQ(w.storeStored(makeRecord("UM", 1575, {{3, "1"}, {4, "20240401"}, {12, "2019100001"}})).status,
              StoreStatus::Stored);
    // UM records go to the horse folder and are named by kind and pedigree number.
    EXPECT_TRUE(fs::exists(horsePath("UM2019100001.txt")));
    StoreOutcome ck = w.storeStored(makeRecord(
        "CK", 200, {{3, "1"}, {4, "20240401"}, {12, "20240407"}, {20, "05"}, {26, "11"}, {28, "2019100001"}}));
    EXPECT_EQ(ck.status, StoreStatus::Stored);
    // The CK file also goes in the horse folder, named by pedigree, race date and the two race
    // fields after the kind.
    EXPECT_EQ(ck.path, horsePath("CK2019100001202404070511.txt"));
    // KS files sit flat in a KS folder under master, named by kind and the record's own key.
    EXPECT_EQ(w.storeStored(makeRecord("KS", 4171, {{3, "1"}, {4, "20240401"}, {12, "01126"}})).path,
              m_folders.master + "KS/KS01126.txt");
}

TEST_F(StoreWriterTest, SupplementaryPastRunsGoToTheHorseFolder) {
    struct Case {
        const char* dataSpec;
        const char* cls;
        bool inHorseFolder;
    };
    // Only TCVN or RCVN combined with class 7, 9, A or B writes a horse-folder copy; class 1 or 2,
    // or the RACE spec, does not.
    for (const Case& c :
         {Case{"TCVN", "7", true}, Case{"RCVN", "9", true}, Case{"TCVN", "A", true}, Case{"RCVN", "B", true},
          Case{"TCVN", "2", false}, Case{"RCVN", "1", false}, Case{"RACE", "7", false}}) {
        // Both folders are cleared in each case because the existence checks would otherwise see
        // files left by the previous case.
        fs::remove_all(m_folders.master);
        fs::remove_all(m_folders.race);
        StoreWriter w(m_folders, m_observer);
        const std::string rec = se(c.cls, "20240410");
        DownloadStoreResult r = w.storeDownloaded(rec, c.dataSpec);
        // The horse-folder name is SE, the pedigree, the race date, the two race fields and the
        // horse number.
        EXPECT_EQ(fs::exists(horsePath("SE201910000120240407051107.txt")), c.inHorseFolder) << c.dataSpec << c.cls;
        if (c.inHorseFolder) {
            ASSERT_TRUE(r.horseRun.has_value());
            EXPECT_EQ(r.horseRun->status, StoreStatus::Stored);
            EXPECT_EQ(read(horsePath("SE201910000120240407051107.txt")), rec + "\r\n");
        }
        // the race folder copy follows the stored-data rule regardless of the data spec
        EXPECT_EQ(fs::exists(racePath("SE20240407051107.txt")), std::string(c.cls) != "1") << c.dataSpec << c.cls;
        // horseRun is filled for any spec other than RACE, even when the class means no horse copy
        // is written.
        EXPECT_EQ(r.horseRun.has_value(), std::string(c.dataSpec) != "RACE");
    }
}

TEST_F(StoreWriterTest, SupplementaryPastRunReplacementAndDeletion) {
    StoreWriter w(m_folders, m_observer);
    const std::string old = se("7", "20240410");
    write(horsePath("SE201910000120240407051107.txt"), old + "\r\n");

    // equal creation date: kept (strict rule), a later one replaces
    EXPECT_EQ(w.storeHorseRun(se("9", "20240410") + "Y", "TCVN").status, StoreStatus::KeptOlder);
    EXPECT_EQ(read(horsePath("SE201910000120240407051107.txt")), old + "\r\n");
    EXPECT_EQ(w.storeHorseRun(se("9", "20240411"), "TCVN").status, StoreStatus::Replaced);

    // class 2 leaves it alone, class 0 deletes it
    EXPECT_EQ(w.storeHorseRun(se("2", "20240412"), "RCVN").status, StoreStatus::NotStored);
    EXPECT_TRUE(fs::exists(horsePath("SE201910000120240407051107.txt")));
    // Class 0 through storeDownloaded reaches the horse copy and deletes it.
    DownloadStoreResult r = w.storeDownloaded(se("0", "20240412"), "RCVN");
    ASSERT_TRUE(r.horseRun.has_value());
    EXPECT_EQ(r.horseRun->status, StoreStatus::Deleted);
    EXPECT_FALSE(fs::exists(horsePath("SE201910000120240407051107.txt")));
}

TEST_F(StoreWriterTest, BadKeysAreRefusedAndNothingIsWrittenOutsideTheStore) {
    StoreWriter w(m_folders, m_observer);
    // the race copy only needs the race key; the horse copy refuses the pedigree
    DownloadStoreResult r = w.storeDownloaded(se("7", "20240410", "07", "../../../x"), "TCVN");
    EXPECT_EQ(r.main.status, StoreStatus::Stored);
    ASSERT_TRUE(r.horseRun.has_value());
    EXPECT_EQ(r.horseRun->status, StoreStatus::Refused);
    EXPECT_NE(r.horseRun->detail.find("pedigree"), std::string::npos);
    // A Refused outcome does not stop the download, unlike Failed.
    EXPECT_FALSE(r.stop());

    EXPECT_EQ(w.storeStored(makeRecord("UM", 1575, {{3, "2"}, {4, "20240401"}, {12, "../../../x"}})).status,
              StoreStatus::Refused);
    // Path parts such as "..", "/." and dots inside a date are refused before any folder is
    // created.
    EXPECT_EQ(w.storeStored(raceRecord("RA", "2", "20240401", "2024..07", "05", "11")).status, StoreStatus::Refused);
    EXPECT_EQ(w.storeLive(raceRecord("HR", "2", "20240401", "20240407", "/.", "11")).status, StoreStatus::Refused);
    // a deletion with a bad key deletes nothing anywhere
    EXPECT_EQ(w.storeStored(raceRecord("HR", "0", "20240401", "20240407", "..", "11")).status, StoreStatus::Refused);
    // line breaks inside the record would break the one-line-per-record files
    EXPECT_EQ(w.storeStored(raceRecord("HR", "2", "20240401", "20240407", "05", "11") + "\nmore").status,
              StoreStatus::Refused);
    // An empty record and a bare CR LF are both refused.
    EXPECT_EQ(w.storeStored("").status, StoreStatus::Refused);
    EXPECT_EQ(w.storeStored("\r\n").status, StoreStatus::Refused);

    const std::vector<fs::path> files = allFiles();
    // The race copy from the first call is the only file in the tree, so no refused call wrote
    // anywhere.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].string(), racePath("SE20240407051107.txt"));
    EXPECT_TRUE(m_observer.messages.empty());
}

TEST(StoreWriteErrorMessageTest, LongFormForFileErrorsAndErrorFiftyTwo) {
    // Advice lines that follow the message for some error numbers; the block begins with two CR LF
    // pairs.
    const std::string disk =
        "\r\n\r\nハードディスクの異常が考えられます\r\n"
        "ファイルシステムエラーを自動修復をチェック\r\n"
        "不良セクタをスキャンし回復するをチェック\r\n"
        "ハードディスクのプロパティ－エラーチェックを実行してください";
    struct Case {
        StoreError error;
        std::string expected;
    };
    // The message is the path, CR LF, "Err", the number and the description; numbers 75 and 52
    // also get the advice block, while 70 and 61 do not.
    for (const Case& c : {
             Case{{75, "パス名またはファイル名が無効です。"},
                  "/s/a.txt\r\nErr 75 パス名またはファイル名が無効です。" + disk},
             Case{{52, "bad name"}, "/s/a.txt\r\nErr 52 bad name" + disk},
             Case{{70, "書き込みできません。"}, "/s/a.txt\r\nErr 70 書き込みできません。"},
             Case{{61, "ディスクがいっぱいです。"}, "/s/a.txt\r\nErr 61 ディスクがいっぱいです。"},
         }) {
        EXPECT_EQ(StoreWriteErrorMessage("/s/a.txt", c.error), c.expected);
    }
}

TEST(StoreWriteErrorMessageTest, ErrnoMapping) {
    struct Case {
        int err;
        int number;
        bool diskLines;
    };
    for (const Case& c :
         {Case{EIO, 57, true}, Case{EROFS, 57, true}, Case{ENOSPC, 61, false}, Case{EACCES, 70, false},
          Case{EPERM, 70, false}, Case{ENOENT, 76, false}, Case{EFBIG, 61, false}, Case{EISDIR, 75, true}}) {
        StoreError e = StoreErrorFromErrno(c.err);
        EXPECT_EQ(e.number, c.number) << c.err;
        // the system's own reason follows the Japanese text
        EXPECT_NE(e.description.find(std::generic_category().message(c.err)), std::string::npos) << c.err;
        EXPECT_EQ(StoreWriteErrorMessage("p", e).find("ハードディスクの異常") != std::string::npos, c.diskLines)
            << c.err;
    }
}

TEST_F(StoreWriterTest, WriteFailureIsReportedOnceAndKeepsTheOldFile) {
    const std::string old = se("2", "20240401");
    const std::string path = racePath("SE20240407051107.txt");
    write(path, old + "\r\n");
    StoreWriter w(m_folders, m_observer);
    DownloadStoreResult r;
    {
        // The size limit is in force only inside this block, so the reads and checks that follow
        // are not affected by it.
        test::FileSizeLimit limit(100);
        r = w.storeDownloaded(se("7", "20240410"), "TCVN");
    }
    // Failed sets stop(), so storeDownloaded does not attempt the horse copy.
    EXPECT_EQ(r.main.status, StoreStatus::Failed);
    EXPECT_TRUE(r.stop());
    EXPECT_FALSE(r.horseRun.has_value());  // the download stops at the first failure
    ASSERT_EQ(m_observer.messages.size(), 1u);
    const std::string& m = m_observer.messages[0];
    // The limit surfaces as error 61 without the advice lines, which matches the EFBIG mapping in
    // the table above.
    EXPECT_EQ(m.rfind(path + "\r\nErr 61 ディスクがいっぱいです。", 0), 0u) << m;
    EXPECT_EQ(m.find("ハードディスクの異常"), std::string::npos) << m;
    // The outcome's detail is the same text that was reported, and it is reported only once.
    EXPECT_EQ(r.main.detail, m);
    EXPECT_EQ(read(path), old + "\r\n");
    // The failed write left neither a replaced file nor its temporary file.
    EXPECT_EQ(allFiles().size(), 1u);  // no temporary file left behind
}

TEST_F(StoreWriterTest, UnreadableStoredFileIsAFailure) {
    // a folder where the record file should be: it cannot be read to compare dates
    fs::create_directories(racePath("RA202404070511.txt"));
    StoreWriter w(m_folders, m_observer);
    StoreOutcome o = w.storeStored(raceRecord("RA", "2", "20240401", "20240407", "05", "11"));
    EXPECT_EQ(o.status, StoreStatus::Failed);
    ASSERT_EQ(m_observer.messages.size(), 1u);
    EXPECT_EQ(m_observer.messages[0].rfind(racePath("RA202404070511.txt") + "\r\nErr ", 0), 0u);
    o = w.storeStored(raceRecord("RA", "0", "20240401", "20240407", "05", "11"));
    // The deletion fails too, and the directory is left in place.
    EXPECT_EQ(o.status, StoreStatus::Failed);  // nor can it be deleted
    EXPECT_TRUE(fs::is_directory(racePath("RA202404070511.txt")));
}

TEST_F(StoreWriterTest, ReadOnlyFolderGivesTheShortMessage) {
    const std::string old = raceRecord("HR", "2", "20240401", "20240407", "05", "11");
    const std::string path = racePath("HR202404070511.txt");
    write(path, old + "\r\n");
    // The day folder loses write permission, so the replacement cannot be created there.
    fs::permissions(fs::path(path).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    // If the process can still write, as root can, the test is skipped because the failure cannot
    // be provoked.
    if (::access(fs::path(path).parent_path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions do not bind here (root)";
    StoreWriter w(m_folders, m_observer);
    StoreOutcome o = w.storeStored(raceRecord("HR", "2", "20240402", "20240407", "05", "11"));
    EXPECT_EQ(o.status, StoreStatus::Failed);
    ASSERT_EQ(m_observer.messages.size(), 1u);
    // A permission failure gives error 70 without the advice lines, matching the EACCES mapping.
    EXPECT_EQ(m_observer.messages[0].rfind(path + "\r\nErr 70 書き込みできません。", 0), 0u);
    EXPECT_EQ(m_observer.messages[0].find("ハードディスク"), std::string::npos);
    EXPECT_EQ(read(path), old + "\r\n");
}

}  // namespace
}  // namespace velbrook
