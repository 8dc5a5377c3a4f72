/*
 * Builds a reproducible demo racing world from the options: a calendar of Saturday and Sunday race
 * days, trainers, jockeys and owners, a horse population, and then every race of every day in date
 * order, with runners, odds, results and nomination lists. One Builder object holds all of it, so
 * the call order in build() matters. The calendar must exist before people (whose licence dates
 * use its first and last day), and people and owners before horses (which point at them by index).
 * Days must run in date order, because each race updates the horses' last run, weight and run list
 * that later fields read. Two modes exist: a short one with a fixed colony and a long one where
 * people and horses come and go over the years. All draws come from Rng, seeded from the options,
 * except the per-runner forecast generators in finishRace.
 */
#include "demo/demo_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>

#include "core/records/bracket.h"
#include "core/text/dates.h"
#include "demo/demo_names.h"

namespace velbrook::demo {

// Passes the seed through three xor-shift-multiply rounds, so neighbouring seeds such as 1 and 2
// start from unrelated states.
Rng::Rng(std::uint64_t seed) {
    std::uint64_t z = seed + 0x632BE59BD9B4E019ULL;
    z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDULL;
    z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ULL;
    m_state = z ^ (z >> 33);
}

std::uint64_t Rng::next() {
    // The state only advances by a fixed odd step per call, so the sequence depends on nothing but
    // the seed and the number of calls; every Builder draw shares this one stream, and adding or
    // moving a draw shifts all draws after it.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
    // Both ends are inclusive: range(1, 12) gives 1 + next() % 12, one of 1..12. When hi <= lo it
    // returns lo without consuming a draw, so range(0, 0) leaves the stream where it was.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

// Keeps the top 53 bits and scales them by 2^-53, giving a value in [0, 1) that is never exactly
// 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::normal() {
    // Box-Muller with a fixed formula, so every platform gives the same values.
    double u1 = uniform();
    double u2 = uniform();
    // uniform() can return 0, and log(0) is not finite; the floor keeps the square root finite.
    // The constant on the next line is 2π.
    if (u1 < 1e-12) u1 = 1e-12;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

namespace {

// Zero-pads to two digits, so 7 becomes "07"; used for months, days, hours and minutes.
std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// dateOf and daysOf convert between YYYYMMDD text and a day count, so calendar arithmetic is plain
// integer addition; daysOf throws on text parseDate rejects, which stops the build in
// planCalendar.
std::string dateOf(long long days) { return yyyymmdd(civilFromDays(days)); }

long long daysOf(const std::string& yyyymmdd8) {
    auto d = parseDate(yyyymmdd8);
    if (!d) throw std::invalid_argument("not a date: " + yyyymmdd8);
    return daysFromCivil(*d);
}

// Three courses for each month, the way the calendar spreads meetings over the year.
const char* const kVenues[12][3] = {
    {"06", "08", "07"}, {"05", "08", "10"}, {"06", "09", "07"}, {"06", "09", "03"},
    {"05", "08", "04"}, {"05", "09", "02"}, {"03", "07", "02"}, {"04", "10", "01"},
    {"04", "07", "01"}, {"05", "08", "04"}, {"05", "08", "03"}, {"06", "09", "07"},
};

// How sharply the market separates the runners: a horse a rating point better is backed
// exp(kMarketSharpness) times as strongly.
constexpr double kMarketSharpness = 1.2;

// Picks which of two track codes a course gets, both for the race slots and for the dirt course a
// changed race moves to.
bool leftHanded(const std::string& baba) { return baba == "04" || baba == "05" || baba == "07"; }

struct SlotPlan {
    // True for slots run on dirt; compared with each horse's surface for its suitability bonus.
    bool dirt;
    // Race distance; it sets the base finishing time and the number of corners recorded.
    int kyori;
    // Race condition code; firstPrize maps it to a prize, and values of 701 and above give every
    // runner the 550 weight.
    int joken;
    // Selects the youngest crop in pickField and the young-race codes set in makeDay.
    bool young;
};

// Races 1..12 of a day.
const SlotPlan kSlots[12] = {
    {true, 1200, 703, true},  {false, 1600, 703, true}, {true, 1800, 703, true},   {false, 1800, 701, true},
    {true, 1400, 701, true},  {true, 1200, 5, false},   {false, 2000, 5, false},   {true, 1800, 5, false},
    {false, 1400, 10, false}, {true, 1600, 10, false},  {false, 2000, 999, false}, {true, 1200, 10, false},
};

// A grade letter decides first; otherwise the condition code does, and any code not listed, such
// as 999, gets the default. Example: condition 10 with grade 'E' falls through the first switch
// and returns 110000.
long long firstPrize(int joken, char grade) {
    switch (grade) {
        case 'A':
            return 1500000;
        case 'B':
            return 650000;
        case 'C':
            return 430000;
        default:
            break;
    }
    switch (joken) {
        case 701:
            return 70000;
        case 703:
            return 55000;
        case 5:
            return 80000;
        case 10:
            return 110000;
        case 16:
            return 155000;
        default:
            return 240000;
    }
}

// Minutes since midnight to HHMM: 965 gives "16" + "05" = "1605".
std::string fmtHhmm(int minutes) { return two(minutes / 60) + two(minutes % 60); }

// Reads exactly the first four characters as HHMM, the inverse of fmtHhmm, so "1605" gives 965.
int hhmmMinutes(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2)); }

// m:ss.t as stored: 94.8 s -> 1348
int storedTime(int tenths) { return (tenths / 600) * 1000 + tenths % 600; }

// Turns a time gap in tenths into a three-character margin code. Zero or negative gaps draw one of
// three close codes; a gap of 1 is a coin flip; gaps 2 to 10 read the table at gap - 1, so a gap
// of 3 gives kByTenths[2]; wider gaps fall into bands at 15, 18 and 25 tenths.
std::string marginCode(int gapTenths, Rng& rng) {
    if (gapTenths <= 0) {
        static const std::vector<std::string> close{"H  ", "A  ", "K  "};
        return rng.pick(close);
    }
    static const char* const kByTenths[] = {" 12", "112", "2  ", "212", "3  ", "312", "4  ", "5  ", "5  ", "6  "};
    if (gapTenths == 1) return rng.chance(0.5) ? " 12" : " 34";
    if (gapTenths - 1 < 10) return kByTenths[gapTenths - 1];
    if (gapTenths < 15) return "8  ";
    if (gapTenths < 18) return "9  ";
    if (gapTenths < 25) return "Z  ";
    return "T  ";
}

// Age as the difference of calendar years only, so a horse born in any month of 2021 is 3
// throughout 2024.
int ageOn(const Horse& h, const std::string& date) {
    return std::stoi(date.substr(0, 4)) - std::stoi(h.birthDate.substr(0, 4));
}

// Holds the world under construction and all working state; build() fills m_w once and moves it
// out, so each Builder makes a single world.
class Builder {
  public:
    explicit Builder(const DemoOptions& o) : m_rng(o.seed), m_long(o.longHistory) { m_w.options = o; }

