/*
 * Prints the members of the UM, KS, CH, BN, RC, HC and TK kinds for the dump command. Each dumper
 * returns false on --time. Otherwise load opens the file with the kind's own open functor, or
 * takes record N with --index, and prints File and Count; the members follow only when File is
 * non-zero. Indexed members go through list and grid, which number entries from 1 and write them
 * row by row. Their counts come from the record classes' constants, from the horse record's
 * layout, or are fixed. KS and CH share a leading part and a tail through PersonMaster.
 */
#include <string>

#include "core/records/jv_kisi.h"
#include "core/records/jv_rec.h"
#include "core/records/jv_slop.h"
#include "core/records/jv_tok.h"
#include "core/records/jv_uma.h"
#include "core/records/v_banusi.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

// Loads the record the kind's open takes (open(r)), or record N with --index, and prints File and
// Count. Only when a record was loaded do the members follow.
template <class R, class Open>
bool load(R& r, const std::string& file, const DumpOptions& options, Open open, DumpWriter& w) {
    // --index takes precedence over the open functor, so HC's loop open is used only when no index
    // is given.
    if (options.index) {
        r.loadIndex(file, *options.index);
    } else {
        open(r, file);
    }
    putFileCount(r, w);
    return r.File() != 0;
}

// A generic lambda used by every kind here except HC, which opens with Jv_Open_Loop instead.
constexpr auto kOpen = [](auto& r, const std::string& file) { r.Jv_Open(file); };

// Writes member 1 through member n from value(i); an n of zero or less writes nothing.
template <class F>
void list(DumpWriter& w, std::string_view member, int n, F value) {
    for (int i = 1; i <= n; ++i) w.put(member, i, value(i));
}

// Row by row: with 2 rows and 3 cols it writes (1,1), (1,2), (1,3), (2,1), (2,2), (2,3).
template <class F>
void grid(DumpWriter& w, std::string_view member, int rows, int cols, F value) {
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= cols; ++j) w.put(member, i, j, value(i, j));
    }
}

bool dumpUma(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvUma r;
    // When no record was loaded only File and Count are printed, and true is still returned.
    if (!load(r, file, o, kOpen, w)) return true;
    putCommon(r, w);
    w.put("KettoNo", r.KettoNo());
    w.put("BirthDateYear", r.BirthDateYear());
    w.put("BirthDay", r.BirthDay());
    w.putInt("LuckeyNumber", r.LuckeyNumber());
    list(w, "KettoHansyokuNo", JvUma::kAncestors, [&](int i) { return r.KettoHansyokuNo(i); });
    list(w, "KettoBamei", JvUma::kAncestors, [&](int i) { return r.KettoBamei(i); });
    w.put("Breeder", r.Breeder());
    w.put("Sanchi", r.Sanchi());
    w.put("Banusi", r.Banusi());
    w.put("RuikeiHonsyoHeiti", r.RuikeiHonsyoHeiti());
    w.put("RuikeiHonsyoSyogai", r.RuikeiHonsyoSyogai());
    w.put("RuikeiSyutokuHeichi", r.RuikeiSyutokuHeichi());
    w.put("RuikeiSyutokuSyogai", r.RuikeiSyutokuSyogai());
    // The sizes of the chaku tables and of Kyakusitu are read from the loaded record's layout, not
    // from constants, so the printed counts follow that layout.
    const UmaLayout& l = r.layout();
    list(w, "ChakuSogo", l.chakuSogo.count, [&](int c) { return r.ChakuSogo(c); });
    grid(w, "ChakuBaba", l.chakuBaba.rows, l.chakuBaba.cols, [&](int t, int c) { return r.ChakuBaba(t, c); });
    grid(w, "ChakuJotai", l.chakuJotai.rows, l.chakuJotai.cols, [&](int g, int c) { return r.ChakuJotai(g, c); });
    grid(w, "ChakuKyori", l.chakuKyori.rows, l.chakuKyori.cols, [&](int k, int c) { return r.ChakuKyori(k, c); });
    list(w, "Kyakusitu", l.kyakusitu.count, [&](int s) { return r.Kyakusitu(s); });
    return true;
}

