#pragma once

// A race of n runners with every odds kind stored as live snapshots, loaded as the main window
// loads it. Free of the test framework, so the benchmarks use it too.

#include <string>

#include "../race/race_store_fixture.h"
#include "core/race/load_race.h"

namespace velbrook::testing {

class OddsRace {
  public:
    static constexpr const char* kDate = "20240526";
    static constexpr const char* kDayDir = "2024/20240526/";

    explicit OddsRace(int tosu) : m_tosu(tosu) {
        m_store.put(RaceArea::Race, "RA", key(), demo::buildRA(RaceStore::race(m_race, m_tosu)));
        for (int n = 1; n <= m_tosu; ++n) {
            m_store.put(RaceArea::Race, "SE", key(), demo::buildSE(RaceStore::runner(m_race, n, m_tosu)),
                        RaceStore::twoDigit(n));
        }
    }

    RaceStore& store() { return m_store; }
    const Folders& folders() const { return m_store.folders(); }
    std::string key() const { return m_race.key(); }
    int tosu() const { return m_tosu; }

    // Odds of every kind for `runners` horses (the race's own count by default) announced at
    // MMddhhmm: win odds rising with the horse number, combinations as RaceStore::fillCombos
    // prices them (exacta a-b 5a+4b, trifecta a-b-c 10a+6b+3c, quinella 3(a+b), trio 4(a+b+c)).
    demo::OddsData odds(const std::string& happyo, int runners = 0) const {
        demo::OddsData d = RaceStore::winOdds(m_race, runners ? runners : m_tosu, happyo);
        RaceStore::fillCombos(d);
        return d;
    }

    // Stores one snapshot of every kind.
    void add(const demo::OddsData& d) {
        m_store.addSnapshot("O1", key(), demo::buildO1(d));
        m_store.addSnapshot("O2", key(), demo::buildO2(d));
        m_store.addSnapshot("O3", key(), demo::buildO3(d));
        m_store.addSnapshot("O4", key(), demo::buildO4(d));
        m_store.addSnapshot("O5", key(), demo::buildO5(d));
        m_store.addSnapshot("O6", key(), demo::buildO6(d));
    }

    RaceState load() { return LoadRace(m_store.folders(), m_store.settings(), kDayDir, key()); }

  private:
    RaceStore m_store;
    demo::RaceKeyData m_race = RaceStore::key(kDate, "05", 11);
    int m_tosu;
};

}  // namespace velbrook::testing
