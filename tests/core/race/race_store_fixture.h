/*
 * Builds a race store in a temporary folder, with a session over it, for tests that load races.
 * The constructor points the session's five folder settings into the temp folder and refreshes the
 * folder set. The put, addSnapshot and putColours methods then resolve each record's place through
 * the store layout and write the bytes there. The static builders describe races, runners, win
 * odds, combination odds and payouts with values that follow simple number rules, so tests can
 * work out the expected ranks and texts.
 */
#pragma once

// A local store in a temporary folder with a session over it, and writers for the record files
// a race is loaded from. Free of the test framework, so the benchmarks use it too.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/records/atomic_file.h"
#include "core/records/odds_index.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"
#include "demo/demo_records.h"
#include "support/temp_dir.h"

namespace velbrook::testing {

// Owns its temporary folder and session, so it cannot be copied.
class RaceStore {
  public:
    // m_dir is declared before m_root, so the temp folder exists before m_root reads its path. The
    // clock is fixed at noon on the test race day.
    RaceStore() : m_clock(LocalDateTime{2024, 5, 26, 12, 0, 0}), m_root(m_dir.path()) {
        m_session = std::make_unique<Session>(m_root.string(), m_root.string(), makeCredentialStore("memory"), m_clock);
        // These five folders fill settings Dir[0] to Dir[4] in this order.
        const char* names[5] = {"RACE", "MASTER", "ODDS", "BET", "LOG"};
        for (std::size_t i = 0; i < 5; ++i) {
            // A trailing "/" is added because folder paths are joined to file names by
            // concatenation.
            m_session->settings().Dir[i] = (m_root / names[i]).string() + "/";
            std::filesystem::create_directories(m_root / names[i]);
        }
        // Must come after the Dir settings are set, or folders() would still point at the
        // session's first folders.
        m_session->refreshFolders();
    }
    RaceStore(const RaceStore&) = delete;
    RaceStore& operator=(const RaceStore&) = delete;

    Session& session() { return *m_session; }
    Settings& settings() { return m_session->settings(); }
    const Folders& folders() const { return m_session->folders(); }
    const std::filesystem::path& root() const { return m_root; }

    // Writes bytes to path, creating the folders.
    static void write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Failure throws, so a test never runs against a store that lacks the file it wrote.
        if (!writeFileAtomic(path, bytes)) throw std::runtime_error("cannot write " + path);
    }
    static void append(const std::string& path, const std::string& bytes) {
        std::string old;
        // Rewrites the whole file with the old bytes followed by the new ones.
        readWholeFile(path, old);
        write(path, old + bytes);
    }

    // A race-keyed record file (one record) below RaceDir or OddsDir.
    void put(RaceArea area, const std::string& kind, const std::string& raceKey, const std::string& record,
             const std::string& horse = {}, RaceFileExt ext = RaceFileExt::Txt) {
        // A non-empty horse names a per-horse file, such as the two-digit number of an SE runner
        // record.
        StorePath p = RaceFilePath(folders(), area, kind, raceKey, horse, ext);
        // A key or kind the layout rejects throws with the layout's own message.
        if (!p) throw std::runtime_error(p.error);
        write(p.path, record);
    }
    // Adds one snapshot to the odds time series of OddsDir (.odz).
    void addSnapshot(const std::string& kind, const std::string& raceKey, const std::string& record) {
        StorePath p = RaceFilePath(folders(), RaceArea::Odds, kind, raceKey, {}, RaceFileExt::Odz);
        if (!p) throw std::runtime_error(p.error);
        // Appending keeps earlier snapshots, so the file holds them in call order.
        append(p.path, record);
    }
    // The owner's colours picture.
    void putColours(const std::string& ownerCode) {
        StorePath p = OwnerColoursPath(folders(), ownerCode);
        if (!p) throw std::runtime_error(p.error);
        // Only the file's existence is checked by the tests, so two bytes are enough.
        write(p.path, "BM");
    }

    // ---- record descriptions ----------------------------------------------------------------

    static demo::RaceKeyData key(const std::string& date, const std::string& baba, int race) {
        demo::RaceKeyData k;
        k.date = date;
        k.baba = baba;
        k.race = race;
        return k;
    }

    static demo::RaData race(const demo::RaceKeyData& k, int tosu, const std::string& hasso = "1535",
                             char dataKubun = '2') {
        demo::RaData d;
        d.key = k;
        d.dataKubun = dataKubun;
        d.makeDate = k.date;
        d.hondai = "テスト特別";
        d.ryakusyo10 = "テスト特別";
        d.ryakusyo6 = "テスト特";
        d.ryakusyo3 = "テス";
        d.joken = {0, 0, 0, 0, 16};
        d.hassoTime = hasso;
        d.torokuTosu = tosu;
        d.syussoTosu = tosu;
        d.kyori = 1600;
        d.trackCd = "11";
        return d;
    }

    static demo::SeData runner(const demo::RaceKeyData& k, int n, int tosu, char dataKubun = '2') {
        demo::SeData d;
        d.key = k;
        d.dataKubun = dataKubun;
        d.makeDate = k.date;
        d.umaban = n;
        // bracketOf gives the usual bracket for this runner count.
        d.wak = bracketOf(n, tosu);
        // Each code embeds the two-digit horse number, so every runner's IDs differ.
        d.ketto = "20200" + twoDigit(n) + "000";
        d.bamei = "テストホース" + std::to_string(n);
        d.kisiCode = "01" + twoDigit(n) + "0";
        d.kisiRyaku = "騎手" + std::to_string(n);
        d.chokCode = "05" + twoDigit(n) + "0";
        d.chokRyaku = "調教" + std::to_string(n);
        // Horse n's owner code is "0001" plus two digits, which putColours must match, as with
        // "000101" for horse 1.
        d.banusiCode = "0001" + twoDigit(n);
        d.banusiName = "馬主" + std::to_string(n);
        // Weights cycle 560, 570, 550 in tenths of a kilogram for n = 1, 2, 3.
        d.futan = 550 + n % 3 * 10;
        return d;
    }

