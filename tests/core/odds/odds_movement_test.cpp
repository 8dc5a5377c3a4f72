#include "core/odds/odds_movement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/odds/odds_race_fixture.h"

namespace velbrook {
namespace {

using testing::OddsRace;
using Odds = std::vector<std::optional<double>>;
constexpr std::nullopt_t gap = std::nullopt;

// Four stored snapshots of a six-runner race, not in time order, one time stored twice:
//   15:00  win odds 3.0 4.0 5.0 6.0 7.0 8.0
//   15:20  horse 3 scratched (cancelled), horse 5 without odds
//   15:10  stored after 15:20, then again with horse 1 at 2.5 (the later copy counts)
class OddsMovementTest : public ::testing::Test {
  protected:
    OddsRace race{6};

    void SetUp() override {
        race.add(race.odds("05261500"));
        demo::OddsData late = race.odds("05261520");
        late.tan[2] = 0;
        late.tan[4] = -1;
        late.uma[1][2] = late.uma[2][1] = 11;  // 1.1: the new favourite pair
        for (int h = 1; h <= 6; ++h)
            if (h != 3) late.uma[3][static_cast<std::size_t>(h)] = late.uma[static_cast<std::size_t>(h)][3] = 0;
        race.add(late);
        demo::OddsData mid = race.odds("05261510");
        race.add(mid);
        mid.tan[0] = 25;
        race.add(mid);
    }
};

TEST_F(OddsMovementTest, WinOddsPerHorseAcrossTheSnapshotsWithGaps) {
    const OddsMovement m = BuildOddsMovement(race.folders(), race.key(), MovementType::Win);
    EXPECT_EQ(m.times, (std::vector<std::string>{"202405261500", "202405261510", "202405261520"}));
    ASSERT_EQ(m.series.size(), 6u);
    EXPECT_EQ(m.series[0].label, "1");
    EXPECT_EQ(m.series[0].odds, (Odds{3.0, 2.5, 3.0}));
    EXPECT_EQ(m.series[2].odds, (Odds{5.0, 5.0, gap}));
    EXPECT_EQ(m.series[4].odds, (Odds{7.0, 7.0, gap}));
    EXPECT_EQ(m.series[5].odds, (Odds{8.0, 8.0, 8.0}));
    EXPECT_EQ(m.favourite, 0);

    const OddsMovement place = BuildOddsMovement(race.folders(), race.key(), MovementType::Place);
    EXPECT_EQ(place.series[1].odds, (Odds{1.3, 1.3, 1.3}));
}

TEST_F(OddsMovementTest, LeadingCombinationsByTheirLatestOdds) {
    const OddsMovement m = BuildOddsMovement(race.folders(), race.key(), MovementType::Umaren, 3);
    ASSERT_EQ(m.series.size(), 3u);
    EXPECT_EQ(m.series[0].label, "01-02");
    EXPECT_EQ(m.series[0].odds, (Odds{9.0, 9.0, 1.1}));
    EXPECT_EQ(m.series[1].label, "01-04");  // 1-3 is cancelled at 15:20
    EXPECT_EQ(m.series[2].label, "01-05");
    EXPECT_EQ(m.favourite, 0);

    // Every combination: the cancelled ones last, with their earlier odds and a gap.
    const OddsMovement all = BuildOddsMovement(race.folders(), race.key(), MovementType::Umaren, 0);
    ASSERT_EQ(all.series.size(), 15u);
    EXPECT_EQ(all.series[10].label, "01-03");
    EXPECT_EQ(all.series[10].odds, (Odds{12.0, 12.0, gap}));

    // Exacta and trifecta keep the finishing order in their labels.
    const OddsMovement exacta = BuildOddsMovement(race.folders(), race.key(), MovementType::Umatan, 2);
    EXPECT_EQ(exacta.series[0].label, "01-02");
    EXPECT_EQ(exacta.series[1].label, "02-01");
    const OddsMovement trifecta = BuildOddsMovement(race.folders(), race.key(), MovementType::Sanrentan, 1);
    ASSERT_EQ(trifecta.series.size(), 1u);
    EXPECT_EQ(trifecta.series[0].label, "01-02-03");
    EXPECT_EQ(trifecta.series[0].horses, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(trifecta.series[0].odds, (Odds{31.0, 31.0, 31.0}));
}

// Bytes appended to the series files that are no snapshots (their time is no time) are left out
// and counted; the real snapshots show as before.
TEST_F(OddsMovementTest, JunkAfterTheSnapshotsIsLeftOutAndCounted) {
    std::string junk;
    unsigned state = 7;
    for (int i = 0; i < 64 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        junk += static_cast<char>(state >> 16);
    }
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(race.folders().odds)) {
        if (!e.is_regular_file() || e.path().extension() != ".odz") continue;
        std::ofstream(e.path(), std::ios::binary | std::ios::app) << junk;
        ++files;
    }
    ASSERT_GT(files, 0);
    for (const MovementType type : {MovementType::Win, MovementType::Umaren, MovementType::Sanrentan}) {
        const OddsMovement m = BuildOddsMovement(race.folders(), race.key(), type, 1);
        EXPECT_EQ(m.times, (std::vector<std::string>{"202405261500", "202405261510", "202405261520"}))
            << MovementTypeName(type);
        EXPECT_GT(m.skipped, 0) << MovementTypeName(type);
    }
}

TEST(OddsMovementNone, UnknownRacesAndMissingSeriesGiveNothing) {
    OddsRace race(6);
    const OddsMovement none = BuildOddsMovement(race.folders(), race.key(), MovementType::Win);
    EXPECT_TRUE(none.times.empty());
    EXPECT_TRUE(none.series.empty());
    EXPECT_EQ(none.favourite, -1);
    EXPECT_TRUE(BuildOddsMovement(race.folders(), "../../etc/pw", MovementType::Win).series.empty());
    EXPECT_EQ(ParseMovementType("sanrentan"), MovementType::Sanrentan);
    EXPECT_EQ(ParseMovementType("exacta"), std::nullopt);
}

}  // namespace
}  // namespace velbrook
