#pragma once

// A race of n runners with every odds kind stored as live snapshots, loaded as the main window
// loads it. Free of the test framework, so the benchmarks use it too.

#include <string>

#include "core/race/load_race.h"
#include "../race/race_store_fixture.h"

namespace velbrook::testing {

class OddsRace {
  public:
    static constexpr const char* kDate = "20240526";
    static constexpr const char* kDayDir = "2024/20240526/";

    explicit OddsRace(int tosu) : tosu_(tosu) {
        store_.put(RaceArea::Race, "RA", key(), demo::buildRA(RaceStore::race(race_, tosu_)));
        for (int n = 1; n <= tosu_; ++n) {
            store_.put(RaceArea::Race, "SE", key(), demo::buildSE(RaceStore::runner(race_, n, tosu_)),
                       RaceStore::twoDigit(n));
        }
    }

    RaceStore& store() { return store_; }
    const Folders& folders() const { return store_.folders(); }
    std::string key() const { return race_.key(); }
    int tosu() const { return tosu_; }

    // Odds of every kind for `runners` horses (the race's own count by default) announced at
    // MMddhhmm: win odds rising with the horse number, combinations as RaceStore::fillCombos
    // prices them (exacta a-b 5a+4b, trifecta a-b-c 10a+6b+3c, quinella 3(a+b), trio 4(a+b+c)).
    demo::OddsData odds(const std::string& happyo, int runners = 0) const {
        demo::OddsData d = RaceStore::winOdds(race_, runners ? runners : tosu_, happyo);
        RaceStore::fillCombos(d);
        return d;
    }

    // Stores one snapshot of every kind.
    void add(const demo::OddsData& d) {
        store_.addSnapshot("O1", key(), demo::buildO1(d));
        store_.addSnapshot("O2", key(), demo::buildO2(d));
        store_.addSnapshot("O3", key(), demo::buildO3(d));
        store_.addSnapshot("O4", key(), demo::buildO4(d));
        store_.addSnapshot("O5", key(), demo::buildO5(d));
        store_.addSnapshot("O6", key(), demo::buildO6(d));
    }

    RaceState load() { return LoadRace(store_.folders(), store_.settings(), kDayDir, key()); }

  private:
    RaceStore store_;
    demo::RaceKeyData race_ = RaceStore::key(kDate, "05", 11);
    int tosu_;
};

}  // namespace velbrook::testing
