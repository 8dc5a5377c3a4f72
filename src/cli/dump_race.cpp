/*
 * Prints the members of the race-card kinds RA, SE and HR for the dump command. Each dumper
 * returns false on --time. Otherwise it loads record N with --index or else the last record, then
 * writes File and Count, the common members and the race key, followed by its own members. No File
 * check is made here, so the members are printed whether or not a record was loaded. HR builds its
 * member names from the base name of each bet type.
 */
#include "core/grid/color.h"
#include "core/records/jv_den.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_sei.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

// Loads the record the dump shows: record N with --index, else the last one.
template <typename Reader>
void load(Reader& r, const std::string& file, const DumpOptions& o) {
    // Without an index the last record is taken, not the first.
    if (o.index) {
        r.loadIndex(file, *o.index);
    } else {
        r.loadLast(file);
    }
}

// Shared by all three kinds: File and Count come first, then the common members and the race key.
void putHeader(const RaceRecord& r, DumpWriter& w) {
    putFileCount(r, w);
    putCommon(r, w);
    putRaceKey(r, w);
}

// The race options only choose the record; a snapshot time means nothing here.
bool applies(const DumpOptions& o) { return !o.time; }

bool dumpRA(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (!applies(o)) return false;
    JvDen d;
    load(d, file, o);
    putHeader(d, w);
    w.put("Hondai", d.Hondai());
    w.put("Ryakusyo10", d.Ryakusyo10());
    w.put("Ryakusyo6", d.Ryakusyo6());
    w.put("Ryakusyo3", d.Ryakusyo3());
    w.put("Kai", d.Kai());
    w.put("Grade", d.Grade());
    w.put("Sara", d.Sara());
    w.put("Kigo", d.Kigo());
    // The Joken members are numbered 1 to kJokenCount.
    for (int i = 1; i <= JvDen::kJokenCount; ++i) w.put("Joken", i, d.Joken(i));
    w.put("Class", d.Class());
    w.put("JokenRyaku", d.JokenRyaku());
    w.put("Kyori", d.Kyori());
    w.put("TrackCD", d.TrackCD());
    w.put("Track", d.Track());
    w.put("TrackRyaku", d.TrackRyaku());
    w.put("TrackRL", d.TrackRL());
    w.put("TrackUchiSoto", d.TrackUchiSoto());
    for (int i = 1; i <= JvDen::kHonsyokinCount; ++i) w.put("Honsyokin", i, d.Honsyokin(i));
    w.put("HassoTime", d.HassoTime());
    w.put("StartTime", d.StartTime());
    w.put("Tosu", d.Tosu());
    w.put("Tenki", d.Tenki());
    w.put("JotaiSiba", d.JotaiSiba());
    w.put("JotaiDirt", d.JotaiDirt());
    w.put("LuckeyNumber", d.LuckeyNumber());
    // Eighteen horse numbers, with each bracket written as decimal text.
    for (int no = 1; no <= 18; ++no) w.put("Wakjun", no, std::to_string(d.Wakjun(no)));
    w.putFlag("DataKubunSei", d.DataKubunSei());
    w.putFlag("DataKubunFlag", d.DataKubunFlag());
    return true;
}