    // Win odds where horse n is the n-th favourite.
    static demo::OddsData winOdds(const demo::RaceKeyData& k, int tosu, const std::string& happyo, int base = 20) {
        demo::OddsData d;
        d.key = k;
        d.makeDate = k.date;
        d.happyo = happyo;
        d.torokuTosu = tosu;
        d.syussoTosu = tosu;
        for (int h = 1; h <= tosu; ++h) {
            // With base 20, horse 1 gets 30 and horse 10 gets 120, so lower numbers are the
            // favourites.
            d.tan.push_back(base + 10 * h);
            d.fukLow.push_back(11 + h);
            d.fukHigh.push_back(15 + 2 * h);
            d.tanNinki.push_back(h);
            d.fukNinki.push_back(h);
        }
        // Bracket-pair odds are all set to −1.
        for (auto& row : d.wak) row.fill(-1);
        return d;
    }

    // Combination odds for every pair or triple, growing with the horse numbers.
    static void fillCombos(demo::OddsData& d) {
        const int n = d.torokuTosu;
        // The 19 × 19 tables are indexed by horse number directly, so row and column 0 stay at −1.
        auto square = [] { return std::vector<std::vector<int>>(19, std::vector<int>(19, -1)); };
        d.uma = square();
        d.umaNinki = square();
        d.wideLow = square();
        d.wideHigh = square();
        d.wideNinki = square();
        d.tan2 = square();
        d.tan2Ninki = square();
        // Each ordered pair of different horses gets odds that grow with a + b. Pairs of the same
        // horse stay −1.
        for (int a = 1; a <= n; ++a) {
            for (int b = 1; b <= n; ++b) {
                if (a == b) continue;
                auto A = static_cast<std::size_t>(a), B = static_cast<std::size_t>(b);
                d.uma[A][B] = 30 * (a + b);
                d.umaNinki[A][B] = a + b;
                d.wideLow[A][B] = 10 * (a + b);
                d.wideHigh[A][B] = 12 * (a + b);
                d.wideNinki[A][B] = a + b;
                d.tan2[A][B] = 50 * a + 40 * b;
                d.tan2Ninki[A][B] = a + b;
            }
        }
        // Combinations not set in the loop below stay at −1.
        d.fuk3.assign(817, -1);
        d.fuk3Ninki.assign(817, -1);
        d.tan3.assign(4897, -1);
        d.tan3Ninki.assign(4897, -1);
        for (int a = 1; a <= n; ++a) {
            for (int b = 1; b <= n; ++b) {
                for (int c = 1; c <= n; ++c) {
                    if (a == b || a == c || b == c) continue;
                    // Every ordered triple gets a trifecta entry, and only the ascending ones a
                    // trio entry, so each unordered set is stored once.
                    const auto t = static_cast<std::size_t>(TrifectaIndex(a, b, c));
                    d.tan3[t] = 100 * a + 60 * b + 30 * c;
                    d.tan3Ninki[t] = 1;
                    if (a < b && b < c) {
                        const auto f = static_cast<std::size_t>(TrioIndex(a, b, c));
                        d.fuk3[f] = 40 * (a + b + c);
                        d.fuk3Ninki[f] = 1;
                    }
                }
            }
        }
    }

    static demo::HrData payouts(const demo::RaceKeyData& k, int tosu, const std::vector<int>& placed) {
        demo::HrData d;
        d.key = k;
        d.makeDate = k.date;
        d.torokuTosu = tosu;
        d.syussoTosu = tosu;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // Entry i gets payout 150 + 10i and rank i + 1, so list order is placing order.
            d.fuk.push_back({twoDigit(placed[i]), 150 + 10 * static_cast<long long>(i), static_cast<int>(i) + 1});
        }
        // A single win payout goes to the first horse listed, when there is one.
        if (!placed.empty()) d.tan.push_back({twoDigit(placed[0]), 420, 2});
        return d;
    }

    static std::string twoDigit(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

    // The usual bracket of horse n among tosu runners.
    static int bracketOf(int n, int tosu) {
        // Eight runners or fewer give one horse per bracket.
        if (tosu <= 8) return n;
        // Extra horses go to brackets from 8 downward, wrapping back to 8 after the ninth. With 10
        // runners, brackets 7 and 8 hold two, so horses 7–8 are bracket 7 and horses 9–10 are
        // bracket 8.
        const int doubled = tosu - 8;  // brackets 9-doubled..8 hold two horses (or three past 16)
        std::vector<int> sizes(9, 1);
        for (int i = 0; i < doubled; ++i) sizes[static_cast<std::size_t>(8 - i % 8)] += 1;
        int h = 0;
        // Walks the running total of bracket sizes until it reaches n.
        for (int w = 1; w <= 8; ++w) {
            h += sizes[static_cast<std::size_t>(w)];
            if (n <= h) return w;
        }
        // Reached only when n exceeds the field size.
        return 8;
    }

  private:
    test::TempDir m_dir;
    FixedClock m_clock;
    std::filesystem::path m_root;
    // Declared last, so it is destroyed first, before the temp folder it points into is removed.
    std::unique_ptr<Session> m_session;
};

}  // namespace velbrook::testing
