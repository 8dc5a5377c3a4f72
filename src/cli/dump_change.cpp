/*
 * Prints the members of the change record kinds (WH, DM, WE, AV, JC, TC, CC) for the dump command,
 * with one dumper per kind code as changeDumpers lists them. Each dumper returns false on --time.
 * Otherwise it loads either the record Jv_Open takes or record N with --index, prints File and
 * Count, and adds the common header, the race key and its own members only when File is non-zero.
 * The members are given as tables of label and pointer to member, so the printed order is the
 * order of each table. WE loads in its own way so that its Label comes from an open of the whole
 * file.
 */
#include <initializer_list>
#include <utility>

#include "core/records/change_records.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

// A text getter with no argument; every member named in a Named table must have exactly this const
// signature.
template <class R>
using TextMember = std::string (R::*)() const;
// A getter that takes a 1-based entry index and returns that entry's text.
template <class R>
using EntryMember = std::string (R::*)(int) const;

template <class R>
struct Named {
    // The label written in front of the value.
    const char* name;
    TextMember<R> get;
};

template <class R>
struct NamedEntry {
    const char* name;
    EntryMember<R> get;
};

// The common header and race key every change record offers.
template <class R>
void putHeader(const R& r, DumpWriter& out) {
    putCommon(r, out);
    putRaceKey(r, out);
}

// Writes one line per member, in the order of the list, calling each getter on r.
template <class R>
void putMembers(const R& r, std::initializer_list<Named<R>> members, DumpWriter& out) {
    for (const auto& m : members) out.put(m.name, (r.*m.get)());
}

// Works member by member: every index of the first member, then every index of the next. With
// count 2 and the members Batai and Zogen, this writes Batai 1, Batai 2, Zogen 1, Zogen 2.
template <class R>
void putEntries(const R& r, int count, std::initializer_list<NamedEntry<R>> members, DumpWriter& out) {
    for (const auto& m : members)
        for (int i = 1; i <= count; ++i) out.put(m.name, i, (r.*m.get)(i));
}

// Takes the record as a JvRecord, so each R passed to load must convert to one.
void putState(const JvRecord& r, DumpWriter& out) { putFileCount(r, out); }

// Loads the record a plain Jv_Open takes, or record N with --index. Prints File and Count and
// returns whether a record was loaded (only then do the members follow).
template <class R>
bool load(R& r, const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.index) {
        r.loadIndex(file, *o.index);
    } else {
        r.Jv_Open(file);
    }
    putState(r, out);
    // A File of 0 means nothing was loaded, and the dumper then stops after File and Count.
    return r.File() != 0;
}

bool dumpWH(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    // Returns false for --time. Every other path returns true, even when no record was loaded.
    if (o.time) return false;
    vTkg r;
    // An empty or missing record still returns true, with only File and Count written.
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putEntries<vTkg>(r, vTkg::kEntries, {{"Batai", &vTkg::Batai}, {"Zogen", &vTkg::Zogen}}, out);
    return true;
}

bool dumpDM(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vDmt r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putEntries<vDmt>(r, vDmt::kEntries,
                     {{"DataMiningTime", &vDmt::DataMiningTime},
                      {"DataMiningGosaP", &vDmt::DataMiningGosaP},
                      {"DataMiningGosaM", &vDmt::DataMiningGosaM}},
                     out);
    // Time_Ninki runs between the two passes, so the time and error lists are read before it and
    // DataMiningRank after it. o.tosu is passed through as given.
    r.Time_Ninki(o.tosu);
    putEntries<vDmt>(r, vDmt::kEntries, {{"DataMiningRank", &vDmt::DataMiningRank}}, out);
    return true;
}

bool dumpWE(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vTenko r;
    // Label always comes from the whole file, as Jv_Open builds it.
    r.Jv_Open(file);
    // With --index the file is opened a second time, now through the loop reader, and record N is
    // read. If that read fails, File 0 is printed with the Count from the first open, and no
    // members follow.
    if (o.index && r.File() != 0) {
        r.Jv_Open_Loop(file);
        bool loaded = r.Jv_Read(*o.index);
        r.Jv_Close();
        if (!loaded) {
            out.putInt("File", 0);
            out.putInt("Count", r.Count());
            return true;
        }
    }
    // Reached without an index, when the first open found nothing, or after a successful indexed
    // read.
    putState(r, out);
    if (r.File() == 0) return true;
    putHeader(r, out);
    putMembers<vTenko>(r,
                       {{"HappyoTime", &vTenko::HappyoTime},
                        {"KEY", &vTenko::KEY},
                        {"Henko", &vTenko::Henko},
                        {"Tenko", &vTenko::Tenko},
                        {"Siba", &vTenko::Siba},
                        {"Dirt", &vTenko::Dirt},
                        {"TenkoBefore", &vTenko::TenkoBefore},
                        {"SibaBefore", &vTenko::SibaBefore},
                        {"DirtBefore", &vTenko::DirtBefore}},
                       out);
    out.put("Label", r.Label());
    return true;
}

bool dumpAV(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vIjo r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putMembers<vIjo>(r,
                     {{"HappyoTime", &vIjo::HappyoTime},
                      {"KEY", &vIjo::KEY},
                      {"UmaNo", &vIjo::UmaNo},
                      {"Bamei", &vIjo::Bamei},
                      {"Ijyo", &vIjo::Ijyo},
                      {"IjyoRyaku", &vIjo::IjyoRyaku}},
                     out);
    return true;
}

bool dumpJC(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vJokey r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putMembers<vJokey>(r,
                       {{"HappyoTime", &vJokey::HappyoTime},
                        {"KEY", &vJokey::KEY},
                        {"Bamei", &vJokey::Bamei},
                        {"Futan", &vJokey::Futan},
                        {"FutanBefore", &vJokey::FutanBefore},
                        {"KisiCode", &vJokey::KisiCode},
                        {"Kisi", &vJokey::Kisi},
                        {"KisiBefore", &vJokey::KisiBefore},
                        {"Minarai", &vJokey::Minarai},
                        {"MinaraiBefore", &vJokey::MinaraiBefore}},
                       out);
    return true;
}

bool dumpTC(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vHasso r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putMembers<vHasso>(r,
                       {{"HappyoTime", &vHasso::HappyoTime},
                        {"KEY", &vHasso::KEY},
                        {"HassoTime", &vHasso::HassoTime},
                        {"HassoTimeBefore", &vHasso::HassoTimeBefore}},
                       out);
    return true;
}

bool dumpCC(const std::string& file, const DumpOptions& o, DumpWriter& out) {
    if (o.time) return false;
    vTrack r;
    if (!load(r, file, o, out)) return true;
    putHeader(r, out);
    putMembers<vTrack>(r,
                       {{"HappyoTime", &vTrack::HappyoTime},
                        {"KEY", &vTrack::KEY},
                        {"Kyori", &vTrack::Kyori},
                        {"KyoriBefore", &vTrack::KyoriBefore},
                        {"Track", &vTrack::Track},
                        {"TrackRyaku", &vTrack::TrackRyaku},
                        {"TrackRyakuBefore", &vTrack::TrackRyakuBefore},
                        {"Jiyu", &vTrack::Jiyu}},
                       out);
    return true;
}

}  // namespace

// The table that pairs each kind code with its dumper for these seven change kinds.
std::vector<KindDumper> changeDumpers() {
    return {{"WH", dumpWH}, {"DM", dumpDM}, {"WE", dumpWE}, {"AV", dumpAV},
            {"JC", dumpJC}, {"TC", dumpTC}, {"CC", dumpCC}};
}

}  // namespace velbrook::cli