bool dumpSE(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (!applies(o)) return false;
    JvSei s;
    load(s, file, o);
    putHeader(s, w);
    w.put("Wak", s.Wak());
    w.put("UmaNo", s.UmaNo());
    w.put("Uma", s.Uma());
    w.put("KettoNo", s.KettoNo());
    w.put("Bamei", s.Bamei());
    w.put("Sex", s.Sex());
    w.put("Keiro", s.Keiro());
    w.put("Age", s.Age());
    w.put("Tozai", s.Tozai());
    w.put("Syozoku", s.Syozoku());
    w.put("ChokCode", s.ChokCode());
    w.put("Chok", s.Chok());
    w.put("BanusiCode", s.BanusiCode());
    w.put("Banusi", s.Banusi());
    w.put("Fukusyoku", s.Fukusyoku());
    w.put("Futan", s.Futan());
    w.put("Blinker", s.Blinker());
    w.put("KisiCode", s.KisiCode());
    w.put("Kisi", s.Kisi());
    w.put("KisiBefore", s.KisiBefore());
    w.put("Minarai", s.Minarai());
    w.put("Batai", s.Batai());
    w.put("Zogen", s.Zogen());
    w.put("Ijo", s.Ijo());
    w.put("IjoRyaku", s.IjoRyaku());
    w.put("Ijo4", s.Ijo4());
    w.put("ChakuNyusen", s.ChakuNyusen());
    w.put("ChakuKakutei", s.ChakuKakutei());
    w.put("ChakuKakuteiRyaku", s.ChakuKakuteiRyaku());
    w.put("Time", s.Time());
    w.put("Chakusa", s.Chakusa());
    // One Corner line per corner, from 1 to kCornerCount.
    for (int i = 1; i <= JvSei::kCornerCount; ++i) w.put("Corner", i, s.Corner(i));
    w.put("Odds", s.Odds());
    w.put("Ninki", s.Ninki());
    w.put("Honsyokin", s.Honsyokin());
    w.put("Fukasyokin", s.Fukasyokin());
    w.put("HaronTimeL3", s.HaronTimeL3());
    for (int i = 1; i <= JvSei::kChakuWinCount; ++i) w.put("ChakuWinName", i, s.ChakuWinName(i));
    w.put("TimeDiff", s.TimeDiff());
    w.put("DataMiningTime", s.DataMiningTime());
    w.put("DataMiningGosaP", s.DataMiningGosaP());
    w.put("DataMiningGosaM", s.DataMiningGosaM());
    w.put("DataMiningRank", s.DataMiningRank());
    w.put("Kyakusitu", s.Kyakusitu());
    // The bracket colours come from JvSei's static functions rather than from the loaded record,
    // and run over brackets 0 to 8, nine values per member.
    for (int b = 0; b <= 8; ++b) w.put("WakColor", b, rgbHex(JvSei::WakColor(b)));
    for (int b = 0; b <= 8; ++b) w.put("Wkcfont", b, rgbHex(JvSei::Wkcfont(b)));
    w.putFlag("DataFile", s.DataFile());
    w.putFlag("DataKubunKakutei", s.DataKubunKakutei());
    return true;
}

bool dumpHR(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (!applies(o)) return false;
    JvPay h;
    load(h, file, o);
    putHeader(h, w);
    w.put("Tosu", h.Tosu());
    // Henkan and HenkanUma each have their own count.
    for (int i = 1; i <= JvPay::kHenkanCount; ++i) w.put("Henkan", i, h.Henkan(i));
    for (int i = 1; i <= JvPay::kHenkanUmaCount; ++i) w.put("HenkanUma", i, h.HenkanUma(i));
    using M = std::string (JvPay::*)(int) const;
    // One bet type: its combinations, payouts and popularities over every entry.
    auto entries = [&](int count, const char* name, M c, M p, M n) {
        // The names derive from the base: "Tan" gives Tan, TanPay and TanNinki. Each list is
        // written in full before the next one starts.
        const std::string base = name;
        const std::string pay = base + "Pay";
        const std::string ninki = base + "Ninki";
        for (int i = 1; i <= count; ++i) w.put(base, i, (h.*c)(i));
        for (int i = 1; i <= count; ++i) w.put(pay, i, (h.*p)(i));
        for (int i = 1; i <= count; ++i) w.put(ninki, i, (h.*n)(i));
    };
    // Eight bet types in a fixed order, each with its own count constant.
    entries(JvPay::kTanCount, "Tan", &JvPay::Tan, &JvPay::TanPay, &JvPay::TanNinki);
    entries(JvPay::kFukCount, "Fuk", &JvPay::Fuk, &JvPay::FukPay, &JvPay::FukNinki);
    entries(JvPay::kWakCount, "Wak", &JvPay::Wak, &JvPay::WakPay, &JvPay::WakNinki);
    entries(JvPay::kUmaCount, "Uma", &JvPay::Uma, &JvPay::UmaPay, &JvPay::UmaNinki);
    entries(JvPay::kWideCount, "Wide", &JvPay::Wide, &JvPay::WidePay, &JvPay::WideNinki);
    entries(JvPay::kTan2Count, "Tan2", &JvPay::Tan2, &JvPay::Tan2Pay, &JvPay::Tan2Ninki);
    entries(JvPay::kFuk3Count, "Fuk3", &JvPay::Fuk3, &JvPay::Fuk3Pay, &JvPay::Fuk3Ninki);
    entries(JvPay::kTan3Count, "Tan3", &JvPay::Tan3, &JvPay::Tan3Pay, &JvPay::Tan3Ninki);
    return true;
}

}  // namespace

// The table that pairs each race-card kind code with its dumper.
std::vector<KindDumper> raceDumpers() { return {{"RA", dumpRA}, {"SE", dumpSE}, {"HR", dumpHR}}; }

}  // namespace velbrook::cli
