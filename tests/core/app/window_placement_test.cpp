#include "core/app/window_placement.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

TEST(WindowPlacement, LoadClampsNegativeCornersAndAppliesTheWindowsLimits) {
    TempDir dir;
    writeBytes(dir / "v.ini",
               "[Preview Window]\r\nMainTop=-120\r\nMainLeft=-3000.5\r\nMainWidth=20000\r\nMainHeight=5000\r\n"
               "RaceTop=300\r\nRaceLeft=450\r\nRaceWidth=14000\r\nRaceHeight=9000\r\n"
               "PayTop=abc\r\nPayWidth=1e3\r\n");
    IniFile ini(dir / "v.ini");
    // Main: corners to 0, width held to 13080..13695, height at least 7665.
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kMain), (WindowPlacement{0, 0, 13695, 7665}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kRace), (WindowPlacement{300, 450, 14000, 9000}));
    // Unreadable or missing values are 0; the minimum size then applies.
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kPay), (WindowPlacement{0, 0, 12000, 7200}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kLog), (WindowPlacement{0, 0, 9600, 6000}));
    // A window without limits keeps what was stored (or nothing).
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kFuku), (WindowPlacement{0, 0, 0, 0}));
}

TEST(WindowPlacement, StoredOnlyInTheNormalState) {
    TempDir dir;
    IniFile ini(dir / "v.ini");
    ASSERT_TRUE(SavePlacement(ini, "Odds", {100, 200, 12500, 9000}, WindowShowState::Normal));
    const std::string saved = readBytes(dir / "v.ini");
    EXPECT_NE(saved.find("OddsTop=100\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("OddsWidth=12500\r\n"), std::string::npos) << saved;
    EXPECT_EQ(LoadPlacement(ini, "Odds"), (WindowPlacement{100, 200, 12500, 9000}));

    for (WindowShowState s : {WindowShowState::Minimized, WindowShowState::Maximized}) {
        EXPECT_FALSE(SavePlacement(ini, "Odds", {0, 0, 30000, 20000}, s));
        EXPECT_EQ(readBytes(dir / "v.ini"), saved);
    }
}

TEST(WindowPlacement, ResizeLimitsAndNumbers) {
    const WindowLimits main = WindowLimitsFor("Main");
    EXPECT_EQ(ApplyLimits({10, 20, 12000, 6000}, main), (WindowPlacement{10, 20, 13080, 7665}));
    EXPECT_EQ(ApplyLimits({10, 20, 13500, 8000}, main), (WindowPlacement{10, 20, 13500, 8000}));
    EXPECT_EQ(ApplyLimits({10, 20, 15000, 8000}, main), (WindowPlacement{10, 20, 13695, 8000}));
    EXPECT_EQ(ApplyLimits({0, 0, 100, 100}, WindowLimitsFor("Race")), (WindowPlacement{0, 0, 13185, 7800}));
    EXPECT_EQ(ApplyLimits({0, 0, 100, 100}, kBetListLimits), (WindowPlacement{0, 0, 10515, 6000}));
    EXPECT_EQ(PlacementNumber(1234), "1234");
    EXPECT_EQ(PlacementNumber(1234.5), "1234.5");
    EXPECT_EQ(PlacementNumber(0), "0");
}

}  // namespace
}  // namespace velbrook