// The members KS and CH share, after their own name members.
void person(const PersonMaster& r, DumpWriter& w) {
    // Each Jusyo_ list runs over the same PersonMaster::kJusyoCount entries and is written in full
    // before the next one starts.
    list(w, "Jusyo_Year", PersonMaster::kJusyoCount, [&](int i) { return r.Jusyo_Year(i); });
    list(w, "Jusyo_Month", PersonMaster::kJusyoCount, [&](int i) { return r.Jusyo_Month(i); });
    list(w, "Jusyo_Day", PersonMaster::kJusyoCount, [&](int i) { return r.Jusyo_Day(i); });
    list(w, "Jusyo_Ryaku10", PersonMaster::kJusyoCount, [&](int i) { return r.Jusyo_Ryaku10(i); });
    list(w, "Jusyo_Bamei", PersonMaster::kJusyoCount, [&](int i) { return r.Jusyo_Bamei(i); });
    // Each of the three ChakuKaisuHeichi lists takes a fixed six entries.
    list(w, "ChakuKaisuHeichi_Honnen", 6, [&](int c) { return r.ChakuKaisuHeichi_Honnen(c); });
    list(w, "ChakuKaisuHeichi_Zennen", 6, [&](int c) { return r.ChakuKaisuHeichi_Zennen(c); });
    list(w, "ChakuKaisuHeichi_Ruikei", 6, [&](int c) { return r.ChakuKaisuHeichi_Ruikei(c); });
}

// The leading part that KS and CH share: the common members, then the date members. Each kind's
// name members come after it, and person() comes last.
void personHead(const PersonMaster& r, DumpWriter& w) {
    putCommon(r, w);
    w.put("Year", r.Year());
    w.put("Month", r.Month());
    w.put("Day", r.Day());
    w.put("JvDate", r.JvDate());
    w.put("BirthDate", r.BirthDate());
    w.put("BirthYear", r.BirthYear());
}

bool dumpKisi(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvKisi r;
    if (!load(r, file, o, kOpen, w)) return true;
    personHead(r, w);
    w.put("KisiKanaMyoji", r.KisiKanaMyoji());
    w.put("KisiKanaName", r.KisiKanaName());
    w.put("KisiRyaku", r.KisiRyaku());
    w.put("Tozai", r.Tozai());
    w.put("Syotai", r.Syotai());
    w.put("Chok", r.Chok());
    person(r, w);
    return true;
}

// The same shape as dumpKisi, with Chok members in place of Kisi members and no Chok code member.
bool dumpChok(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvChok r;
    if (!load(r, file, o, kOpen, w)) return true;
    personHead(r, w);
    w.put("ChokKanaMyoji", r.ChokKanaMyoji());
    w.put("ChokKanaName", r.ChokKanaName());
    w.put("ChokRyaku", r.ChokRyaku());
    w.put("Tozai", r.Tozai());
    w.put("Syotai", r.Syotai());
    person(r, w);
    return true;
}

bool dumpBanusi(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    vBanusi r;
    if (!load(r, file, o, kOpen, w)) return true;
    putCommon(r, w);
    w.put("Year", r.Year());
    w.put("Month", r.Month());
    w.put("Day", r.Day());
    w.put("BanusiCode", r.BanusiCode());
    w.put("BanusiName", r.BanusiName());
    w.put("BanusiNameKana", r.BanusiNameKana());
    w.put("Fukusyoku", r.Fukusyoku());
    // One entry per year block for each yearly list. Chakukaisu adds six counts per year block,
    // written block by block.
    list(w, "HonSyokinTotal", vBanusi::kYearBlocks, [&](int y) { return r.HonSyokinTotal(y); });
    list(w, "Fukasyokin", vBanusi::kYearBlocks, [&](int y) { return r.Fukasyokin(y); });
    grid(w, "Chakukaisu", vBanusi::kYearBlocks, 6, [&](int y, int c) { return r.Chakukaisu(y, c); });
    return true;
}

