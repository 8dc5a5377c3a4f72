/*
 * Turns a generated demo world into a run of feed files: past weekends' results, this week's
 * entries, cards, special registrations and results, Thursday's master records, and each race
 * day's live odds, provisional results and announcements. Publisher holds the world, the writer
 * and the summary by reference and works through four phases in a fixed order, building records
 * with the build* functions and handing each batch to the FeedWriter. The first write that fails,
 * or a stop from the progress callback, ends the run and returns false. Every timestamp is derived
 * from the world's Saturday and Sunday and from each race's post time.
 */
#include "demo/demo_feed.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "core/text/dates.h"
#include "feed/feed_format.h"
#include "feed/feed_writer.h"

namespace velbrook::demo {
namespace {

// The error of a feed whose writing the progress callback stopped.
constexpr const char* kFeedStopped = "stopped";

// Parses a YYYYMMDD string and moves it by a signed number of days through day numbers, so month
// and year ends roll over; an unparsable date comes back unchanged.
std::string shiftDate(const std::string& yyyymmdd8, int days) {
    auto d = parseDate(yyyymmdd8);
    return d ? yyyymmdd(civilFromDays(daysFromCivil(*d) + days)) : yyyymmdd8;
}

// Builds a YYYYMMDDhhmmss stamp from a date and a minute of the day, with seconds always 00; for
// example minute 721 on 20240106 gives 20240106120100. Hours wrap at 24.
std::string stamp(const std::string& date, int minute) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d%02d00", date.c_str(), minute / 60 % 24, minute % 60);
    return buf;
}

// Converts an HHMM string to minutes since midnight, so "1530" gives 930; std::stoi throws on a
// non-numeric string.
int minutesOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2)); }

// Drives one publication of a world; it holds only references, so it must not outlive the objects
// passed to it.
class Publisher {
  public:
    Publisher(const DemoWorld& w, const FeedWriter& writer, DemoFeedSummary& summary, std::string* error,
              const DemoFeedProgress& progress)
        : m_w(w), m_writer(writer), m_summary(summary), m_error(error), m_progress(progress) {}

    // Resets the summary before filling it, then runs the phases with && so a later phase never
    // starts after a failure.
    bool run() {
        m_summary = DemoFeedSummary{};
        m_summary.horses = static_cast<int>(m_w.horses.size());
        m_summary.races = static_cast<int>(m_w.races.size());
        return history() && thisWeekStored() && masters() && realtime();
    }

  private:
    // Writes one stored file. An empty batch counts as success and writes nothing. Records and
    // bytes are counted before the write, so a failed write still adds to those totals, but not to
    // storedFiles.
    bool stored(const std::string& dataSpec, const std::string& timestamp, std::vector<std::string> records,
                const std::string& tag) {
        if (records.empty()) return true;
        count(records);
        StoredFeedFile f{dataSpec, timestamp, raceWeekOf(timestamp), std::move(records), tag};
        // The writer's result is treated as a failure only when it is empty; the writer reports
        // the cause through m_error.
        if (m_writer.writeStored(f, m_error).empty()) return false;
        ++m_summary.storedFiles;
        return true;
    }

    // Same contract as stored, but for realtime files, which carry a key and an announcement stamp
    // instead of a race week.
    bool realtimeFile(const std::string& dataSpec, const std::string& key, const std::string& announced,
                      std::vector<std::string> records, const std::string& tag = "") {
        if (records.empty()) return true;
        count(records);
        RealtimeFeedFile f{dataSpec, key, announced, std::move(records), tag};
        if (m_writer.writeRealtime(f, m_error).empty()) return false;
        ++m_summary.realtimeFiles;
        return true;
    }

    // Adds the batch's record count and the summed length of its records to the summary.
    void count(const std::vector<std::string>& records) {
        m_summary.records += static_cast<long long>(records.size());
        for (const auto& r : records) m_summary.bytes += static_cast<long long>(r.size());
    }

    // Races with week 0 belong to the week being published; all other weeks are history.
    bool thisWeek(const Race& r) const { return r.week == 0; }

