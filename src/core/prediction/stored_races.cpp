/*
 * Finds the race days and race keys held in the race folder and loads each race's record, runner
 * records and payouts into StoredRace values. StoredRaceDaysWithKeys walks the year folders and
 * then the day folders, keeping only names that pass the date checks and lie within the range.
 * LoadStoredRaces spreads LoadStoredRace over a few threads. StoredRace then answers place and
 * odds-order questions from its runners array, which is indexed by horse number.
 */
#include "core/prediction/stored_races.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/prediction/bet_lines.h"
#include "core/records/jv_den.h"
#include "core/records/jv_sei.h"
#include "core/records/odds_format.h"
#include "core/records/odds_record.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    // A read error stops the listing early, keeping the names read so far. Sorting makes the
    // yyyymmdd names come out in date order.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool inRange(std::string_view date, std::string_view from, std::string_view to) {
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

}  // namespace

std::vector<StoredDay> StoredRaceDaysWithKeys(const Folders& folders, std::string_view from, std::string_view to) {
    std::vector<StoredDay> days;
    for (const std::string& year : folderNames(folders.race)) {
        if (!IsDigits(year, 4)) continue;
        // Year folders are pruned by the first four characters of from and to before their days
        // are listed. An empty bound leaves that side open.
        if (!from.empty() && year < from.substr(0, 4)) continue;
        if (!to.empty() && year > to.substr(0, 4)) continue;
        for (const std::string& day : folderNames(std::filesystem::path(folders.race) / year)) {
            // A day folder must sit under its own year folder and fall inside the range. Because
            // the dates are 8 digits, the string comparison in inRange orders them by date.
            if (!IsStoreDate(day) || day.compare(0, 4, year) != 0 || !inRange(day, from, to)) continue;
            std::vector<std::string> keys = StoredRaceKeys(folders, day);
            if (!keys.empty()) days.push_back({day, std::move(keys)});
        }
    }
    return days;
}

std::vector<std::string> StoredRaceDays(const Folders& folders, std::string_view from, std::string_view to) {
    std::vector<std::string> days;
    for (StoredDay& d : StoredRaceDaysWithKeys(folders, from, to)) days.push_back(std::move(d.date));
    return days;
}

std::vector<StoredRace> LoadStoredRaces(const Folders& folders, const std::vector<std::string>& keys) {
    std::vector<StoredRace> races(keys.size());
    // Reading waits on the disk more than on the processor: two readers beside this thread.
    constexpr std::size_t kReaders = 3;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add gives each index to exactly one thread, and each result is written to its own
        // slot, so the output stays in key order.
        for (std::size_t i; (i = next.fetch_add(1)) < keys.size();) races[i] = LoadStoredRace(folders, keys[i]);
    };
    std::vector<std::thread> helpers;
    // The calling thread is the third reader. With a single key no helper starts, and with no keys
    // work returns at once.
    for (std::size_t t = 1; t < kReaders && t < keys.size(); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return races;
}

std::vector<std::string> StoredRaceKeys(const Folders& folders, std::string_view date) {
    std::vector<std::string> keys;
    if (!IsStoreDate(date)) return keys;
    const std::string dir = folders.race + std::string(date.substr(0, 4)) + "/" + std::string(date) + "/";
    for (const std::string& name : folderNames(dir)) {
        // RA + race key + ".txt", the key of this day.
        if (name.size() != 18 || name.compare(0, 2, "RA") != 0 || name.compare(14, 4, ".txt") != 0) continue;
        const std::string key = name.substr(2, 12);
        // The key must also begin with the day's date, so a file placed in the wrong day folder is
        // ignored.
        if (IsRaceKey(key) && key.compare(0, 8, date) == 0) keys.push_back(key);
    }
    return keys;
}

std::vector<int> StoredRace::placed(int place) const {
    std::vector<int> horses;
    for (int h = 1; h <= tosu && static_cast<std::size_t>(h) < runners.size(); ++h) {
        if (runners[static_cast<std::size_t>(h)].kakutei == place) horses.push_back(h);
    }
    return horses;
}

std::vector<std::string> StoredRace::oddsTexts() const {
    std::vector<std::string> texts;
    for (int h = 1; h <= tosu; ++h) {
        texts.push_back(static_cast<std::size_t>(h) < runners.size() ? runners[static_cast<std::size_t>(h)].odds : "");
    }
    return texts;
}

std::vector<int> StoredRace::oddsOrder() const {
    // The win-odds reader's key: the odds in tenths, 9999.0 for a horse without odds.
    std::vector<std::int64_t> keys;
    for (const std::string& odds : oddsTexts()) {
        const std::int64_t t = OddsTenths(odds).value_or(0);
        // A text that yields no positive value gets 99990, which is 9999.0 in tenths, so that
        // horse sorts after every horse with odds.
        keys.push_back(t > 0 ? t : 99990);
    }
    return SortMinOrder(keys);
}

StoredRace LoadStoredRace(const Folders& folders, std::string_view keyIn) {
    StoredRace race;
    const std::string key(keyIn);
    if (!IsRaceKey(key)) return race;
    race.key = key;
    race.date = key.substr(0, 8);
    race.dayDir = key.substr(0, 4) + "/" + race.date + "/";
    JvDen den;
    // A race record that will not open, or that holds another race's key, leaves tosu at 0, so
    // loaded() is false.
    if (!den.Jv_Open(folders, race.dayDir + "RA" + key) || den.DateBabaRace() != key) return race;
    race.cls = den.Class();
    race.sara = den.Sara();
    race.baba = den.Baba();
    // Clamped to 0..28 so the runners array stays bounded. It is sized tosu + 1 so that horse h is
    // at index h.
    race.tosu = std::clamp(IntValue(den.Tosu()), 0, 28);
    race.runners.assign(static_cast<std::size_t>(race.tosu) + 1, StoredRunner{});
    for (int h = 1; h <= race.tosu; ++h) {
        JvSei sei;
        // The runner number is zero-padded to two digits: horse 7 reads "SE<key>07.txt".
        const std::string no = (h < 10 ? "0" : "") + std::to_string(h);
        if (!sei.Jv_Open_AUTO(folders, race.dayDir + "SE" + key + no + ".txt")) continue;
        StoredRunner& r = race.runners[static_cast<std::size_t>(h)];
        r.present = true;
        r.kettoNo = sei.KettoNo();
        r.result = sei.DataKubunKakutei();
        r.odds = sei.Odds();
        r.ninki = IntValue(sei.Ninki());
        // Without a final result, kakutei and nyusen stay 0, so placed() never lists that horse.
        r.kakutei = r.result ? IntValue(sei.ChakuKakutei()) : 0;
        r.nyusen = r.result ? IntValue(sei.ChakuNyusen()) : 0;
        r.dmRank = sei.DataMiningRank();
        r.dmTime = sei.DataMiningTime();
        r.prize = IntValue(sei.Honsyokin());
    }
    // The payout open result is not checked, so a race without a payout file still loads.
    race.pay.Jv_Open_AUTO(folders, race.dayDir + "HR" + key + ".txt");
    return race;
}

}  // namespace velbrook