bool dumpRec(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvRec r;
    if (!load(r, file, o, kOpen, w)) return true;
    putCommon(r, w);
    putRaceKey(r, w);
    w.put("RecKubun", r.RecKubun());
    w.put("RecTime", r.RecTime());
    // Three parallel lists over kHolders, each written in full before the next.
    list(w, "Bamei", JvRec::kHolders, [&](int i) { return r.Bamei(i); });
    list(w, "Futan", JvRec::kHolders, [&](int i) { return r.Futan(i); });
    list(w, "Kisi", JvRec::kHolders, [&](int i) { return r.Kisi(i); });
    return true;
}

bool dumpSlop(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvSlop r;
    // HC opens through Jv_Open_Loop. The lambda takes a JvSlop so that it fits load's Open
    // parameter.
    auto openLoop = [](JvSlop& s, const std::string& f) { s.Jv_Open_Loop(f); };
    if (!load(r, file, o, openLoop, w)) return true;
    putCommon(r, w);
    w.put("Tresen", r.Tresen());
    w.put("ChokyoDate", r.ChokyoDate());
    w.put("ChokyoTime", r.ChokyoTime());
    w.put("ChokyoDateTime", r.ChokyoDateTime());
    w.put("HaronTime4", r.HaronTime4());
    w.put("HaronTime3", r.HaronTime3());
    w.put("HaronTime2", r.HaronTime2());
    w.put("LapTime4", r.LapTime4());
    w.put("LapTime3", r.LapTime3());
    w.put("LapTime2", r.LapTime2());
    w.put("LapTime1", r.LapTime1());
    w.put("HaronTime", r.HaronTime());
    w.put("LapTime", r.LapTime());
    return true;
}

bool dumpTok(const std::string& file, const DumpOptions& o, DumpWriter& w) {
    if (o.time) return false;
    JvTok r;
    if (!load(r, file, o, kOpen, w)) return true;
    putCommon(r, w);
    putRaceKey(r, w);
    w.put("Hondai", r.Hondai());
    w.put("Ryakusyo6", r.Ryakusyo6());
    w.put("Grade", r.Grade());
    w.put("Class", r.Class());
    w.put("Kyori", r.Kyori());
    w.put("TrackCD", r.TrackCD());
    w.put("TrackRyaku", r.TrackRyaku());
    w.put("Tosu", r.Tosu());
    // The shared bound of the ten per-entry lists below.
    constexpr int n = JvTok::kEntries;
    list(w, "UmaNo", n, [&](int i) { return r.UmaNo(i); });
    list(w, "UmaKetto", n, [&](int i) { return r.UmaKetto(i); });
    list(w, "UmaBamei", n, [&](int i) { return r.UmaBamei(i); });
    list(w, "UmaKigo", n, [&](int i) { return r.UmaKigo(i); });
    list(w, "UmaSex", n, [&](int i) { return r.UmaSex(i); });
    list(w, "UmaTozai", n, [&](int i) { return r.UmaTozai(i); });
    list(w, "UmaChokCode", n, [&](int i) { return r.UmaChokCode(i); });
    list(w, "UmaChok", n, [&](int i) { return r.UmaChok(i); });
    list(w, "UmaFutan", n, [&](int i) { return r.UmaFutan(i); });
    list(w, "UmaKoryu", n, [&](int i) { return r.UmaKoryu(i); });
    // Brackets over the horse numbers of a race card.
    for (int no = 1; no <= 18; ++no) w.put("Wakjun", no, std::to_string(r.Wakjun(no)));
    return true;
}

}  // namespace

// The table that pairs each kind code with its dumper for these seven kinds.
std::vector<KindDumper> masterDumpers() {
    return {
        {"UM", dumpUma}, {"KS", dumpKisi}, {"CH", dumpChok}, {"BN", dumpBanusi},
        {"RC", dumpRec}, {"HC", dumpSlop}, {"TK", dumpTok},
    };
}

}  // namespace velbrook::cli
