/*
 * Tests the record builder, the temporary folder helper and FieldArray indexing. The builder must
 * place bytes at 1-based positions and keep the CR LF end. The folder must be removed with its
 * files when the helper goes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/records/jv_record.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook::test {
namespace {

TEST(RecordFixture, PlacesBytesAndKeepsTheLineEnd) {
    // A twelve-byte record leaves ten bytes of body. The text at 4 fills 4 through 7 with CP932
    // bytes, and the XYZ at 10 keeps only the X before the line end.
    std::string r = RecordBuilder("RA", 12).put(3, "7").text(4, "東京").put(10, "XYZ");
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r.substr(0, 3), "RA7");
    EXPECT_EQ(r.substr(3, 4), "\x93\x8C\x8B\x9E");  // CP932 bytes, not UTF-8
    EXPECT_EQ(r.substr(7, 2), "  ");
    EXPECT_EQ(r.substr(9), "X\r\n");  // cut where the CR LF starts
}

TEST(RecordFixture, WritesFilesBelowATemporaryFolder) {
    std::filesystem::path where;
    {
        TempDir tmp;
        where = tmp.path();
        auto p = tmp.write("2024/20240106/a.txt", "AB\r\n");
        std::ifstream in(p, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "AB\r\n");
        EXPECT_EQ(tmp.dir().back(), '/');
    }
    // The folder is gone once the helper leaves scope.
    EXPECT_FALSE(std::filesystem::exists(where));
}

// The third entry of this array lies at 110. Index 0 and index 4 fall outside it and have length
// 0, so entries count from 1 and only three exist.
static_assert(FieldArray{100, 2, 5, 3}[3].pos == 110);
static_assert(FieldArray{100, 2, 5, 3}[4].len == 0 && FieldArray{100, 2, 5, 3}[0].len == 0);

}  // namespace
}  // namespace velbrook::test