    // Order is required: the calendar fixes the first and last day used for licences, people and
    // owners must exist before horses index them, and days run oldest first so rest periods and
    // weights carry forward.
    DemoWorld build() {
        planCalendar();
        if (m_long) {
            makePeopleLong();
            makeHorsesLong();
        } else {
            makePeople();
            makeHorses();
        }
        for (std::size_t d = 0; d < m_w.days.size(); ++d) {
            makeDay(d);
            // In long mode each Sunday except the final one gets its following weekend's
            // nominations; the final Sunday's come from makeNextWeekRegistrations.
            if (m_long && d % 2 == 1 && d + 1 < m_w.days.size()) makeWeekRegistrations(m_w.days[d].date);
        }
        makeNextWeekRegistrations();
        // m_w is moved out, leaving the Builder's world empty.
        return std::move(m_w);
    }

  private:
    // Anchors everything on the Saturday of the given date's weekend: a Sunday steps back one day,
    // any other day forward to Saturday (a Wednesday, weekday 3, moves 3 days). That Saturday's
    // year becomes m_thisYear, against which horse ages are set.
    void planCalendar() {
        long long d = daysOf(m_w.options.date);
        int wd = weekdayOf(civilFromDays(d));  // 0 Sunday .. 6 Saturday
        long long sat = wd == 0 ? d - 1 : d + (6 - wd);
        m_w.saturday = dateOf(sat);
        m_w.sunday = dateOf(sat + 1);
        m_thisYear = std::stoi(m_w.saturday.substr(0, 4));
        // Week offsets run from -weeks up to 0, two days each, so the list holds 2 × (weeks + 1)
        // days, Saturdays at even indexes and Sundays at odd ones, which makeDay and build rely
        // on.
        for (int w = -m_w.options.weeks; w <= 0; ++w) {
            for (int k = 0; k < 2; ++k) {
                RaceDay day;
                day.date = dateOf(sat + 7LL * w + k);
                int month = std::stoi(day.date.substr(4, 2));
                // The three venues come from the day's own month, so a weekend across a month
                // boundary can have different venues on each day.
                for (const char* v : kVenues[month - 1]) day.venues.push_back(v);
                m_w.days.push_back(day);
                m_dayWeek.push_back(w);
            }
        }
    }

    // Draws a family and a given name and fills the kana outputs through the reference arguments.
    // The short name works in bytes: a family name of at most 6 bytes, two three-byte characters,
    // gets the first 3 bytes of the given name added. The full name joins the parts with a
    // full-width space.
    std::string personName(std::string& kanaMyoji, std::string& kanaName, std::string& ryaku) {
        const auto& f = m_rng.pick(familyNames());
        const auto& g = m_rng.pick(givenNames());
        kanaMyoji = f.kana;
        kanaName = g.kana;
        std::string family = f.kanji;
        std::string given = g.kanji;
        // short names are four characters at most: the family name and, when room, the given name's first
        ryaku = family;
        if (family.size() <= 6) ryaku += given.substr(0, 3);
        return family + "　" + given;
    }

    void makePeople() {
        // Short mode: a fixed colony with codes "01100" to "01189" for trainers; even indexes get
        // tozai '1' and odd ones '2'.
        for (int i = 0; i < 90; ++i) {
            Person p;
            p.code = std::string("01") + std::to_string(100 + i);
            p.name = personName(p.kanaMyoji, p.kanaName, p.ryaku);
            p.birthDate = std::to_string(m_rng.range(1955, 1985)) + two(m_rng.range(1, 12)) + two(m_rng.range(1, 28));
            p.tozai = i % 2 == 0 ? '1' : '2';
            p.skill = m_rng.normal() * 0.4;
            m_w.trainers.push_back(p);
        }
        for (int i = 0; i < 70; ++i) {
            Person p;
            p.code = std::string("05") + std::to_string(100 + i);
            p.name = personName(p.kanaMyoji, p.kanaName, p.ryaku);
            int born = m_rng.range(1975, 2007);
            p.birthDate = std::to_string(born) + two(m_rng.range(1, 12)) + two(m_rng.range(1, 28));
            p.tozai = i % 2 == 0 ? '1' : '2';
            // Only jockeys born in 2004 or later get a minarai code, one of '1' to '3'.
            if (born >= 2004) p.minarai = static_cast<char>('1' + m_rng.range(0, 2));
            // Trainers already exist, so the index is always within m_w.trainers.
            p.trainer = m_rng.range(0, static_cast<int>(m_w.trainers.size()) - 1);
            // a few jockeys are clearly better than the rest, as in any colony
            p.skill = i < 8 ? 0.6 + m_rng.uniform() * 0.3 : m_rng.normal() * 0.25;
            m_w.jockeys.push_back(p);
        }
        // 160 owners, all available to every horse in short mode.
        makeOwners(160);
    }

    // The history runs from the first generated day to this weekend's Sunday; both read the
    // calendar, so planCalendar must run first.
    long long firstDay() const { return daysOf(m_w.days.front().date); }
    long long lastDay() const { return daysOf(m_w.sunday); }

    // A fixed number of seats (jockeys riding, trainers training), each held by one person at a
    // time: when one retires the next starts, so the colony keeps its size over the years.
    void fillSeats(std::vector<Person>& out, int seats, const char* codePrefix, bool jockeys) {
        // Each seat is a chain of holders: the first starts 200 to 6000 days before the history,
        // later ones start the day after the previous one stops and hold 4 to 20 years. Trainers
        // and jockeys get their activeFrom and activeTo here.
        const long long first = firstDay();
        const long long last = lastDay();
        for (int seat = 0; seat < seats; ++seat) {
            // the first holder began before the history and retires somewhere in it or later
            long long from = first - m_rng.range(200, 6000);
            // The first holder stops anywhere from the first day up to about 3000 days past the
            // last, so some seats never change hands.
            long long to = first + m_rng.range(0, static_cast<int>(last - first) + 3000);
            for (;;) {
                Person p;
                const int i = static_cast<int>(out.size());
                // Codes number people by position in the output list, not by seat, so they stay
                // unique across chains.
                p.code = std::string(codePrefix) + std::to_string(100 + i);
                p.name = personName(p.kanaMyoji, p.kanaName, p.ryaku);
                const int startYear = std::stoi(dateOf(from).substr(0, 4));
                // Age at the start year: jockeys 16 to 19, trainers 30 to 45.
                const int born = startYear - (jockeys ? m_rng.range(16, 19) : m_rng.range(30, 45));
                p.birthDate = std::to_string(born) + two(m_rng.range(1, 12)) + two(m_rng.range(1, 28));
                p.tozai = seat % 2 == 0 ? '1' : '2';
                p.activeFrom = from;
                p.activeTo = to;
                if (jockeys) {
                    // A jockey who started less than three years before the last day gets a
                    // minarai code; the first 8 seats hold the stronger jockeys, whoever holds
                    // them.
                    if (last - from < 3 * 365) p.minarai = static_cast<char>('1' + m_rng.range(0, 2));
                    p.skill = seat < 8 ? 0.6 + m_rng.uniform() * 0.3 : m_rng.normal() * 0.25;
                } else {
                    p.skill = m_rng.normal() * 0.4;
                }
                out.push_back(p);
                // A holder reaching the last day ends the chain, so every seat has someone active
                // on the final weekend.
                if (to >= last) break;
                from = to + 1;
                to = from + m_rng.range(4 * 365, 20 * 365);
            }
        }
    }

