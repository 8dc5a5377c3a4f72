/*
 * Tests RecordFile, which reads a file as fixed-length records numbered from 1. count rounds the
 * byte total over the record length with halves going to even, while completeCount and read use
 * whole records only.
 */
#include "core/records/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

class RecordFileTest : public ::testing::Test {
  protected:
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        auto p = m_dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    test::TempDir m_temp;
    const std::filesystem::path m_dir = m_temp.path();
};

TEST_F(RecordFileTest, ReadsRecordsAtFixedOffsets) {
    auto p = write("three.txt", "AAAA\r\nBBBB\r\nCCCC\r\n");
    RecordFile f;
    ASSERT_TRUE(f.open(p, 6));
    EXPECT_EQ(f.count(), 3);
    std::string r;
    ASSERT_TRUE(f.read(2, r));
    EXPECT_EQ(r, "BBBB\r\n");
    EXPECT_FALSE(f.read(4, r));
    EXPECT_FALSE(f.read(0, r));
    // A read that fails for index 0 or past the end leaves the output string untouched.
    EXPECT_EQ(r, "BBBB\r\n");  // a failed read leaves the buffer alone
}

TEST_F(RecordFileTest, CountRoundsButOnlyWholeRecordsAreRead) {
    struct Case {
        std::string bytes;
        int count;
        int complete;
    };
    // trailing empty line; a record cut after two thirds; a record cut after one third
    for (const Case& c : {Case{"AAAA\r\nBBBB\r\n\r\n", 2, 2}, Case{"AAAA\r\nBBB", 2, 1}, Case{"AAAA\r\nB", 1, 1},
                          Case{"AAA", 0, 0}, Case{"", 0, 0}}) {
        auto p = write("f.txt", c.bytes);
        RecordFile f;
        ASSERT_TRUE(f.open(p, 6));
        EXPECT_EQ(f.count(), c.count) << c.bytes;
        EXPECT_EQ(f.completeCount(), c.complete) << c.bytes;
        std::string r;
        EXPECT_EQ(f.read(2, r), c.complete >= 2) << c.bytes;
    }
}

TEST_F(RecordFileTest, HalvesRoundToEven) {
    EXPECT_EQ(roundedQuotient(3, 2), 2);  // 1.5
    EXPECT_EQ(roundedQuotient(5, 2), 2);  // 2.5
    EXPECT_EQ(roundedQuotient(7, 2), 4);  // 3.5
    // A zero divisor yields 0 instead of dividing.
    EXPECT_EQ(roundedQuotient(7, 0), 0);
}

TEST_F(RecordFileTest, MissingFileDoesNotOpen) {
    RecordFile f;
    EXPECT_FALSE(f.open(m_dir / "none.txt", 6));
    // Opening a folder fails like a missing file, and countOf of a missing file is 0.
    EXPECT_FALSE(f.open(m_dir, 6));  // a folder is not a record file
    EXPECT_EQ(RecordFile::countOf(m_dir / "none.txt", 6), 0);
}

}  // namespace
}  // namespace velbrook