    // Emits a race record, then one runner record per runner in the race's runner order, then a
    // payout record unless hrStage is a space.
    void appendRace(std::vector<std::string>& out, const Race& r, char raStage, char seStage, char hrStage,
                    const std::string& makeDate) {
        out.push_back(buildRA(raceData(m_w, r, raStage, makeDate)));
        for (int idx : r.runners)
            out.push_back(buildSE(runnerData(m_w, m_w.runs[static_cast<std::size_t>(idx)], seStage, makeDate)));
        if (hrStage != ' ') out.push_back(buildHR(payoutData(m_w, r, hrStage, makeDate)));
    }

    // Earlier weeks: final results, published on the Monday after each weekend.
    bool history() {
        // long history: each Sunday's registrations for the weekend after, in that Sunday's file
        std::map<std::string, std::vector<std::string>> tkBySunday;
        // Groups historical special registrations by the date they were issued, so each can be
        // attached to the race day with that same date.
        for (const auto& [sunday, tk] : m_w.historyTk) tkBySunday[sunday].push_back(buildTK(tk));
        const int total = static_cast<int>(m_w.days.size());
        int done = 0;
        for (const RaceDay& day : m_w.days) {
            // The callback is asked once per day, empty days included, so done always reaches
            // total on a full run; returning false stops with kFeedStopped.
            if (m_progress && !m_progress(++done, total)) {
                if (m_error) *m_error = kFeedStopped;
                return false;
            }
            if (day.races.empty()) continue;
            const Race& first = m_w.races[static_cast<std::size_t>(day.races.front())];
            // A day is judged by its first race, so a day whose races are this week's is left to
            // thisWeekStored.
            if (thisWeek(first)) continue;
            auto d = parseDate(day.date);
            // A day whose weekdayOf is 6 moves two days ahead and any other day one, so both days
            // of a weekend publish on the same date; *d assumes the day's date parses.
            std::string monday = shiftDate(day.date, weekdayOf(*d) == 6 ? 2 : 1);
            std::vector<std::string> recs;
            for (int ri : day.races) appendRace(recs, m_w.races[static_cast<std::size_t>(ri)], '7', '7', '2', monday);
            if (auto tk = tkBySunday.find(day.date); tk != tkBySunday.end()) {
                recs.insert(recs.end(), tk->second.begin(), tk->second.end());
            }
            // The weekday-6 day's file is stamped 12:00 and the other 12:01 on the same date, so
            // the two files get distinct, ordered stamps.
            if (!stored("RACE", stamp(monday, 12 * 60 + (weekdayOf(*d) == 6 ? 0 : 1)), std::move(recs), "R" + day.date))
                return false;
        }
        return true;
    }

    // Publishes this week's race files in calendar order: Thursday entries, one card per race day,
    // Sunday's registrations for next week, and Monday's finals.
    bool thisWeekStored() {
        const std::string thursday = shiftDate(m_w.saturday, -2);
        const std::string friday = shiftDate(m_w.saturday, -1);
        const std::string monday = shiftDate(m_w.sunday, 1);
        std::vector<std::string> entries, satCard, sunCard, finals;
        for (const Race& r : m_w.races) {
            if (!thisWeek(r)) continue;
            appendRace(entries, r, '1', '1', ' ', thursday);
            const bool sat = r.key.date == m_w.saturday;
            // Saturday's card is made on Friday; any other day's card is made on Saturday.
            appendRace(sat ? satCard : sunCard, r, '2', '2', ' ', sat ? friday : m_w.saturday);
            appendRace(finals, r, '7', '7', '2', monday);
            int post = minutesOf(r.post);
            // The finals carry all six odds kinds taken at each race's post time with division
            // '5', after that race's result records.
            for (auto build : {buildO1, buildO2, buildO3, buildO4, buildO5, buildO6}) {
                finals.push_back(build(oddsData(m_w, r, post, '5', monday)));
            }
        }
        std::vector<std::string> tk;
        for (const TkData& t : m_w.nextWeekTk) tk.push_back(buildTK(t));
        return stored("RACE", stamp(thursday, 17 * 60), std::move(entries), "ENTRY") &&
               stored("RACE", stamp(friday, 11 * 60), std::move(satCard), "CARD") &&
               stored("RACE", stamp(m_w.saturday, 11 * 60), std::move(sunCard), "CARD") &&
               stored("RACE", stamp(m_w.sunday, 18 * 60), std::move(tk), "TOKU") &&
               stored("RACE", stamp(monday, 12 * 60), std::move(finals), "RESULT");
    }