    void makePeopleLong() {
        // Trainers must be filled before jockeys, since each jockey's trainer is chosen from those
        // licensed on the jockey's start day.
        fillSeats(m_w.trainers, 90, "01", false);
        fillSeats(m_w.jockeys, 70, "05", true);
        for (Person& j : m_w.jockeys) j.trainer = activeTrainer(j.activeFrom, m_w.trainers.size());
        // owners keep joining: a stock at the start and some every year
        const int years = static_cast<int>((lastDay() - firstDay()) / 365) + 1;
        makeOwners(160 + 40 * years);
    }

    // A trainer who holds a licence on `day`; the first one found from a random start.
    int activeTrainer(long long day, std::size_t count) {
        // Walks all trainers once from a random start with wrap-around and returns the first whose
        // licence covers the day, spreading horses and jockeys over the trainers active then.
        const int start = m_rng.range(0, static_cast<int>(count) - 1);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t t = (static_cast<std::size_t>(start) + k) % count;
            if (m_w.trainers[t].activeFrom <= day && day <= m_w.trainers[t].activeTo) return static_cast<int>(t);
        }
        // When no trainer covers the day, the random start index is used anyway.
        return start;
    }

    void makeOwners(int count) {
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            Owner o;
            // Codes step by 7 from 200000, so the owner at index 3 has code 200021.
            o.code = std::to_string(200000 + i * 7);
            std::string km, kn, ry;
            // Every third owner is a person with a kana reading; the others are company names
            // whose suffix follows i % 3 and whose prefix follows i % 2.
            if (i % 3 == 0) {
                o.name = personName(km, kn, ry);
                o.kana = km + " " + kn;
            } else {
                o.name = m_rng.pick(ownerWords()) + (i % 3 == 1 ? "ホールディングス" : "ファーム");
                o.name = (i % 2 ? "(株)" : "(有)") + o.name;
            }
            // A repeated name gets its index appended, so owner names stay distinct.
            if (!names.insert(o.name).second) o.name += std::to_string(i);
            const auto& cw = colourWords();
            const auto& pw = patternWords();
            std::string base = m_rng.pick(cw);
            std::string accent = m_rng.pick(cw);
            // An accent that matches the base colour is swapped for one of two fixed colours, so
            // the two always differ.
            if (accent == base) accent = base == "白" ? "黒" : "白";
            std::string sleeve = m_rng.pick(cw);
            // Silks text: base colour, accent with a pattern, then either a sleeve colour or an
            // accent band, separated by full-width commas.
            o.fukusyoku = base + "，" + accent + m_rng.pick(pw) + "，" +
                          (m_rng.chance(0.5) ? sleeve + "袖" : "袖" + accent + "一本輪");
            m_w.owners.push_back(o);
        }
    }

    // Thousands of horses a decade: two-part names first, then three-part ones, then numbered.
    std::string longHorseName(std::set<std::string>& used) {
        // The first 8 attempts try two-part names, then three-part ones; from attempt 24 a name
        // carries the attempt number, which differs every time, so the loop ends even when the
        // word lists are used up.
        for (int attempt = 0;; ++attempt) {
            std::string n;
            if (attempt < 8) {
                n = uniqueCandidate();
            } else {
                n = m_rng.pick(horseNameHeads()) + m_rng.pick(horseNameTails()) + m_rng.pick(horseNameEndings());
                if (attempt >= 24)
                    n = m_rng.pick(horseNameHeads()) + (attempt % 2 ? "Ⅱ" : "Ⅲ") + std::to_string(attempt);
            }
            // Names over 27 bytes, nine three-byte characters, are discarded and the next attempt
            // is made.
            if (n.size() > 27) continue;
            if (used.insert(n).second) return n;
        }
    }

    std::string uniqueCandidate() {
        // One of three two-part patterns, chosen evenly by range(0, 2).
        switch (m_rng.range(0, 2)) {
            case 0:
                return m_rng.pick(horseNameHeads()) + m_rng.pick(horseNameTails());
            case 1:
                return m_rng.pick(horseNameHeads()) + m_rng.pick(horseNameEndings());
            default:
                return m_rng.pick(horseNameTails()) + m_rng.pick(horseNameEndings());
        }
    }

    // Every year's foals, from those already racing when the history begins to this year's
    // two-year-olds. Each races a few seasons from two and then retires.
    void makeHorsesLong() {
        // foals is the crop size per birth year; without a positive option each year has 1000
        // foals.
        const int foals = m_w.options.horses > 0 ? m_w.options.horses : 1000;
        const int firstYear = std::stoi(m_w.days.front().date.substr(0, 4));
        std::set<std::string> used;
        std::vector<std::string> studNames;
        for (int i = 0; i < 60; ++i) studNames.push_back(longHorseName(used));
        int index = 0;
        // Crops from six years before the first day up to this year's two-year-olds: first day in
        // 2020 and this year 2024 give birth years 2014 to 2022, nine crops.
        for (int birthYear = firstYear - 6; birthYear <= m_thisYear - 2; ++birthYear) {
            for (int k = 0; k < foals; ++k, ++index) {
                Horse h;
                h.birthDate = std::to_string(birthYear) + two(m_rng.range(2, 5)) + two(m_rng.range(1, 28));
                // The running index continues across crops, so the six-digit part never repeats
                // and each ketto is unique.
                h.ketto = std::to_string(birthYear) + std::to_string(100000 + index);
                h.name = longHorseName(used);
                h.kana = h.name;
                h.sex = m_rng.chance(0.55) ? '1' : (m_rng.chance(0.85) ? '2' : '3');
                static const char* const kCoats[] = {"01", "02", "03", "04", "05", "06", "07"};
                h.keiro = kCoats[m_rng.range(0, 6)];
                for (int a = 0; a < 14; ++a) {
                    h.ancestorNo[static_cast<std::size_t>(a)] = std::to_string(10000000 + m_rng.range(0, 8999999));
                    h.ancestorName[static_cast<std::size_t>(a)] = m_rng.pick(studNames);
                }
                // seasons raced: from the summer at two to a retirement day two to five years on
                const long long debut = daysOf(std::to_string(birthYear + 2) + "0601");
                // A horse races from 1 June of its two-year-old year and retires 2 to 5 years
                // later; pickField and registrations skip it after retireDay.
                h.retireDay = debut + m_rng.range(2 * 365, 5 * 365);
                // The trainer is one licensed on the debut day.
                h.trainer = activeTrainer(debut, m_w.trainers.size());
                // owners registered by the foal's year
                const int owners =
                    std::clamp(160 + 40 * (birthYear + 2 - firstYear), 160, static_cast<int>(m_w.owners.size()));
                // Owners are limited to those in place when the horse turns two: 160 + 40 per year
                // since the first year, clamped to the owner count, so a horse born in the first
                // year draws among the first 240 owners when that many exist.
                h.owner = m_rng.range(0, owners - 1);
                h.breederCode = std::to_string(300000 + m_rng.range(0, 499));
                h.breeder = m_rng.pick(ownerWords()) + "牧場";
                h.sanchi = m_rng.pick(regions());
                h.ability = m_rng.normal();  // at two; horses improve to five (ageAbility)
                h.surface = m_rng.chance(0.5) ? 'T' : 'D';
                h.style = naturalStyle();
                h.baseWeight = m_rng.range(420, 530);
                m_w.horses.push_back(h);
            }
        }
        // Indexes horses by birth year so pickField and registrations read whole crops without
        // scanning every horse.
        for (std::size_t i = 0; i < m_w.horses.size(); ++i) {
            m_byBirthYear[std::stoi(m_w.horses[i].birthDate.substr(0, 4))].push_back(static_cast<int>(i));
        }
    }

    double ageAbility(const Horse& h, const std::string& date) const {
        // Long mode adds 0.25 per year over two, capped at five: age 2 adds 0, age 4 adds 0.5, age
        // 6 adds 0.75. Short mode returns 0 because makeHorses already added the age bonus to
        // ability.
        return m_long ? 0.25 * (std::min(ageOn(h, date), 5) - 2) : 0.0;
    }

    // Long history: the special registrations for the weekend after `sunday`, announced on it.
    void makeWeekRegistrations(const std::string& sunday) {
        // Reuses registrations(), which appends to nextWeekTk, then moves only the newly added
        // entries into historyTk tagged with this Sunday and cuts nextWeekTk back to its previous
        // size, so nextWeekTk ends up holding only the final Sunday's nominations.
        const std::size_t before = m_w.nextWeekTk.size();
        registrations(sunday);
        for (std::size_t i = before; i < m_w.nextWeekTk.size(); ++i)
            m_w.historyTk.emplace_back(sunday, std::move(m_w.nextWeekTk[i]));
        m_w.nextWeekTk.resize(before);
    }

    std::string uniqueHorseName(std::set<std::string>& used) {
        // Repeats until the used set accepts the name, so no two horses or stud names share one.
        for (;;) {
            // three patterns, so a few thousand horses rarely need the same name twice
            std::string n;
            switch (m_rng.range(0, 2)) {
                case 0:
                    n = m_rng.pick(horseNameHeads()) + m_rng.pick(horseNameTails());
                    break;
                case 1:
                    n = m_rng.pick(horseNameHeads()) + m_rng.pick(horseNameEndings());
                    break;
                default:
                    n = m_rng.pick(horseNameTails()) + m_rng.pick(horseNameEndings());
                    break;
            }
            // About 3% of names gain a numeral suffix, which widens the name space.
            if (m_rng.chance(0.03)) n += m_rng.chance(0.5) ? "Ⅱ" : "Ⅲ";
            // names are at most nine characters (18 bytes); every kana here is three UTF-8 bytes
            if (n.size() > 27) continue;
            if (used.insert(n).second) return n;
        }
    }

    // Natural running styles in the shares a colony shows: few born front-runners, most horses
    // racing handy or from mid-field, a quarter holding up for a late run.
    char naturalStyle() {
        // One draw of 0..99: below 12 gives '1' (12%), 12 to 41 '2' (30%), 42 to 74 '3' (33%), 75
        // to 99 '4' (25%). Lower digits race nearer the front in finishRace.
        const int r = m_rng.range(0, 99);
        return r < 12 ? '1' : r < 42 ? '2' : r < 75 ? '3' : '4';
    }

    void makeHorses() {
        // Short mode makes a single pool of 3000 horses unless the options set another count.
        int count = m_w.options.horses > 0 ? m_w.options.horses : 3000;
        std::set<std::string> used;
        // sires and dams of the pool: a small stud book
        std::vector<std::string> studNames;
        for (int i = 0; i < 60; ++i) studNames.push_back(uniqueHorseName(used));
        for (int i = 0; i < count; ++i) {
            Horse h;
            int r = m_rng.range(0, 99);
            // Ages by share: 35% two, 30% three, 20% four, 10% five, 5% six, all taken against
            // this year.
            int age = r < 35 ? 2 : r < 65 ? 3 : r < 85 ? 4 : r < 95 ? 5 : 6;
            int birthYear = m_thisYear - age;
            h.birthDate = std::to_string(birthYear) + two(m_rng.range(2, 5)) + two(m_rng.range(1, 28));
            h.ketto = std::to_string(birthYear) + std::to_string(100000 + i);
            h.name = uniqueHorseName(used);
            h.kana = h.name;
            h.sex = m_rng.chance(0.55) ? '1' : (m_rng.chance(0.85) ? '2' : '3');
            static const char* const kCoats[] = {"01", "02", "03", "04", "05", "06", "07"};
            h.keiro = kCoats[m_rng.range(0, 6)];
            for (int a = 0; a < 14; ++a) {
                h.ancestorNo[static_cast<std::size_t>(a)] = std::to_string(10000000 + m_rng.range(0, 8999999));
                h.ancestorName[static_cast<std::size_t>(a)] = m_rng.pick(studNames);
            }
            h.trainer = m_rng.range(0, static_cast<int>(m_w.trainers.size()) - 1);
            h.owner = m_rng.range(0, static_cast<int>(m_w.owners.size()) - 1);
            h.breederCode = std::to_string(300000 + m_rng.range(0, 499));
            h.breeder = m_rng.pick(ownerWords()) + "牧場";
            h.sanchi = m_rng.pick(regions());
            // Ability is set once with the age bonus already added, which is why ageAbility
            // returns 0 in this mode.
            h.ability = m_rng.normal() + 0.25 * (age - 2);
            h.surface = m_rng.chance(0.5) ? 'T' : 'D';
            h.style = naturalStyle();
            h.baseWeight = m_rng.range(420, 530);
            m_w.horses.push_back(h);
        }
        for (std::size_t i = 0; i < m_w.horses.size(); ++i) {
            m_byBirthYear[std::stoi(m_w.horses[i].birthDate.substr(0, 4))].push_back(static_cast<int>(i));
        }
    }

    // Horses of the race's age group that have rested at least two weeks, best suited first.
    std::vector<int> pickField(const Race& race, bool young, int field, long long day) {
        // Candidates come from crops chosen by the race month. Each gets a uniform score plus 0.5
        // when its surface matches the race, so suited horses are picked first but not always.
        // Horses rested under 14 days, past retirement or already running that day are left out.
        int month = std::stoi(race.key.date.substr(4, 2));
        int year = std::stoi(race.key.date.substr(0, 4));
        std::vector<int> pool;
        auto add = [&](int birthYear) {
            auto it = m_byBirthYear.find(birthYear);
            if (it == m_byBirthYear.end()) return;
            pool.insert(pool.end(), it->second.begin(), it->second.end());
        };
        if (young) {
            // Young races take one crop: horses turning three from January to May, two-year-olds
            // from June on.
            add(month <= 5 ? year - 3 : year - 2);
        } else {
            // Older races take ages 4 to 7 before June and 3 to 7 from June, by birth year.
            for (int a = (month <= 5 ? 4 : 3); a <= 7; ++a) add(year - a);
        }
        std::vector<std::pair<double, int>> scored;
        for (int h : pool) {
            const Horse& hr = m_w.horses[static_cast<std::size_t>(h)];
            if (day - hr.lastRunDay < 14) continue;
            if (day > hr.retireDay) continue;
            if (m_busy.count(h)) continue;
            double s = m_rng.uniform();
            if ((hr.surface == 'D') == race.isDirt()) s += 0.5;
            scored.push_back({s, h});
        }
        // Only the best `field` are taken: a partial sort gives them in the full sort's order.
        const auto top = scored.begin() + std::min<std::ptrdiff_t>(field, static_cast<std::ptrdiff_t>(scored.size()));
        // Score descending, ties broken by horse index, so equal scores still give a fixed order.
        std::partial_sort(scored.begin(), top, scored.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::vector<int> out;
        for (std::size_t i = 0; i < scored.size() && static_cast<int>(out.size()) < field; ++i)
            out.push_back(scored[i].second);
        return out;
    }

    void makeDay(std::size_t dayIndex) {
        // Makes all three venues' races for one day. m_busy is cleared once per day, so a horse
        // runs at most once across the venues of a day but can run again after 14 days.
        RaceDay& day = m_w.days[dayIndex];
        const int week = m_dayWeek[dayIndex];
        const bool sunday = dayIndex % 2 == 1;
        const long long dayNo = daysOf(day.date);
        const bool thisWeek = week == 0;
        m_busy.clear();
        if (m_long) {
            // Long mode rebuilds the list of jockeys whose licence covers this day; runRace and
            // addRaceDayChanges draw only from it.
            m_activeJockeys.clear();
            for (std::size_t j = 0; j < m_w.jockeys.size(); ++j) {
                if (m_w.jockeys[j].activeFrom <= dayNo && dayNo <= m_w.jockeys[j].activeTo)
                    m_activeJockeys.push_back(static_cast<int>(j));
            }
        }
        int month = std::stoi(day.date.substr(4, 2));
        // Week of the month from the day number: the 16th gives (16 - 1) / 7 = 2.
        int weekOfMonth = (std::stoi(day.date.substr(6, 2)) - 1) / 7;
        for (std::size_t v = 0; v < day.venues.size(); ++v) {
            const std::string& baba = day.venues[v];
            // One weather code per venue per day, drawn from a ten-character string, so each
            // code's share is its count out of ten; code '3' makes the going '2' or '3', anything
            // else leaves it '1'.
            char tenko = "1112221113"[m_rng.range(0, 9)];
            char going = tenko == '3' ? static_cast<char>('2' + m_rng.range(0, 1)) : '1';
            for (int rno = 1; rno <= 12; ++rno) {
                const SlotPlan& plan = kSlots[rno - 1];
                Race race;
                // The third key value cycles 1..5 with the month; the fourth is twice the week of
                // month plus 1 on Saturday or 2 on Sunday, so Sunday the 16th gives 6.
                race.key = RaceKeyData{day.date, baba, (month - 1) % 5 + 1, weekOfMonth * 2 + (sunday ? 2 : 1), rno};
                race.week = week;
                race.kyori = plan.kyori;
                // The track code follows surface and course hand.
                race.trackCd = plan.dirt ? (leftHanded(baba) ? "23" : "24") : (leftHanded(baba) ? "11" : "17");
                race.joken = plan.joken;
                race.syubetu = plan.young ? (month <= 5 ? "12" : "11") : (month <= 5 ? "14" : "13");
                race.jyuryo = plan.young ? "3" : "4";
                race.kigo = plan.young ? "A00" : "A01";
                race.tenko = tenko;
                race.siba = going;
                // Dirt going is one code above turf going when the track is not '1': '2' becomes
                // '3', '3' becomes '4'.
                race.dirt = going == '1' ? '1' : static_cast<char>(going + 1);
                // Post times start at 10:05, 30 minutes apart, with 50 extra from race 5 and 10
                // per venue: race 11 at the second venue gives 605 + 300 + 50 + 10 = 965, 16:05.
                int post = 10 * 60 + 5 + 30 * (rno - 1) + (rno >= 5 ? 50 : 0) + 10 * static_cast<int>(v);
                race.post = fmtHhmm(post);
                // nameRace must run before the prize, since it sets the grade and can change the
                // condition code that firstPrize reads.
                nameRace(race, rno, sunday, static_cast<int>(v));
                long long first = firstPrize(race.joken, race.grade);
                static const int kShares[7] = {100, 40, 25, 15, 10, 0, 0};
                // Shares are percent of first prize: 110000 gives 44000, 27500, 16500 and 11000,
                // with nothing for sixth and seventh.
                for (int i = 0; i < 7; ++i) race.honsyokin[static_cast<std::size_t>(i)] = first * kShares[i] / 100;
                // Race 11 draws 14 to 18 runners, other races 10 to 16; fewer turn up when the
                // eligible crops run short.
                int field = rno == 11 ? m_rng.range(14, 18) : m_rng.range(10, 16);
                std::vector<int> horses = pickField(race, plan.young, field, dayNo);
                // A race with under five eligible horses is dropped before it gets an index, so
                // race indexes and day.races stay in step.
                if (horses.size() < 5) continue;  // not enough horses of this age yet
                int raceIndex = static_cast<int>(m_w.races.size());
                m_w.races.push_back(race);
                runRace(raceIndex, horses, dayNo, thisWeek);
                day.races.push_back(raceIndex);
            }
        }
    }

    void nameRace(Race& race, int rno, bool sunday, int venue) {
        // The base word depends on month and day as a four-digit number, the venue and the race
        // number, so the same day, venue and race always get the same word.
        const std::string base = raceNameWords()[static_cast<std::size_t>(
            (std::stoi(race.key.date.substr(4, 4)) + venue * 5 + rno) % static_cast<int>(raceNameWords().size()))];
        // Race 11 is the feature: Sunday's ranks by venue as 'A', 'B', 'C' with condition 999,
        // while Saturday's is 'C' with condition 999 at the first venue and 'E' with condition 16
        // elsewhere.
        if (rno == 11) {
            if (sunday) {
                race.grade = venue == 0 ? 'A' : (venue == 1 ? 'B' : 'C');
                race.kai = 40 + venue * 7;
                race.hondai = venue == 0 ? base + "記念" : base + "ステークス";
                race.joken = 999;
            } else {
                race.grade = venue == 0 ? 'C' : 'E';
                race.hondai = base + (venue == 0 ? "カップ" : "ステークス");
                race.joken = venue == 0 ? 999 : 16;
                race.kai = venue == 0 ? 25 : 0;
            }
            race.jyuryo = race.grade == 'A' ? "4" : "2";
        } else if (rno == 9 || rno == 10) {
            // Races 9 and 10 are named specials with grade 'E'; the remaining races keep an empty
            // title and get no short names.
            race.grade = 'E';
            race.hondai = base + "特別";
        }
        // Short names are cut by bytes: 30 bytes is ten three-byte characters and 6 bytes is two.
        if (!race.hondai.empty()) {
            race.ryakusyo10 = race.hondai.substr(0, std::min<std::size_t>(race.hondai.size(), 30));
            race.ryakusyo6 = base + (race.grade == 'E' ? "特別" : "");
            race.ryakusyo3 = base.substr(0, std::min<std::size_t>(base.size(), 6));
        }
    }

    void runRace(int raceIndex, const std::vector<int>& horses, long long dayNo, bool thisWeek) {
        // Turns a chosen field into runners in order: draw, jockeys, weights and ratings, then the
        // market, popularity, any course change, the result, and last the race-day changes. race
        // is a reference into m_w.races, which is not resized here, so it stays valid while runs
        // grow.
        Race& race = m_w.races[static_cast<std::size_t>(raceIndex)];
        const int n = static_cast<int>(horses.size());
        // draw: horse numbers in random order
        std::vector<int> order(horses);
        // Fisher-Yates shuffle: position i swaps with a random position 0..i, so horse numbers
        // follow no selection order.
        for (int i = n - 1; i > 0; --i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(m_rng.range(0, i))]);
        std::set<int> jockeysUsed;
        for (int i = 0; i < n; ++i) {
            Runner run;
            run.race = raceIndex;
            run.horse = order[static_cast<std::size_t>(i)];
            Horse& h = m_w.horses[static_cast<std::size_t>(run.horse)];
            run.umaban = i + 1;
            run.wak = Wakjun(run.umaban, n);
            // Redraws until the jockey is not already riding in this race; the loop can only end
            // when at least as many eligible jockeys as runners exist.
            do {
                run.jockey =
                    m_long ? m_rng.pick(m_activeJockeys) : m_rng.range(0, static_cast<int>(m_w.jockeys.size()) - 1);
            } while (jockeysUsed.count(run.jockey));
            jockeysUsed.insert(run.jockey);
            int age = ageOn(h, race.key.date);
            // Weight carried is 550 in races with condition 701 or above and for two-year-olds,
            // else 570; sex code '2' carries 20 less, so a four-year-old with that code in a
            // condition 10 race carries 550.
            run.futan = race.joken >= 701 ? 550 : (age <= 2 ? 550 : 570);
            if (h.sex == '2') run.futan -= 20;
            run.firstRun = h.runs.empty();
            // The first run uses the base weight with no change; later runs move up to 8 either
            // way from the last weight, which is then stored for the next race.
            int weight = h.lastWeight ? h.lastWeight + m_rng.range(-8, 8) : h.baseWeight;
            run.zogen = h.lastWeight ? weight - h.lastWeight : 0;
            run.batai = weight;
            h.lastWeight = weight;
            // Rating adds ability, the age bonus, a surface term (+0.4 when matched, -0.2
            // otherwise), half the jockey's skill and a fifth of the trainer's.
            double suit = ((h.surface == 'D') == race.isDirt()) ? 0.4 : -0.2;
            const Person& j = m_w.jockeys[static_cast<std::size_t>(run.jockey)];
            double rating = h.ability + ageAbility(h, race.key.date) + suit + j.skill * 0.5 +
                            m_w.trainers[static_cast<std::size_t>(h.trainer)].skill * 0.2;
            // The market sees the rating through small noise; with a sharpness of 1.2 a one-point
            // better rating means about 3.3 times the backing.
            run.marketWeight = std::exp(kMarketSharpness * (rating + 0.25 * m_rng.normal()));
            run.rating = rating;
            // Strength adds much larger noise and alone decides the finishing order, so favourites
            // often lose.
            run.strength = rating + 0.9 * m_rng.normal();
            // Scratches only happen in the current week and pull-ups only in past weeks.
            if (thisWeek && m_rng.chance(0.015)) run.ijo = '1';   // scratched on the day
            if (!thisWeek && m_rng.chance(0.003)) run.ijo = '4';  // pulled up
            // Both marks keep the horse out of fields: 14 days of rest in pickField and the rest
            // of today through m_busy.
            h.lastRunDay = dayNo;
            m_busy.insert(run.horse);
            // Runner indexes go into the race and the horse before the runner is appended, so both
            // point at the new entry.
            race.runners.push_back(static_cast<int>(m_w.runs.size()));
            h.runs.push_back(static_cast<int>(m_w.runs.size()));
            m_w.runs.push_back(run);
        }
        // the market: scratched horses leave it
        std::vector<double> weights;
        for (int idx : race.runners) {
            Runner& r = m_w.runs[static_cast<std::size_t>(idx)];
            // A scratched runner's weight is set to zero before the chances are computed.
            if (r.ijo == '1') r.marketWeight = 0;
            weights.push_back(r.marketWeight);
        }
        const std::vector<double> chances = winChances(weights);
        for (std::size_t i = 0; i < race.runners.size(); ++i) {
            Runner& r = m_w.runs[static_cast<std::size_t>(race.runners[i])];
            r.winProb = chances[i];
            r.oddsTenths = oddsFromProb(kReturnWin, r.winProb);
        }
        // Popularity ranks need the odds, so this must follow the loop above.
        rankPopularity(race);
        // a course change is known before the off: the race is run on the new course
        if (thisWeek) changeCourse(race);
        // The result comes after the course change because finishing time depends on distance and
        // surface.
        finishRace(race);
        // Jockey and post-time changes are made after the result, so the result uses the declared
        // jockey.
        if (thisWeek) addRaceDayChanges(race);
    }

    void rankPopularity(Race& race) {
        // Lowest odds ranks first; zero odds sort last and get no rank. The stable sort leaves
        // equal odds in horse-number order.
        std::vector<int> idx(race.runners);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            const Runner& x = m_w.runs[static_cast<std::size_t>(a)];
            const Runner& y = m_w.runs[static_cast<std::size_t>(b)];
            int ox = x.oddsTenths ? x.oddsTenths : 1 << 30;
            int oy = y.oddsTenths ? y.oddsTenths : 1 << 30;
            return ox < oy;
        });
        int rank = 0;
        for (int i : idx) {
            Runner& r = m_w.runs[static_cast<std::size_t>(i)];
            r.ninki = r.oddsTenths ? ++rank : 0;
        }
    }

    // Finishers are runners with ijo '0', ordered by strength. Times, margins, corner places,
    // running style, last-section time, prize and forecast time are derived from that order.
    void finishRace(Race& race) {
        std::vector<int> finishers;
        for (int idx : race.runners) {
            const Runner& r = m_w.runs[static_cast<std::size_t>(idx)];
            if (r.ijo == '0') finishers.push_back(idx);
        }
        // Stable, so equal strengths keep horse-number order.
        std::stable_sort(finishers.begin(), finishers.end(), [&](int a, int b) {
            return m_w.runs[static_cast<std::size_t>(a)].strength > m_w.runs[static_cast<std::size_t>(b)].strength;
        });
        const bool dirt = race.isDirt();
        // Base winning time in seconds: 1200 m on dirt is 0.0615 × 1200 + 1.5 = 75.3; 1600 m on
        // turf is 0.058 × 1600 + 2.0 = 94.8.
        double base = dirt ? 0.0615 * race.kyori + 1.5 : 0.058 * race.kyori + 2.0;
        if (race.siba != '1' && !dirt) base += 1.0;
        if (race.dirt != '1' && dirt) base -= 0.5;  // a wet dirt track rides faster
        // Winner's time in tenths with noise of about 6 tenths, 8 tenths quicker in races with
        // condition 999.
        int winnerTenths = static_cast<int>(std::lround(base * 10 + m_rng.normal() * 6 - (race.joken == 999 ? 8 : 0)));
        // Corners recorded: four from 1800 m, three from 1400 m, otherwise two.
        int corners = race.kyori >= 1800 ? 4 : race.kyori >= 1400 ? 3 : 2;
        const int n = static_cast<int>(finishers.size());
        double top = n ? m_w.runs[static_cast<std::size_t>(finishers[0])].strength : 0;
        int prevTime = winnerTenths;
        // The data-mining forecast knows what was known before the race, not how it was run: its
        // own draw around each runner's rating, from a generator of its own so the race itself
        // draws the same numbers with or without it.
        const int expectedTenths = static_cast<int>(std::lround(base * 10 - (race.joken == 999 ? 8 : 0)));
        // Forecasts are stored in finishing order but drawn from ratings only, so they do not know
        // the result.
        std::vector<double> forecast(static_cast<std::size_t>(n));
        double bestForecast = -1e9;
        for (int pos = 0; pos < n; ++pos) {
            const Runner& r = m_w.runs[static_cast<std::size_t>(finishers[static_cast<std::size_t>(pos)])];
            // Seeded from the options seed and a per-runner number, race × 32 + horse number (race
            // 3, horse 5 gives 101), so each runner's forecast is fixed and m_rng is not advanced.
            Rng forecaster(m_w.options.seed ^
                           (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(r.race * 32 + r.umaban)));
            forecast[static_cast<std::size_t>(pos)] = r.rating + 0.9 * forecaster.normal();
            bestForecast = std::max(bestForecast, forecast[static_cast<std::size_t>(pos)]);
        }
        // corner order: front-runners first, then stalkers ..., blended toward the finish
        std::vector<std::pair<double, int>> early;
        // Early key: twice the style digit, plus noise, plus 0.1 per finishing place, so
        // front-runners lead early and finishing order weighs in slightly.
        for (int pos = 0; pos < n; ++pos) {
            const Runner& r = m_w.runs[static_cast<std::size_t>(finishers[static_cast<std::size_t>(pos)])];
            const Horse& h = m_w.horses[static_cast<std::size_t>(r.horse)];
            early.push_back(
                {(h.style - '0') * 2.0 + m_rng.normal() + pos * 0.1, finishers[static_cast<std::size_t>(pos)]});
        }
        // Ascending, so the smallest key is the early leader.
        std::sort(early.begin(), early.end());
        // How each was run, from the order in the first furlongs: the leader made the running (and
        // a natural front-runner who took it on close behind it), the first third raced handy, the
        // next third from mid-field, the rest were held up.
        for (int k = 0; k < n; ++k) {
            // With 10 finishers: position 0 leads, positions 1 to 3 race handy (round 3.5 = 4), 4
            // to 6 mid-field (round 7), 7 to 9 held up; position 1 also counts as a leader when it
            // is a natural front-runner within 0.5 of the first.
            Runner& r = m_w.runs[static_cast<std::size_t>(early[static_cast<std::size_t>(k)].second)];
            const Horse& h = m_w.horses[static_cast<std::size_t>(r.horse)];
            const bool duel = k == 1 && h.style == '1' && early[1].first - early[0].first < 0.5;
            if (k == 0 || duel)
                r.style = '1';
            else if (k < std::max(2, static_cast<int>(std::lround(n * 0.35))))
                r.style = '2';
            else if (k < static_cast<int>(std::lround(n * 0.7)))
                r.style = '3';
            else
                r.style = '4';
        }
        for (int pos = 0; pos < n; ++pos) {
            Runner& r = m_w.runs[static_cast<std::size_t>(finishers[static_cast<std::size_t>(pos)])];
            r.nyusen = r.kakutei = pos + 1;
            // Each strength point behind the winner adds 4 tenths.
            int t = winnerTenths + static_cast<int>(std::lround((top - r.strength) * 4.0));
            // A runner's time is never below the one ahead, so margins are never negative and
            // times rise with place.
            if (t < prevTime) t = prevTime;
            r.chakusa = pos == 0 ? "   " : marginCode(t - prevTime, m_rng);
            prevTime = t;
            // storedTime turns tenths into m:ss.t: 1234 tenths becomes 2 × 1000 + 34 = 2034.
            r.time = storedTime(t);
            // Early rank is the 1-based position in the early order, needed to blend corner
            // places.
            int earlyRank = 0;
            for (int k = 0; k < n; ++k) {
                if (early[static_cast<std::size_t>(k)].second == finishers[static_cast<std::size_t>(pos)])
                    earlyRank = k + 1;
            }
            for (int c = 0; c < 4; ++c) {
                // Corners are filled from the last slot backwards, so a race with two corners
                // fills slots 2 and 3 and leaves 0 and 1 untouched.
                if (c < 4 - corners) continue;
                double blend = (c + 1) / 5.0;
                // Later corners lean toward the finish. Early rank 8 and finish 2: slot 3 gives 8
                // × 0.2 + 2 × 0.8 = 3.2, rounded to 3; slot 0 gives 6.8, rounded to 7; results are
                // clamped to 1..n.
                int v = static_cast<int>(std::lround(earlyRank * (1 - blend) + (pos + 1) * blend));
                r.corner[static_cast<std::size_t>(c)] = std::clamp(v, 1, n);
            }
            // Last-section time: 375 on dirt or 345 on turf, 2.5 more per place, plus noise.
            r.haronL3 = static_cast<int>(std::lround((dirt ? 375 : 345) + (pos * 2.5) + m_rng.normal() * 5));
            // Only the first five places are paid, from the race's prize table.
            if (pos < 5) r.prize = race.honsyokin[static_cast<std::size_t>(pos)];
            const int dm =
                expectedTenths +
                static_cast<int>(std::lround((bestForecast - forecast[static_cast<std::size_t>(pos)]) * 4.0));
            // Forecast time packed as m, ss.t and one extra random digit: 948 tenths gives 1 ×
            // 10000 + 348 × 10 = 13480 plus 0..9.
            r.dmTime = (dm / 600) * 10000 + (dm % 600) * 10 + m_rng.range(0, 9);
        }
        // pulled-up and scratched horses come after the finishers
        for (int idx : race.runners) {
            Runner& r = m_w.runs[static_cast<std::size_t>(idx)];
            // Non-finishers get place 0 in both fields, after the finishers got theirs.
            if (r.ijo != '0') r.nyusen = r.kakutei = 0;
        }
    }

    // Current-week changes only. Each running horse has a 1% chance of a new jockey, kept only
    // when that jockey rides nobody in the race, the horse's own jockey included; the old one goes
    // to jockeyBefore.
    void addRaceDayChanges(Race& race) {
        // a jockey change now and then: the declared jockey is replaced
        for (int idx : race.runners) {
            Runner& r = m_w.runs[static_cast<std::size_t>(idx)];
            if (r.ijo == '0' && m_rng.chance(0.01)) {
                int j = m_long ? m_rng.pick(m_activeJockeys) : m_rng.range(0, static_cast<int>(m_w.jockeys.size()) - 1);
                bool used = false;
                for (int other : race.runners) used |= m_w.runs[static_cast<std::size_t>(other)].jockey == j;
                if (!used) {
                    r.jockeyBefore = r.jockey;
                    r.jockey = j;
                }
            }
        }
        // A post-time change on both days (with the course change, Sunday has a change of every kind).
        if (race.key.race == 6 && race.key.baba == m_w.days.back().venues.front() &&
            (race.key.date == m_w.saturday || race.key.date == m_w.sunday)) {
            // Race 6 at the last day's first venue, on this Saturday or Sunday, goes back 10
            // minutes, with the old time kept in postBefore.
            race.postBefore = race.post;
            race.post = fmtHhmm(hhmmMinutes(race.post) + 10);
        }
    }

    // A course change on Sunday's first turf race from race 7 on at the first venue: the going
    // moves it to the dirt course of the same hand, 200 m shorter from 1800 m on, so both the
    // surface and (mostly) the distance change.
    void changeCourse(Race& race) {
        // Only this Sunday at the last day's first venue, turf races from race 7 on;
        // m_courseChanged lets just the first such race per date change, and since runRace calls
        // this only for races that were run, a dropped race 7 passes the change to the next one.
        if (race.key.race < 7 || race.key.date != m_w.sunday || race.key.baba != m_w.days.back().venues.front() ||
            race.isDirt() || !m_courseChanged.insert(race.key.date).second)
            return;
        race.trackCdBefore = race.trackCd;
        race.kyoriBefore = race.kyori;
        race.trackCd = leftHanded(race.key.baba) ? "23" : "24";
        // Race 7 on turf at 2000 m becomes dirt at 1800 m; a 1400 m race keeps its distance.
        if (race.kyori >= 1800) race.kyori -= 200;
    }

    // The final Sunday's nominations stay in nextWeekTk.
    void makeNextWeekRegistrations() { registrations(m_w.sunday); }

    // Next weekend's graded races and their nominees, as announced on `sunday`.
    void registrations(const std::string& sunday) {
        // Builds the feature races of the weekend after the given Sunday (Saturday is 6 days
        // later) with their nominees, appending to nextWeekTk.
        long long nextSat = daysOf(sunday) + 6;
        for (int k = 0; k < 2; ++k) {
            std::string date = dateOf(nextSat + k);
            int month = std::stoi(date.substr(4, 2));
            for (int v = 0; v < 3; ++v) {
                TkData tk;
                // Keyed as race 11 with the fourth value fixed at 2, at each of that month's three
                // venues.
                tk.key = RaceKeyData{date, kVenues[month - 1][v], (month - 1) % 5 + 1, 2, 11};
                tk.makeDate = sunday;
                tk.dataKubun = '1';
                Race probe;
                probe.key = tk.key;
                // Names the probe as race 11, so grades follow nameRace: Saturday's second and
                // third venues get 'E' and are skipped, leaving four races per weekend.
                nameRace(probe, 11, k == 1, v);
                if (probe.grade == 'E' || probe.grade == ' ') continue;
                tk.hondai = probe.hondai;
                tk.ryakusyo10 = probe.ryakusyo10;
                tk.ryakusyo6 = probe.ryakusyo6;
                tk.grade = probe.grade;
                tk.jokenYoungest = 999;
                // Nominations always list 2000 m on the turf course of the venue's hand, whatever
                // the day's race plan.
                tk.kyori = 2000;
                tk.trackCd = leftHanded(tk.key.baba) ? "11" : "17";
                // nominees: the better older horses
                std::vector<std::pair<double, int>> best;
                // Long mode takes crops aged 3 to 7 by birth year still before retirement, ranked
                // with the age bonus; short mode takes every horse of three or more by ability
                // alone.
                if (m_long) {
                    // horses in training: three or older and not retired
                    const int year = std::stoi(date.substr(0, 4));
                    const long long day = daysOf(date);
                    for (int by = year - 7; by <= year - 3; ++by) {
                        auto it = m_byBirthYear.find(by);
                        if (it == m_byBirthYear.end()) continue;
                        for (int h : it->second) {
                            const Horse& hr = m_w.horses[static_cast<std::size_t>(h)];
                            if (day <= hr.retireDay) best.push_back({-(hr.ability + ageAbility(hr, date)), h});
                        }
                    }
                } else {
                    for (std::size_t h = 0; h < m_w.horses.size(); ++h) {
                        if (ageOn(m_w.horses[h], date) >= 3)
                            best.push_back({-m_w.horses[h].ability, static_cast<int>(h)});
                    }
                }
                // Abilities are negated so an ascending sort puts the best first; equal values
                // fall back to horse index.
                std::sort(best.begin(), best.end());
                int nominees = m_rng.range(18, 28);
                // Each race reads its own slice of the ranking, offset 30 per venue and 90 for
                // Sunday: Saturday's first venue starts at rank 0, Sunday's venues at 90, 120 and
                // 150; a list ends early when the ranking runs out.
                for (int i = 0; i < nominees && i + v * 30 + k * 90 < static_cast<int>(best.size()); ++i) {
                    const Horse& h = m_w.horses[static_cast<std::size_t>(
                        best[static_cast<std::size_t>(i + v * 30 + k * 90)].second)];
                    TkEntry e;
                    e.no = i + 1;
                    e.ketto = h.ketto;
                    e.bamei = h.name;
                    e.sex = h.sex;
                    e.tozai = m_w.trainers[static_cast<std::size_t>(h.trainer)].tozai;
                    e.chokCode = m_w.trainers[static_cast<std::size_t>(h.trainer)].code;
                    e.chokRyaku = m_w.trainers[static_cast<std::size_t>(h.trainer)].ryaku;
                    // Nominated weight is 550 for sex code '2', otherwise 570.
                    e.futan = h.sex == '2' ? 550 : 570;
                    tk.entries.push_back(e);
                }
                m_w.nextWeekTk.push_back(tk);
            }
        }
    }

    // The one shared stream for every draw in the build.
    Rng m_rng;
    // Chosen once from the options and fixed; it switches people, horses, ages and jockey choice
    // between the two modes.
    const bool m_long;
    std::vector<int> m_activeJockeys;  // long history: the jockeys licensed on the day being made
    DemoWorld m_w;
    int m_thisYear = 0;
    // Week offset of each entry in m_w.days, same index: 0 for this weekend, negative for earlier
    // ones; it marks races of the current week.
    std::vector<int> m_dayWeek;
    // Horse indexes by birth year, filled once after horses are made.
    std::map<int, std::vector<int>> m_byBirthYear;
    // Horses already running on the day being made, cleared at the start of each day.
    std::set<int> m_busy;
    std::set<std::string> m_courseChanged;  // days that have their course change
};

}  // namespace

// A fresh Builder per call, so nothing carries over between worlds.
DemoWorld buildDemoWorld(const DemoOptions& options) { return Builder(options).build(); }

// Returns an empty string when the date is usable, otherwise a message saying why not.
std::string DemoDateProblem(const std::string& date) {
    if (date.size() != 8 || !parseDate(date)) return "the date " + date + " is not a date YYYYMMDD";
    // Once the date is eight digits, text comparison with the last supported date orders it like
    // the dates themselves.
    if (date > kLastDemoDate) {
        return "the date " + date + " is past the last date the program supports (" + kLastDemoDate + ")";
    }
    return {};
}

}  // namespace velbrook::demo
