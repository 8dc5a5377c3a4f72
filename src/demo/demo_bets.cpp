/*
 * Plans the demo weekend's bets from the world's races and renders them twice: as the program's
 * CP932 bet file and as the betting software's fixed-width vote logs. planOf picks races with a
 * clean finish through finishOf, and everyType turns each such race into a hit and a miss of every
 * bet type at its final odds. demoBetFile and demoVoteLogs each call planOf themselves, so both
 * render the same plan. writeDemoBets saves the bet file under Saturday's yymmdd with a two-digit
 * number and each day's log as yyyymmdd.log, reusing files whose bytes already match.
 */
#include "demo/demo_bets.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/betting/bet_file.h"
#include "core/records/atomic_file.h"
#include "core/records/code_tables.h"
#include "core/records/odds_index.h"
#include "core/store/store_layout.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"

namespace velbrook::demo {
namespace {

// One planned and bought bet.
struct Bet {
    const Race* race = nullptr;
    std::string type;
    // The order matters only for 馬単 and ３連単; betLine sorts the others.
    std::vector<int> horses;  // brackets for "枠連"
    // In tenths, e.g. 35 is 3.5; 0 when the combination was not sold.
    int odds = 0;             // tenths
    int stake = 100;
};

// The first three of a race and three horses beaten further back, with their brackets.
struct Finish {
    std::array<const Runner*, 3> top{};
    std::vector<const Runner*> beaten;
};

// A race every bet type pays out on: a field of ten or more, all of them finishing (no refunds),
// no dead heats.
std::optional<Finish> finishOf(const DemoWorld& w, const Race& r) {
    // Ten or more runners, so every later beaten[] index and place pool exists.
    if (r.runners.size() < 10) return std::nullopt;
    Finish f;
    for (int idx : r.runners) {
        const Runner& run = w.runs[static_cast<std::size_t>(idx)];
        // Any runner that did not finish normally, or has no placing, rejects the whole race.
        if (run.ijo != '0' || run.kakutei < 1) return std::nullopt;
        if (run.kakutei <= 3) {
            // A second runner already holding this placing means a dead heat, which also rejects
            // the race.
            if (f.top[static_cast<std::size_t>(run.kakutei - 1)]) return std::nullopt;
            f.top[static_cast<std::size_t>(run.kakutei - 1)] = &run;
        } else if (run.kakutei >= 5) {
            f.beaten.push_back(&run);
        }
    }
    if (!f.top[0] || !f.top[1] || !f.top[2] || f.beaten.size() < 3) return std::nullopt;
    // Ascending placing, so beaten[0] is the best-placed of them.
    std::sort(f.beaten.begin(), f.beaten.end(),
              [](const Runner* a, const Runner* b) { return a->kakutei < b->kakutei; });
    return f;
}

// Turns the odds tables' -1 (not sold) and other non-positive values into 0.
int tenthsOr(int v) { return v > 0 ? v : 0; }

// Hit and miss of every bet type on one race, with the final odds.
std::vector<Bet> everyType(const DemoWorld& w, const Race& r, const Finish& f) {
    const int a = f.top[0]->umaban, b = f.top[1]->umaban, c = f.top[2]->umaban;
    const int x = f.beaten[0]->umaban, y = f.beaten[1]->umaban, z = f.beaten[2]->umaban;
    // Post time "HHMM" in minutes after midnight, e.g. "1540" → 940.
    const int post = std::stoi(r.post.substr(0, 2)) * 60 + std::stoi(r.post.substr(2, 2));
    // Kubun '4' makes oddsData use the settled prices at the off, the ones the race pays on.
    const OddsData o = oddsData(w, r, post, '4', r.key.date);
    auto u = [](int v) { return static_cast<std::size_t>(v); };
    // The pair matrices are filled only at [smaller][larger], hence min and max.
    auto uma = [&](int p, int q) { return tenthsOr(o.uma[u(std::min(p, q))][u(std::max(p, q))]); };
    auto wide = [&](int p, int q) { return tenthsOr(o.wideLow[u(std::min(p, q))][u(std::max(p, q))]); };
    auto wak = [&](int p, int q) { return tenthsOr(o.wak[u(std::min(p, q))][u(std::max(p, q))]); };
    auto trio = [&](int p, int q, int r) {
        const int i = TrioIndex(p, q, r);
        // Guards the index before reading the flat trio table; a bad index reads as 0.
        return i > 0 && u(i) < o.fuk3.size() ? tenthsOr(o.fuk3[u(i)]) : 0;
    };
    auto trifecta = [&](int p, int q, int r) {
        const int i = TrifectaIndex(p, q, r);
        return i > 0 && u(i) < o.tan3.size() ? tenthsOr(o.tan3[u(i)]) : 0;
    };
    const int wa = f.top[0]->wak, wb = f.top[1]->wak;
    // A bracket pair no runner of the first two is in.
    int wm = 1;
    while (wm == wa || wm == wb) ++wm;
    // Two entries per type, hit then miss: 0-1 win, 2-3 place, 4-5 bracket, 6-7 quinella, 8-9
    // wide, 10-11 exacta, 12-13 trio, 14-15 trifecta; planOf selects by these positions.
    return {
        {&r, "単勝", {a}, tenthsOr(o.tan[u(a - 1)]), 1000},
        {&r, "単勝", {x}, tenthsOr(o.tan[u(x - 1)]), 500},
        {&r, "複勝", {b}, tenthsOr(o.fukLow[u(b - 1)]), 1000},
        {&r, "複勝", {y}, tenthsOr(o.fukLow[u(y - 1)]), 300},
        {&r, "枠連", {wb, wa}, wak(wa, wb), 300},
        {&r, "枠連", {wm, wm == 8 ? 7 : 8}, wak(wm, wm == 8 ? 7 : 8), 200},
        {&r, "馬連", {b, a}, uma(a, b), 500},  // written larger first: the order is free
        {&r, "馬連", {a, x}, uma(a, x), 300},
        {&r, "ワイド", {c, b}, wide(b, c), 500},
        {&r, "ワイド", {x, y}, wide(x, y), 200},
        {&r, "馬単", {a, b}, tenthsOr(o.tan2[u(a)][u(b)]), 300},
        {&r, "馬単", {b, a}, tenthsOr(o.tan2[u(b)][u(a)]), 200},  // the order of finish counts
        {&r, "３連複", {c, a, b}, trio(a, b, c), 200},
        {&r, "３連複", {a, b, z}, trio(a, b, z), 200},
        {&r, "３連単", {a, b, c}, trifecta(a, b, c), 100},
        {&r, "３連単", {a, c, b}, trifecta(a, c, b), 100},
    };
}

std::string name(const Race& r) { return BabaName(r.key.baba); }

std::string weekdayOf(const std::string& date) {
    const auto d = parseDate(date);
    return d ? weekdayName(*d) : std::string();
}

// The races the bets are on: Saturday's first race that pays on everything, Sunday's first race
// of another venue, and two of Sunday's races with the same number at two venues (the 11th when
// it can be).
struct Plan {
    std::vector<Bet> saturday;  // bought on Saturday for Saturday
    std::vector<Bet> early;     // bought on Saturday evening for Sunday
    std::vector<Bet> sunday;    // bought on Sunday
};

Plan planOf(const DemoWorld& w) {
    Plan p;
    auto racesOf = [&](const std::string& date) {
        std::vector<const Race*> out;
        for (const Race& r : w.races) {
            if (r.week == 0 && r.key.date == date) out.push_back(&r);
        }
        return out;
    };
    // Only week 0 races of the two demo days are candidates.
    const auto sat = racesOf(w.saturday), sun = racesOf(w.sunday);
    std::string satVenue;
    for (const Race* r : sat) {
        if (auto f = finishOf(w, *r)) {
            p.saturday = everyType(w, *r, *f);
            satVenue = r->key.baba;
            break;
        }
    }
    for (const Race* r : sun) {
        // Skips Saturday's venue; when no Saturday race qualified, satVenue stays empty and no
        // venue is skipped.
        if (r->key.baba == satVenue) continue;
        if (auto f = finishOf(w, *r)) {
            const auto bets = everyType(w, *r, *f);
            // A few of each: win, quinella, exacta, trifecta.
            for (std::size_t i : {0u, 1u, 6u, 7u, 10u, 11u, 14u, 15u}) p.early.push_back(bets[i]);
            break;
        }
    }
    // Race 11 is tried first, then 12, 10 and down to 1; the first number at which two Sunday
    // races qualify is used, and none are added if no number has two.
    for (int rno : {11, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        std::vector<std::pair<const Race*, Finish>> pair;
        for (const Race* r : sun) {
            if (r->key.race != rno) continue;
            if (auto f = finishOf(w, *r)) pair.emplace_back(r, *f);
            if (pair.size() == 2) break;
        }
        if (pair.size() < 2) continue;
        for (const auto& [r, f] : pair) {
            const auto bets = everyType(w, *r, f);
            for (std::size_t i : {0u, 1u, 2u, 3u, 8u, 9u, 12u, 13u}) p.sunday.push_back(bets[i]);
        }
        break;
    }
    return p;
}

// ---- The bet file, in the program's own saved form -----------------------------------------

std::string betLine(const Bet& b) {
    // Saved from the list, where the unordered types stand in ascending order.
    std::vector<int> h = b.horses;
    // For example, a 馬連 planned as {b, a} = {7, 3} is saved as 03-07.
    if (b.type != "馬単" && b.type != "３連単") std::sort(h.begin(), h.end());
    char nums[32] = "";
    if (b.type == "単勝" || b.type == "複勝") {
        // Every numbers column is eight characters wide for horse numbers under 100, so the odds
        // and stake columns line up.
        std::snprintf(nums, sizeof nums, "%02d      ", h[0]);
    } else if (b.type == "枠連") {
        std::snprintf(nums, sizeof nums, " %d-%d    ", h[0], h[1]);
    } else if (h.size() == 2) {
        std::snprintf(nums, sizeof nums, "%02d-%02d   ", h[0], h[1]);
    } else {
        std::snprintf(nums, sizeof nums, "%02d-%02d-%02d", h[0], h[1], h[2]);
    }
    std::string type = encodeCp932(b.type);
    // Pads the CP932 type name to eight bytes; 単勝 is four bytes plus four spaces.
    type.resize(8, ' ');
    char odds[16];
    std::snprintf(odds, sizeof odds, "%8.1f", b.odds / 10.0);
    char line[128];
    // For example, race 11, 単勝 on horse 5 at 35 tenths for 1000 gives "11R  単勝    05           3.5
    // 1000".
    std::snprintf(line, sizeof line, "%2dR  %s%s%s%8d\r\n", b.race->key.race, type.c_str(), nums, odds, b.stake);
    return line;
}

std::string heading(const Race& r) {
    const std::string d = r.key.date;
    const std::string rule(42, '=');
    // Venue name, a full-width space, then the two-digit year, month and day cut from yyyymmdd.
    return rule + "\r\n" +
           encodeCp932(name(r) + " 　" + d.substr(2, 2) + "年 " + d.substr(4, 2) + "月 " + d.substr(6, 2) + "日") +
           "\r\n" + rule + "\r\n";
}

// ---- The vote logs, as the betting software writes them --------------------------------------

std::string field(const std::string& utf8, std::size_t width) {
    std::string b = encodeCp932(utf8);
    b.resize(width, ' ');
    return b;
}

std::string numbersOf(const Bet& b) {
    const bool ordered = b.type == "馬単" || b.type == "３連単";
    std::string s;
    for (std::size_t i = 0; i < b.horses.size(); ++i) {
        // Ordered types join with an arrow ("3→7"), the others with a hyphen ("3-7").
        if (i) s += ordered ? "→" : "-";
        s += std::to_string(b.horses[i]);
    }
    return s;
}

std::string logRecord(const std::string& date, const std::string& hhmm, int receipt, const std::vector<Bet>& bets) {
    char head[64];
    long long total = 0;
    for (const Bet& b : bets) total += b.stake;
    // Header of 8+4+4+8+4+1+11 = 40 bytes; with 50 slots of 4+8+4+6+10+10 = 42 bytes and CRLF the
    // record comes to 2,142 bytes, provided date is eight characters and hhmm four.
    std::snprintf(head, sizeof head, "%s%s%04d%08d%04zu%d%11lld", date.c_str(), hhmm.c_str(), receipt,
                  std::stoi(date.substr(4, 4)) * 1000 + receipt, bets.size(), receipt % 3, total);
    std::string r = head;
    // Always 50 slots, so every record has the same length; unused slots are spaces.
    for (std::size_t i = 0; i < 50; ++i) {
        if (i >= bets.size()) {
            r += std::string(42, ' ');
            continue;
        }
        const Bet& b = bets[i];
        char no[8];
        std::snprintf(no, sizeof no, "%04zu", i + 1);
        char stake[16];
        std::snprintf(stake, sizeof stake, "%10d", b.stake);
        r += no;
        // Venue with its weekday in parentheses, padded or cut to eight CP932 bytes.
        r += field(name(*b.race) + "(" + weekdayOf(b.race->key.date) + ")", 8);
        r += field(std::to_string(b.race->key.race) + "R", 4);
        r += field(b.type, 6);
        r += field(numbersOf(b), 10);
        r += stake;
    }
    return r + "\r\n";
}

// A purchase a race (at most 50 bets a record), each record timed at its race's post time.
std::string purchases(const std::string& date, const std::vector<Bet>& bets, int& receipt) {
    std::string out;
    for (std::size_t i = 0; i < bets.size();) {
        std::size_t end = i;
        while (end < bets.size() && end - i < 50 && bets[end].race == bets[i].race) ++end;
        const std::vector<Bet> part(bets.begin() + static_cast<std::ptrdiff_t>(i),
                                    bets.begin() + static_cast<std::ptrdiff_t>(end));
        // Pre-increment, so the first receipt is 1; the counter comes in by reference and keeps
        // counting across calls.
        out += logRecord(date, bets[i].race->post, ++receipt, part);
        i = end;
    }
    return out;
}

bool sameFile(const std::string& path, const std::string& bytes) {
    std::string have;
    // An unreadable or missing file never counts as the same.
    return readWholeFile(path, have) && have == bytes;
}

}  // namespace

std::string demoBetFile(const DemoWorld& world) {
    const Plan p = planOf(world);
    std::string out;
    const Race* last = nullptr;
    for (const auto* part : {&p.saturday, &p.early, &p.sunday}) {
        for (const Bet& b : *part) {
            // A new heading starts whenever the venue or date differs from the previous bet.
            if (!last || last->key.baba != b.race->key.baba || last->key.date != b.race->key.date)
                out += heading(*b.race);
            last = b.race;
            out += betLine(b);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> demoVoteLogs(const DemoWorld& world) {
    const Plan p = planOf(world);
    std::vector<std::pair<std::string, std::string>> logs;
    int receipt = 0;
    std::string sat;
    if (!p.saturday.empty()) sat += purchases(world.saturday, p.saturday, receipt);
    // Uses the same receipt counter, so the early bets follow Saturday's numbering in Saturday's
    // log.
    if (!p.early.empty()) sat += purchases(world.saturday, p.early, receipt);
    if (!sat.empty()) logs.emplace_back(world.saturday, sat);
    // Sunday's receipts start again at 1.
    receipt = 0;
    if (!p.sunday.empty()) logs.emplace_back(world.sunday, purchases(world.sunday, p.sunday, receipt));
    return logs;
}

DemoBetsResult writeDemoBets(const DemoWorld& world, const Folders& folders) {
    DemoBetsResult result;
    const std::string bets = demoBetFile(world);
    // Needs an eight-character Saturday; day is then yymmdd.
    if (!bets.empty() && world.saturday.size() == 8) {
        MakeDirectory(folders.bet);
        const std::string day = world.saturday.substr(2);
        // The file an earlier run wrote, else the next free number.
        std::string file;
        // Looks through numbers 01..99 for a file holding exactly these bytes, so a rerun reuses
        // it instead of adding another.
        for (int n = 1; n <= 99 && file.empty(); ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "%s%02d.bet", day.c_str(), n);
            if (sameFile(folders.bet + name, bets)) file = folders.bet + name;
        }
        if (file.empty()) {
            const std::string next = NextBetFileName(folders.bet, day);
            // An empty name means no free number is left, which is reported as an error.
            if (next.empty()) {
                result.error = "no free bet file number for " + day + " in " + folders.bet;
                return result;
            }
            file = folders.bet + next;
            if (!writeFileAtomic(file, bets, &result.error)) return result;
        }
        result.betFile = file;
    }
    MakeDirectory(folders.log);
    for (const auto& [date, bytes] : demoVoteLogs(world)) {
        const std::string path = folders.log + date + ".log";
        std::string have;
        bool exists = false;
        // A log with other contents is left alone and not listed; a log with the same bytes is
        // listed without being rewritten.
        if (readFileIfExists(path, have, exists) == 0 && exists && have != bytes) continue;  // the user's own log
        if (!exists && !writeFileAtomic(path, bytes, &result.error)) return result;
        result.logs.push_back(path);
    }
    return result;
}

}  // namespace velbrook::demo