    // Masters and past runs of this week's runners, published on Thursday evening.
    bool masters() {
        // Gathers this week's horses, jockeys, trainers and owners into sets, so each gets one
        // master record and the records come out in ascending index order.
        const std::string thursday = shiftDate(m_w.saturday, -2);
        std::set<int> horses, jockeys, trainers, owners;
        std::set<std::string> courses;
        std::vector<std::string> rc;
        for (const Race& r : m_w.races) {
            if (!thisWeek(r)) continue;
            for (int idx : r.runners) {
                const Runner& run = m_w.runs[static_cast<std::size_t>(idx)];
                horses.insert(run.horse);
                jockeys.insert(run.jockey);
                // A jockey replaced on the day also gets a master record, since the change
                // announcement names both riders.
                if (run.jockeyBefore >= 0) jockeys.insert(run.jockeyBefore);
                trainers.insert(m_w.horses[static_cast<std::size_t>(run.horse)].trainer);
                owners.insert(m_w.horses[static_cast<std::size_t>(run.horse)].owner);
            }
            std::string course = r.key.baba + std::to_string(r.kyori) + r.trackCd;
            // Courses are deduplicated by venue, distance and track code, so a course raced
            // several times this week yields one record.
            if (courses.insert(course).second) rc.push_back(buildRC(courseRecord(r, thursday)));
        }
        // Next week's nominees too, so the special registrations show their records and runs.
        std::set<std::string> nominees;
        for (const TkData& t : m_w.nextWeekTk) {
            for (const TkEntry& e : t.entries) nominees.insert(e.ketto);
        }
        for (std::size_t h = 0; h < m_w.horses.size(); ++h) {
            if (nominees.count(m_w.horses[h].ketto)) horses.insert(static_cast<int>(h));
        }
        // One file per kind of person, as the service delivers them: the owners' download skips
        // a file at its first record that is not an owner.
        std::vector<std::string> um, se, hc, ks, ch, bn;
        for (int h : horses) {
            um.push_back(buildUM(horseData(m_w, h, thursday)));
            // Past runs skip this week's races and are stamped as made two days after their race
            // date.
            for (int idx : m_w.horses[static_cast<std::size_t>(h)].runs) {
                const Runner& run = m_w.runs[static_cast<std::size_t>(idx)];
                const Race& r = m_w.races[static_cast<std::size_t>(run.race)];
                if (thisWeek(r)) continue;
                se.push_back(buildSE(runnerData(m_w, run, '7', shiftDate(r.key.date, 2))));
            }
            for (const HcData& t : hillWork(h, thursday)) hc.push_back(buildHC(t));
        }
        for (int j : jockeys) ks.push_back(buildKS(jockeyData(m_w, j, thursday)));
        for (int t : trainers) ch.push_back(buildCH(trainerData(m_w, t, thursday)));
        for (int o : owners) bn.push_back(buildBN(ownerData(m_w, o, thursday)));
        // Master files are stamped a minute apart from 18:00 Thursday; the three person files
        // share 18:02 and differ only by tag.
        return stored("RCVN", stamp(thursday, 18 * 60), std::move(um), "UM") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 1), std::move(se), "PAST") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 2), std::move(ks), "KS") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 2), std::move(ch), "CH") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 2), std::move(bn), "BN") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 3), std::move(rc), "RC") &&
               stored("RCVN", stamp(thursday, 18 * 60 + 4), std::move(hc), "HC");
    }

    // Builds a course record dated three years before the race, with a time derived from distance
    // and surface. For example 2000 m on turf gives 0.058*2000+2.0 = 118 s, 1180-25 = 1155 tenths,
    // stored as 1*1000+555 = 1555, minutes then seconds and tenths.
    RcData courseRecord(const Race& r, const std::string& makeDate) const {
        RcData d;
        d.makeDate = makeDate;
        d.key = r.key;
        d.key.date = std::to_string(std::stoi(r.key.date.substr(0, 4)) - 3) + r.key.date.substr(4, 4);
        d.kyori = r.kyori;
        d.trackCd = r.trackCd;
        const bool dirt = r.isDirt();
        double base = dirt ? 0.0615 * r.kyori + 1.5 : 0.058 * r.kyori + 2.0;
        int tenths = static_cast<int>(base * 10) - 25;
        d.recTime = (tenths / 600) * 1000 + tenths % 600;
        // The holder is chosen from the distance plus the race number, modulo the horse count, and
        // the jockey with the same index modulo the jockey count.
        std::size_t pick =
            (static_cast<std::size_t>(r.kyori) + static_cast<std::size_t>(r.key.race)) % m_w.horses.size();
        const Horse& h = m_w.horses[pick];
        d.holders.push_back({h.ketto, h.name, m_w.jockeys[pick % m_w.jockeys.size()].name, 570});
        return d;
    }

    // Produces two hill workouts per horse, dated the day before Thursday and the week before
    // that, with the training centre taken from the trainer's tozai code.
    std::vector<HcData> hillWork(int horse, const std::string& thursday) const {
        std::vector<HcData> out;
        const Horse& h = m_w.horses[static_cast<std::size_t>(horse)];
        char centre = m_w.trainers[static_cast<std::size_t>(h.trainer)].tozai == '1' ? '0' : '1';
        for (int k = 0; k < 2; ++k) {
            HcData d;
            d.makeDate = thursday;
            d.tresen = centre;
            d.date = shiftDate(thursday, -1 - 7 * k);
            // Workouts start between 06:00 and 08:59; for example horse 30 with k 0 gives
            // 360+210%180 = 390, printed as 0630.
            int minute = 6 * 60 + (horse * 7 + k * 13) % 180;
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d%02d", minute / 60, minute % 60);
            d.time = buf;
            d.ketto = h.ketto;
            // Higher ability lowers every lap by the same amount, and each lap gets a small offset
            // that depends on the horse and the workout.
            int quick = static_cast<int>(h.ability * 5);
            d.lap1 = 122 - quick / 2 + (horse + k) % 6;
            d.lap2 = 125 - quick / 2 + (horse * 3 + k) % 5;
            d.lap3 = 130 - quick / 2 + (horse * 5 + k) % 7;
            d.lap4 = 138 - quick / 2 + (horse * 11 + k) % 9;
            // The haron values are running totals, so haron4 is the sum of all four laps.
            d.haron2 = d.lap2 + d.lap1;
            d.haron3 = d.haron2 + d.lap3;
            d.haron4 = d.haron3 + d.lap4;
            out.push_back(d);
        }
        return out;
    }

    // The std::map runs race days in ascending date order; within a day races keep the world's
    // order. The pointers refer into m_w.races.
    bool realtime() {
        std::map<std::string, std::vector<const Race*>> byDate;
        for (const Race& r : m_w.races) {
            if (thisWeek(r)) byDate[r.key.date].push_back(&r);
        }
        for (const auto& [date, races] : byDate) {
            if (!dayRealtime(date, races)) return false;
        }
        return true;
    }

    // For each race writes its odds snapshots and provisional result, then the day's data-mining
    // file, then the day's change announcements.
    bool dayRealtime(const std::string& date, const std::vector<const Race*>& races) {
        std::vector<std::string> dm;
        std::set<std::string> venues;
        for (const Race* r : races) {
            venues.insert(r->key.baba);
            const std::string key = r->key.key();
            const int post = minutesOf(r->post);
            // odds: snapshots every 10 to 30 minutes through the morning, the final one at the off
            Rng rng(static_cast<std::uint64_t>(std::stoll(key.substr(4))));
            // Snapshots start at 09:00 or 150 minutes before post, whichever is later, plus
            // jitter; a race posting at 15:25 starts at 12:55 plus jitter. A race posting before
            // that start gets only the final snapshot.
            int minute = std::max(9 * 60, post - 150) + rng.range(0, 9);
            while (minute < post) {
                if (!snapshot(*r, key, minute, '1')) return false;
                minute += rng.range(10, 30);
            }
            if (!snapshot(*r, key, post, '3')) return false;
            // results: the provisional result once the race is run
            std::vector<std::string> res;
            // The provisional result uses stage '6' with a payout record, made on the race day and
            // announced twelve minutes after post.
            appendRace(res, *r, '6', '6', '1', date);
            if (!realtimeFile("0B12", date, stamp(date, post + 12), std::move(res), "R" + key.substr(8))) return false;
            dm.push_back(buildDM(dataMining(*r, date)));
        }
        // The data-mining file is announced at 08:30 but written after all of the day's results,
        // once every race has added its record.
        if (!realtimeFile("0B13", date, stamp(date, 8 * 60 + 30), std::move(dm))) return false;
        return changes(date, races, venues);
    }

    // Writes one realtime file holding all six odds kinds at the given minute, keyed by the race
    // rather than the day.
    bool snapshot(const Race& r, const std::string& key, int minute, char kubun) {
        std::vector<std::string> recs;
        for (auto build : {buildO1, buildO2, buildO3, buildO4, buildO5, buildO6}) {
            recs.push_back(build(oddsData(m_w, r, minute, kubun, r.key.date)));
        }
        return realtimeFile("0B30", key, stamp(r.key.date, minute), std::move(recs));
    }

    // Scratched runners get a data-mining time of 0; the two error margins vary with the horse
    // number, within 35 to 74 and 30 to 69.
    DmData dataMining(const Race& r, const std::string& date) const {
        DmData d;
        d.key = r.key;
        d.makeDate = date;
        d.makeTime = "0830";
        for (int idx : r.runners) {
            const Runner& run = m_w.runs[static_cast<std::size_t>(idx)];
            DmEntry e;
            e.umaban = run.umaban;
            e.time = run.ijo == '1' ? 0 : run.dmTime;
            e.gosaP = 35 + (run.umaban * 7) % 40;
            e.gosaM = 30 + (run.umaban * 11) % 40;
            d.entries.push_back(e);
        }
        return d;
    }

    bool changes(const std::string& date, const std::vector<const Race*>& races, const std::set<std::string>& venues) {
        // Formats an announcement time as MMDDhhmm from the day's date.
        auto happyo = [&](int minute) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%s%02d%02d", date.substr(4, 4).c_str(), minute / 60, minute % 60);
            return std::string(buf);
        };
        int n = 0;
        // Tags run C1, C2 and so on in the order files are written, across every announcement of
        // the day.
        auto tag = [&n]() { return "C" + std::to_string(++n); };
        // weather and going: announced in the morning, and once more where the rain came
        for (const std::string& v : venues) {
            const Race* first = nullptr;
            for (const Race* r : races) {
                // Weather and going are reported against each venue's lowest-numbered race.
                if (r->key.baba == v && (!first || r->key.race < first->key.race)) first = r;
            }
            if (!first) continue;
            WeData we;
            we.key = first->key;
            we.makeDate = date;
            we.happyo = happyo(8 * 60);
            we.henko = '1';
            we.tenko = first->tenko;
            we.siba = first->siba;
            we.dirt = first->dirt;
            if (!realtimeFile("0B14", date, stamp(date, 8 * 60), {buildWE(we)}, tag())) return false;
            // A venue whose first race has tenko '3' gets a second report at 12:30 that keeps the
            // morning values as the before fields and raises each going code by one, capped at
            // '4'.
            if (first->tenko == '3') {
                WeData later = we;
                later.happyo = happyo(12 * 60 + 30);
                later.henko = '3';
                later.tenkoBefore = we.tenko;
                later.sibaBefore = we.siba;
                later.dirtBefore = we.dirt;
                later.tenko = '0';
                later.siba = we.siba < '4' ? static_cast<char>(we.siba + 1) : we.siba;
                later.dirt = we.dirt < '4' ? static_cast<char>(we.dirt + 1) : we.dirt;
                if (!realtimeFile("0B14", date, stamp(date, 12 * 60 + 30), {buildWE(later)}, tag())) return false;
            }
        }
        for (const Race* r : races) {
            const int post = minutesOf(r->post);
            WhData wh;
            wh.key = r->key;
            wh.makeDate = date;
            // The weight report is announced 70 minutes before each race's post.
            wh.happyo = happyo(post - 70);
            for (int idx : r->runners) {
                const Runner& run = m_w.runs[static_cast<std::size_t>(idx)];
                WhEntry e;
                e.umaban = run.umaban;
                e.bamei = m_w.horses[static_cast<std::size_t>(run.horse)].name;
                e.batai = run.ijo == '1' ? 0 : run.batai;
                // A first run or an unchanged weight gets a blank sign, and the difference is
                // always written unsigned.
                e.fugo = run.firstRun ? ' ' : (run.zogen > 0 ? '+' : (run.zogen < 0 ? '-' : ' '));
                e.sa = std::abs(run.zogen);
                wh.entries.push_back(e);
            }
            if (!realtimeFile("0B14", date, stamp(date, post - 70), {buildWH(wh)}, tag())) return false;
            for (int idx : r->runners) {
                const Runner& run = m_w.runs[static_cast<std::size_t>(idx)];
                const std::string& bamei = m_w.horses[static_cast<std::size_t>(run.horse)].name;
                // A scratched runner gets an announcement at 08:15, written with its race's files
                // rather than in time order.
                if (run.ijo == '1') {
                    AvData av{r->key, '1', date, happyo(8 * 60 + 15), bamei, run.umaban};
                    if (!realtimeFile("0B14", date, stamp(date, 8 * 60 + 15), {buildAV(av)}, tag())) return false;
                }
                if (run.jockeyBefore >= 0) {
                    const Person& now = m_w.jockeys[static_cast<std::size_t>(run.jockey)];
                    const Person& before = m_w.jockeys[static_cast<std::size_t>(run.jockeyBefore)];
                    // The weight carried is passed for both the new and the previous rider.
                    JcData jc{r->key,   date,     happyo(9 * 60), bamei,       run.umaban,  run.futan,     run.futan,
                              now.code, now.name, before.code,    before.name, now.minarai, before.minarai};
                    if (!realtimeFile("0B14", date, stamp(date, 9 * 60), {buildJC(jc)}, tag())) return false;
                }
            }
            // A post-time change is announced at 10:00 only when the race has a previous post
            // time.
            if (!r->postBefore.empty()) {
                TcData tc{r->key, date, happyo(10 * 60), r->post, r->postBefore};
                if (!realtimeFile("0B14", date, stamp(date, 10 * 60), {buildTC(tc)}, tag())) return false;
            }
            // A course change is announced at 08:45 only when the race has a previous track code.
            if (!r->trackCdBefore.empty()) {
                CcData cc{r->key,         date,       happyo(8 * 60 + 45), r->kyori,
                          r->kyoriBefore, r->trackCd, r->trackCdBefore,    '4'};
                if (!realtimeFile("0B14", date, stamp(date, 8 * 60 + 45), {buildCC(cc)}, tag())) return false;
            }
        }
        return true;
    }

    const DemoWorld& m_w;
    const FeedWriter& m_writer;
    DemoFeedSummary& m_summary;
    // May be null; every assignment to it here checks first.
    std::string* m_error;
    // May be empty; history only calls it when it is set.
    const DemoFeedProgress& m_progress;
};

}  // namespace

bool writeDemoFeed(const DemoWorld& world, const FeedWriter& writer, DemoFeedSummary& summary, std::string* error,
                   const DemoFeedProgress& progress) {
    // Runs one temporary Publisher over the given world and writer.
    return Publisher(world, writer, summary, error, progress).run();
}

bool generateDemoFeed(const DemoOptions& options, const std::string& feedFolder, DemoFeedSummary& summary,
                      std::string* error, const DemoFeedProgress& progress) {
    // A rejected date fails before any world is built or any file written, with the problem text
    // copied into error when one is given.
    if (std::string problem = DemoDateProblem(options.date); !problem.empty()) {
        if (error) *error = std::move(problem);
        return false;
    }
    DemoWorld world = buildDemoWorld(options);
    // The writer is created on the target folder and then used for every file of the run.
    FeedWriter writer(feedFolder);
    return writeDemoFeed(world, writer, summary, error, progress);
}

}  // namespace velbrook::demo
