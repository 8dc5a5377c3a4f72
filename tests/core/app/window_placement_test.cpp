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
    // Main: corners to 0, width at least 13080 (and as wide as stored), height at least 7665.
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kMain), (WindowPlacement{0, 0, 20000, 7665}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kRace), (WindowPlacement{300, 450, 14000, 9000}));
    // Unreadable or missing values are 0; the minimum size then applies.
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kPay), (WindowPlacement{0, 0, 12000, 7200}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kLog), (WindowPlacement{0, 0, 9600, 6000}));
    // A prefix without limits keeps what was stored (or nothing).
    EXPECT_EQ(LoadPlacement(ini, "Unknown"), (WindowPlacement{0, 0, 0, 0}));
    // The owners' window opened at 697 x 121 pixels is stored so; it comes back at its minimum.
    SavePlacement(ini, placement_keys::kFuku, {0, 0, 697 * 15, 121 * 15}, WindowShowState::Normal);
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kFuku), (WindowPlacement{0, 0, 10455, 4800}));
    // A size never stored is the size the window opens with; a stored one wins, then the limits.
    const WindowPlacement opening{0, 0, 15000, 8000};
    EXPECT_EQ(LoadPlacement(ini, "Unknown", opening), (WindowPlacement{0, 0, 15000, 8000}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kRace, opening), (WindowPlacement{300, 450, 14000, 9000}));
    EXPECT_EQ(LoadPlacement(ini, placement_keys::kPay, {0, 0, 1000, 9000}), (WindowPlacement{0, 0, 12000, 9000}));
}

TEST(WindowPlacement, FitOnScreenKeepsTheWholeWindowOnTheArea) {
    // A 1280 x 1000 screen whose top 30 and bottom 40 pixels are panels; frames of 5 with a title
    // bar of 25.
    const ScreenArea area{0, 30, 1280, 930};
    const FrameMargins frame{5, 25, 5, 5};
    struct Case {
        const char* name;
        WindowPlacement stored;  // top, left, width, height (frame corner, inner size)
        WindowPlacement fitted;
    };
    const Case cases[] = {
        {"on the screen: unchanged", {100, 200, 800, 600}, {100, 200, 800, 600}},
        {"at the top edge: below the panel", {0, 0, 697, 121}, {30, 0, 697, 121}},
        {"past the right edge: moved left", {100, 900, 800, 600}, {100, 470, 800, 600}},
        {"past the bottom: moved up", {700, 10, 700, 560}, {370, 10, 700, 560}},
        {"taller than the area: cut, title bar in view", {0, 0, 900, 1200}, {30, 0, 900, 900}},
        {"wider than the area: cut", {50, 300, 2000, 500}, {50, 0, 1270, 500}},
        {"far off in both directions", {5000, 9000, 640, 480}, {930 + 30 - 510, 1280 - 650, 640, 480}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitOnScreen(c.stored, area, frame), c.fitted) << c.name;
    // A second screen to the right and below: the same rules in its own coordinates.
    EXPECT_EQ(FitOnScreen({0, 0, 800, 600}, {1280, 200, 1024, 768}, frame), (WindowPlacement{200, 1280, 800, 600}));
    // No screen known: left as it was.
    EXPECT_EQ(FitOnScreen({-5, -5, 10, 10}, {}, frame), (WindowPlacement{-5, -5, 10, 10}));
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
    EXPECT_EQ(ApplyLimits({10, 20, 15000, 8000}, main), (WindowPlacement{10, 20, 15000, 8000}));
    EXPECT_EQ(ApplyLimits({0, 0, 100, 100}, WindowLimitsFor("Race")), (WindowPlacement{0, 0, 13185, 7800}));
    EXPECT_EQ(ApplyLimits({0, 0, 100, 100}, kBetListLimits), (WindowPlacement{0, 0, 10515, 6000}));
    EXPECT_EQ(PlacementNumber(1234), "1234");
    EXPECT_EQ(PlacementNumber(1234.5), "1234.5");
    EXPECT_EQ(PlacementNumber(0), "0");
}

}  // namespace
}  // namespace velbrook
