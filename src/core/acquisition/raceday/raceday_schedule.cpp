/*
 * Plans race-day fetches as pure functions over RaceDayProgress. OddsSlots gives a race's odds
 * minutes, PlanRaceDay compares them and the results and changes times with the progress to list
 * every fetch still due in sorted order, and RecordRaceDayFetch moves the progress after a fetch
 * so the next plan leaves out what was done. pendingMinutes folds passed slots into one fetch at
 * the current or retry minute, and failures are kept per fetch id with the minute of their retry.
 */
#include "core/acquisition/raceday/raceday_schedule.h"

#include <algorithm>
#include <cstdio>

namespace velbrook {
namespace {

// The sort rank follows the enum's order: Changes 0, Odds 1, Results 2.
int kindOrder(RaceDayFetchKind kind) { return static_cast<int>(kind); }

// Gives -1, before any minute of the day, when the fetch has no retry pending.
int retryMinute(const RaceDayProgress& progress, const std::string& id) {
    const auto it = progress.retryAt.find(id);
    return it == progress.retryAt.end() ? -1 : it->second;
}

int resultsMinute(const RaceDayRace& race, const RaceDaySettings& settings) {
    return race.postMinute + settings.resultsDelay;
}

bool planned(const RaceDayRace& race, const std::string& date) {
    // A race is planned only with a post time and a 12-character key whose first 8 characters are
    // `date`.
    return race.postMinute >= 0 && race.key.size() == 12 && race.key.compare(0, 8, date) == 0;
}

int lastOddsOf(const RaceDayProgress& progress, const std::string& key) {
    const auto it = progress.lastOdds.find(key);
    return it == progress.lastOdds.end() ? -1 : it->second;
}

// The pending slots (after `last`) from `earliest` on: the ones already passed become one fetch
// at `earliest`.
std::vector<int> pendingMinutes(const std::vector<int>& slots, int last, int earliest) {
    // Slots 880, 885, 887 and 889 with last 880 and earliest 888 give 888 and 889: the two passed
    // slots become one fetch at 888.
    std::vector<int> out;
    bool overdue = false;
    for (int s : slots) {
        if (s <= last) continue;
        if (s <= earliest) {
            overdue = true;
        } else {
            out.push_back(s);
        }
    }
    if (overdue) out.insert(out.begin(), earliest);
    return out;
}

}  // namespace

std::string RaceDayFetchId(RaceDayFetchKind kind, const std::string& key) {
    switch (kind) {
        case RaceDayFetchKind::Changes:
            return "changes:" + key;
        case RaceDayFetchKind::Odds:
            return "odds:" + key;
        case RaceDayFetchKind::Results:
            return "results:" + key;
    }
    return key;
}

std::vector<int> OddsSlots(int postMinute, const RaceDaySettings& settings) {
    std::vector<int> slots;
    if (postMinute < 0) return slots;
    // Intervals below 1 become 1 so the loops end; negative windows and delays count as 0.
    const int interval = std::max(1, settings.interval);
    const int close = std::max(1, settings.closeInterval);
    const int closeStart = postMinute - std::max(0, settings.closeWindow);
    // With post 900 and the defaults: 0, 10 … 880 before the window opens at 885, then 885, 887 …
    // 899, and 915 for the final odds.
    for (int m = 0; m < closeStart; m += interval) slots.push_back(m);
    for (int m = std::max(0, closeStart); m < postMinute; m += close) slots.push_back(m);
    slots.push_back(postMinute + std::max(0, settings.resultsDelay));
    return slots;
}

std::vector<PlannedFetch> PlanRaceDay(const std::string& date, const std::vector<RaceDayRace>& races,
                                      const RaceDaySettings& settings, const RaceDayProgress& progress, int now) {
    std::vector<PlannedFetch> plan;
    std::map<int, std::vector<std::string>> results;  // minute -> races
    int lastResults = -1;
    for (const RaceDayRace& race : races) {
        if (!planned(race, date)) continue;
        const std::vector<int> slots = OddsSlots(race.postMinute, settings);
        // Run already: what the store holds of it needs no fetch.
        const bool run = resultsMinute(race, settings) <= now;
        // A race that has run with its final odds stored counts as fetched through its last slot
        // and plans no odds; otherwise the progress decides.
        const int last = run && race.finalOddsStored ? slots.back() : lastOddsOf(progress, race.key);
        const int earliest = std::max(now, retryMinute(progress, RaceDayFetchId(RaceDayFetchKind::Odds, race.key)));
        for (int m : pendingMinutes(slots, last, earliest)) {
            plan.push_back({m, RaceDayFetchKind::Odds, race.key, {race.key}});
        }
        const bool oddsDone = last >= slots.back();
        const bool resultsDone = progress.resultsDone.count(race.key) > 0 || (run && race.payoutsStored);
        if (!resultsDone) {
            // Results wait for the latest of their time, now and the day's results retry; the
            // races due at one minute share one fetch.
            const int at = std::max({resultsMinute(race, settings), now,
                                     retryMinute(progress, RaceDayFetchId(RaceDayFetchKind::Results, date))});
            results[at].push_back(race.key);
        }
        // Only races still lacking odds or results keep changes going, up to the latest of their
        // results times.
        if (!resultsDone || !oddsDone) lastResults = std::max(lastResults, resultsMinute(race, settings));
    }
    for (auto& [minute, keys] : results) {
        plan.push_back({minute, RaceDayFetchKind::Results, date, std::move(keys)});
    }
    if (lastResults >= 0) {
        // Changes on the multiples of the interval, up to the last results; never after them.
        const int step = std::max(1, settings.changesInterval);
        std::vector<int> slots;
        for (int m = 0; m <= lastResults; m += step) slots.push_back(m);
        const int earliest = std::max(now, retryMinute(progress, RaceDayFetchId(RaceDayFetchKind::Changes, date)));
        for (int m : pendingMinutes(slots, progress.lastChanges, earliest)) {
            if (m <= std::max(lastResults, earliest)) plan.push_back({m, RaceDayFetchKind::Changes, date, {}});
        }
    }
    std::stable_sort(plan.begin(), plan.end(), [](const PlannedFetch& a, const PlannedFetch& b) {
        if (a.minute != b.minute) return a.minute < b.minute;
        if (a.kind != b.kind) return kindOrder(a.kind) < kindOrder(b.kind);
        return a.key < b.key;
    });
    return plan;
}

void RecordRaceDayFetch(RaceDayProgress& progress, const PlannedFetch& fetch, const std::vector<RaceDayRace>& races,
                        const RaceDaySettings& settings, int at, bool succeeded) {
    const std::string id = RaceDayFetchId(fetch.kind, fetch.key);
    if (!succeeded) {
        // A failure leaves the last-fetch minutes alone and sets the retry at least a minute
        // later: at 600 with the default delay, 603.
        progress.retryAt[id] = at + std::max(1, settings.retryDelay);
        return;
    }
    progress.retryAt.erase(id);
    switch (fetch.kind) {
        case RaceDayFetchKind::Changes:
            progress.lastChanges = std::max(progress.lastChanges, at);
            break;
        case RaceDayFetchKind::Odds: {
            // A race fetched for the first time starts at -1; max keeps the latest minute even if
            // fetches are recorded out of order.
            int& last = progress.lastOdds.try_emplace(fetch.key, -1).first->second;
            last = std::max(last, at);
            break;
        }
        case RaceDayFetchKind::Results:
            for (const RaceDayRace& race : races) {
                if (race.postMinute >= 0 && race.key.compare(0, 8, fetch.key) == 0 &&
                    resultsMinute(race, settings) <= at) {
                    progress.resultsDone.insert(race.key);
                }
            }
            break;
    }
}

std::string MinuteText(int minute) {
    if (minute < 0) return {};
    char buf[16];
    // Hours past 23 are not wrapped, so 1445 gives 24:05; the %100 keeps the text within the
    // buffer.
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minute / 60) % 100, minute % 60);
    return buf;
}

int MinuteOf(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == ':') continue;
        if (c < '0' || c > '9') return -1;
        digits += c;
    }
    // Accepts only "hhmm" or "hh:mm": four digits, length 4 or 5, and a colon in third place for
    // length 5, so "9:05" gives -1.
    if (digits.size() != 4 || (text.size() == 5 && text[2] != ':') || (text.size() != 4 && text.size() != 5)) {
        return -1;
    }
    const int h = (digits[0] - '0') * 10 + (digits[1] - '0');
    const int m = (digits[2] - '0') * 10 + (digits[3] - '0');
    // "14:35" gives 14*60+35 = 875.
    if (h > 23 || m > 59) return -1;
    return h * 60 + m;
}

}  // namespace velbrook
