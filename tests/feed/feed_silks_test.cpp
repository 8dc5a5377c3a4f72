/*
 * Exercises the silks code end to end. A colour description goes through `JVFukuFile` or
 * `writeSilksBitmap` into a 24-bit BMP file, through `parseSilks` into a `SilksDesign` of jacket,
 * sleeves and cap, and through `drawSilks` into a row-major pixel array. The helpers `le` and
 * `bmpPixel` read the header and pixels straight from the written bytes, so the file layout is
 * checked without an image library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>

#include "core/acquisition/feed_test_support.h"
#include "core/records/atomic_file.h"
#include "feed/feed_jv_link.h"
#include "feed/silks.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// Reads an unsigned little-endian value of `bytes` bytes (up to 4) at `at`, walking from the
// highest byte down so each shift moves earlier bytes lower; bytes 0x32 00 00 00 give 50. There is
// no bounds check, so `at + bytes` must not pass the end.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The colour of pixel (x, y), y from the top, of a bottom-up 24-bit BMP.
Rgb bmpPixel(const std::string& bmp, int x, int y) {
    // Width sits at offset 18, height at 22 and the pixel-data offset at 10, as in the standard
    // BMP header.
    const auto width = static_cast<int>(le(bmp, 18, 4));
    const auto height = static_cast<int>(le(bmp, 22, 4));
    // Each row is padded to a multiple of 4 bytes: width 50 gives 150 bytes, rounded up to 152.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // Rows are stored bottom-up, so top-based y maps to stored row height-1-y; y = 0 is the last
    // row in the file.
    const std::size_t at =
        le(bmp, 10, 4) + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
    // Each pixel is stored blue, green, red; this rebuilds it as 0xRRGGBB.
    return (static_cast<Rgb>(static_cast<unsigned char>(bmp[at + 2])) << 16) |
           (static_cast<Rgb>(static_cast<unsigned char>(bmp[at + 1])) << 8) | static_cast<unsigned char>(bmp[at]);
}

// The silk colours as 0xRRGGBB; `kWhiteSilk` is compared apart from `kWhite`, which is used for
// the ground.
constexpr Rgb kRed = 0xE60012, kBlue = 0x0050C8, kYellow = 0xFFE100, kBlackSilk = 0x1A1A1A, kWhiteSilk = 0xFFFFFF;

TEST(Silks, FukuFileWritesA50By50TwentyFourBitBitmap) {
    test::TempDir dir;
    test::ManualFeedTime time;
    FeedJvLink jv(dir.path() / "feedjvlink.ini", time);
    const fs::path out = dir.path() / "BN123456.bmp";
    // 0 means the bitmap was written to the given path.
    ASSERT_EQ(jv.JVFukuFile("青，白縦縞，袖赤，帽黄", out.string()), 0);
    std::string bmp;
    ASSERT_TRUE(readWholeFile(out, bmp));
    // A 54-byte header plus 50 padded rows of 152 bytes gives 7654 bytes.
    ASSERT_EQ(bmp.size(), 54u + 152u * 50u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le(bmp, 2, 4), bmp.size());
    EXPECT_EQ(le(bmp, 18, 4), 50u);
    EXPECT_EQ(le(bmp, 22, 4), 50u);
    EXPECT_EQ(le(bmp, 28, 2), 24u);
    EXPECT_EQ(bmpPixel(bmp, 0, 0), kWhite) << "white ground";
    EXPECT_EQ(bmpPixel(bmp, silksSleeveCentre().x, silksSleeveCentre().y), kRed);
    EXPECT_EQ(bmpPixel(bmp, silksCapCentre().x, silksCapCentre().y), kYellow);
    // Blue jacket with white stripes: both colours inside the jacket.
    std::set<Rgb> jacket;
    // The span x = 17..32 on the jacket-centre row must hold exactly the two jacket colours, so no
    // ground or outline pixel may fall inside it.
    for (int x = 17; x <= 32; ++x) jacket.insert(bmpPixel(bmp, x, silksJacketCentre().y));
    EXPECT_EQ(jacket, (std::set<Rgb>{kBlue, kWhiteSilk}));
}

TEST(Silks, EmptyDescriptionDrawsNothing) {
    test::TempDir dir;
    // An empty string, an ASCII space, a full-width space and a lone full-width comma all hold no
    // words: the call returns 0 and creates no file.
    for (const char* d : {"", " ", "　", "，"}) {
        const fs::path out = dir.path() / "none.bmp";
        EXPECT_EQ(writeSilksBitmap(d, out.string()), 0) << d;
        EXPECT_FALSE(fs::exists(out)) << d;
    }
    // An empty path, or one whose folder does not exist, gives -118; the folder is not created.
    EXPECT_EQ(writeSilksBitmap("赤", ""), -118);
    EXPECT_EQ(writeSilksBitmap("赤", (dir.path() / "missing" / "x.bmp").string()), -118);
}

TEST(Silks, ReadsBaseColourPatternSleevesAndCap) {
    struct Case {
        const char* description;
        SilksDesign expected;
    };
    using P = SilksPattern;
    // Each expectation is {jacket, sleeves, cap}, each part a base colour plus {pattern, colour}
    // layers. An empty or nullopt base leaves that part's colour unset. Words may be split by
    // full-width commas or run together, as in "赤白縦縞".
    const Case cases[] = {
        {"赤", {{kRed, {}}, {}, {}}},
        {"赤白縦縞", {{kRed, {{P::VerticalStripes, kWhiteSilk}}}, {}, {}}},
        {"青，白星散らし，袖白一本輪，帽赤",
         {{kBlue, {{P::Stars, kWhiteSilk}}}, {std::nullopt, {{P::OneHoop, kWhiteSilk}}}, {kRed, {}}}},
        {"黄，黒襷，黒袖，黄帽", {{kYellow, {{P::Sash, kBlackSilk}}}, {kBlackSilk, {}}, {kYellow, {}}}},
        {"えんじ，水色山形，袖水色二本輪",
         {{0x9E1C36, {{P::Chevrons, 0x7FD0F0}}}, {std::nullopt, {{P::TwoHoops, 0x7FD0F0}}}, {}}},
        {"薄紫，赤ダイヤモンド", {{0xBFA6DB, {{P::Diamonds, kRed}}}, {}, {}}},
        {"白，赤元禄，帽赤格子", {{kWhiteSilk, {{P::Chequers, kRed}}}, {}, {std::nullopt, {{P::CheckLines, kRed}}}}},
        {"緑，黄帯", {{0x00963C, {{P::Band, kYellow}}}, {}, {}}},
        {"紫，白蛇目，袖桃", {{0x7D2E8C, {{P::Ring, kWhiteSilk}}}, {0xFF9EC4, {}}, {}}},
        {"橙，黒井桁", {{0xFF8C1A, {{P::Hash, kBlackSilk}}}, {}, {}}},
        // Unknown words are passed over; the rest still counts.
        {"赤，謎の模様，帽ピカピカ青", {{kRed, {}}, {}, {kBlue, {}}}},
        // A later jacket colour without a pattern does not replace the base.
        {"赤，青", {{kRed, {}}, {}, {}}},
        // A pattern without a colour shows against its ground.
        {"黒，縦縞", {{kBlackSilk, {{P::VerticalStripes, kWhiteSilk}}}, {}, {}}},
    };
    for (const auto& c : cases) {
        // Every case must yield a design, even those made mostly of unknown words.
        auto d = parseSilks(c.description);
        ASSERT_TRUE(d.has_value()) << c.description;
        EXPECT_EQ(*d, c.expected) << c.description;
    }
    // Only separators and blanks give no design at all, unlike the unknown word "謎" further down,
    // which still yields one.
    EXPECT_FALSE(parseSilks("　，　").has_value());
}

TEST(Silks, SleevesAndCapFollowTheJacketUnlessGiven) {
    auto px = drawSilks(*parseSilks("緑"));
    // `drawSilks` returns kSilksWidth pixels per row, top row first, so a point maps to index
    // y*kSilksWidth+x.
    auto at = [&](SilksPoint p) { return px[static_cast<std::size_t>(p.y * kSilksWidth + p.x)]; };
    // With only a jacket colour given, the sleeves and cap take the jacket's base.
    EXPECT_EQ(at(silksJacketCentre()), 0x00963Cu);
    EXPECT_EQ(at(silksSleeveCentre()), 0x00963Cu);
    EXPECT_EQ(at(silksCapCentre()), 0x00963Cu);

    // Unknown words only: a plain white jacket, still outlined so it shows on the white ground.
    px = drawSilks(*parseSilks("謎"));
    EXPECT_EQ(at(silksJacketCentre()), kWhiteSilk);
    // Pixel (15, 30) lies on the jacket outline, drawn in 0x404040.
    EXPECT_EQ(px[static_cast<std::size_t>(30 * kSilksWidth + 15)], 0x404040u) << "jacket edge";

    // Every pattern leaves some of the base and covers some of the jacket.
    for (int p = 0; p <= static_cast<int>(SilksPattern::Halves); ++p) {
        SilksDesign d;
        d.jacket.base = kBlue;
        d.jacket.layers = {{static_cast<SilksPattern>(p), kYellow}};
        auto img = drawSilks(d);
        int blue = 0, yellow = 0;
        // This box is treated as jacket area. Each pattern must leave some blue and add some
        // yellow, so a layer that covers everything or draws nothing fails.
        for (int y = 14; y <= 47; ++y) {
            for (int x = 16; x <= 33; ++x) {
                Rgb c = img[static_cast<std::size_t>(y * kSilksWidth + x)];
                blue += c == kBlue;
                yellow += c == kYellow;
            }
        }
        EXPECT_GT(blue, 0) << "pattern " << p;
        EXPECT_GT(yellow, 0) << "pattern " << p;
    }
}

}  // namespace
}  // namespace velbrook
