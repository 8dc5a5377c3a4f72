/*
 * Exercises the record classes for race-day change announcements: body weights, predicted times,
 * weather and going, scratches, and jockey, post-time and course changes. Test records are laid
 * out byte by byte with RecordBuilder, whose positions are 1-based. Each record is then either
 * handed to a class through setBytes or written to a temporary file and read with Jv_Open,
 * Jv_Open_Loop and Jv_Read. Accessors turn the fixed-width fields into display text, while the
 * file tests pin down which record stays loaded after whole, cut-off, missing or empty files.
 */
#include "core/records/change_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

// ---- builders ----------------------------------------------------------------------------

// A change record of a race-keyed kind (all but WE): race key, then the announcement time MMddhhmm.
RecordBuilder change(std::string_view kind, std::size_t length, std::string_view dataKubun = "1",
                     std::string_view announced = "01061030") {
    RecordBuilder b(kind, length);
    // Positions are 1-based, so the announcement put at 28 lands at string index 27; raw
    // std::string edits later in this file therefore subtract one.
    b.put(3, dataKubun).put(4, "20240106").raceKey("20240106", "05", "11", "01", "02").put(28, announced);
    return b;
}

// A WE record: day and course key, announcement time at 26, then change kind and the six codes.
std::string weather(std::string_view baba, std::string_view announced, std::string_view henko, std::string_view after,
                    std::string_view before = "000") {
    // Unlike change(), the WE key ends with the meeting day at 20..25, so the announcement starts
    // at 26; the after and before codes are three characters each, for weather, turf and dirt.
    return RecordBuilder("WE", vTenko::kLength)
        .put(3, "1")
        .put(4, "20240106")
        .put(12, "20240106")
        .put(20, baba)
        .put(22, "0102")
        .put(26, announced)
        .put(34, henko)
        .put(35, after)
        .put(38, before);
}

template <class R>
R loaded(const std::string& bytes) {
    // Skips file reading by default-constructing the record and loading the given bytes directly,
    // so accessors can be checked on one record.
    R r;
    r.setBytes(bytes);
    return r;
}

// ---- WH ------------------------------------------------------------------------------------

TEST(vTkg, BodyWeightAndChangeTexts) {
    struct Case {
        int entry;
        const char* weight;
        const char* sign;
        const char* diff;
        const char* batai;
        const char* zogen;
    };
    // Weight 000 reads as a scratch and 999 as unknown, and a difference of 999 is also unknown.
    // Zogen joins sign and difference, dropping leading zeros but keeping a lone 0.
    const Case cases[] = {
        {1, "480", " ", "  6", "480", "6"},                                          // blank sign: only the difference
        {2, "000", "+", "999", "ﾄﾘｹｼ", "+不"},                                       // scratched; change unknown
        {7, "999", "-", "012", "不", "-12"},                                         // leading zeros dropped
        {9, "502", "+", "000", "502", "+0"},   {12, "476", "+", "   ", "476", "+"},  // blank difference: only the sign
        {17, "   ", " ", "   ", "   ", ""},                                          // nothing announced
        {18, "510", "-", "020", "510", "-20"},  // last entry, just before the CR LF
    };
    RecordBuilder b = change("WH", vTkg::kLength);
    for (const auto& c : cases) {
        // Each entry takes 45 bytes from 36: entry 7 starts at 36 + 45 * 6 = 306, with its weight
        // at 344, its sign at 347 and its three-digit difference at 348.
        const int at = 36 + 45 * (c.entry - 1);
        b.put(at, c.entry < 10 ? "0" + std::to_string(c.entry) : std::to_string(c.entry))
            .put(at + 38, c.weight)
            .put(at + 41, c.sign)
            .put(at + 42, c.diff);
    }
    auto r = loaded<vTkg>(b);
    for (const auto& c : cases) {
        EXPECT_EQ(r.Batai(c.entry), c.batai) << "entry " << c.entry;
        EXPECT_EQ(r.Zogen(c.entry), c.zogen) << "entry " << c.entry;
    }
    // Entry numbers outside 1..18 give empty text.
    for (int i : {0, -1, 19}) {
        EXPECT_EQ(r.Batai(i), "") << i;
        EXPECT_EQ(r.Zogen(i), "") << i;
    }
}

TEST(vTkg, CutOffRecordGivesEmptyEntries) {
    // Entry 1's weight sits at 74, and +004 fills its sign and difference. Entry 18's weight, at
    // 74 + 765 = 839, lies beyond the 100 bytes kept, so it reads as empty.
    std::string full = change("WH", vTkg::kLength).put(74, "480").put(77, "+004").put(74 + 45 * 17, "466");
    auto r = loaded<vTkg>(full.substr(0, 100));
    EXPECT_EQ(r.Batai(1), "480");
    EXPECT_EQ(r.Zogen(1), "+4");
    EXPECT_EQ(r.Batai(18), "");
    EXPECT_EQ(r.Zogen(18), "");
}

// ---- DM ------------------------------------------------------------------------------------

std::string dmRecord(const std::vector<std::string>& times, std::string_view gosaP = "0000",
                     std::string_view gosaM = "0000") {
    RecordBuilder b = change("DM", vDmt::kLength);
    // The DM announcement is only hhmm at 28..31; entries begin at 32 and overwrite the rest of
    // the MMddhhmm written by change().
    b.put(28, "1030");
    for (std::size_t k = 0; k < times.size(); ++k) {
        // Entry k+1 spans 15 bytes from 32: its number, then a five-digit time at +2, the plus
        // margin at +7 and the minus margin at +11.
        const int at = 32 + 15 * static_cast<int>(k);
        b.put(at, (k < 9 ? "0" : "") + std::to_string(k + 1))
            .put(at + 2, times[k])
            .put(at + 7, gosaP)
            .put(at + 11, gosaM);
    }
    return b;
}

TEST(vDmt, PredictedTimeAndErrorTexts) {
    struct Case {
        const char* time;
        const char* gosa;
        const char* timeText;
        const char* gosaText;
    };
    // Times read as m.ss.ff and margins as a five-wide ss.ff padded with a leading space. A time
    // of 99999 or blank gives an empty time, and non-digits pass through unchanged.
    const Case cases[] = {
        {"13456", "0123", "1.34.56", " 1.23"}, {"21012", "1250", "2.10.12", "12.50"},
        {"99999", "0005", "", " 0.05"},                                    // no prediction
        {"00000", "0000", "0.00.00", " 0.00"}, {"     ", "    ", "", ""},  // blank entry
        {"1A345", "9999", "1.A3.45", "99.99"},
    };
    for (const auto& c : cases) {
        auto r = loaded<vDmt>(dmRecord(std::vector<std::string>(18, c.time), c.gosa, c.gosa));
        for (int i : {1, 18}) {
            EXPECT_EQ(r.DataMiningTime(i), c.timeText) << c.time << " entry " << i;
            EXPECT_EQ(r.DataMiningGosaP(i), c.gosaText) << c.gosa << " entry " << i;
            EXPECT_EQ(r.DataMiningGosaM(i), c.gosaText) << c.gosa << " entry " << i;
        }
    }
    // plus and minus margins are separate fields
    std::string rec = dmRecord({"13456"});
    // Index 38 is 1-based position 39, entry 1's plus margin, and index 42 is its minus margin.
    rec.replace(38, 4, "0100").replace(42, 4, "0250");
    auto r = loaded<vDmt>(rec);
    EXPECT_EQ(r.DataMiningGosaP(1), " 1.00");
    EXPECT_EQ(r.DataMiningGosaM(1), " 2.50");
    for (int i : {0, 19}) {
        EXPECT_EQ(r.DataMiningTime(i), "");
        EXPECT_EQ(r.DataMiningGosaP(i), "");
        EXPECT_EQ(r.DataMiningGosaM(i), "");
        EXPECT_EQ(r.DataMiningRank(i), "");
    }
}

TEST(vDmt, TimeNinkiRanks) {
    struct Case {
        const char* name;
        std::vector<std::string> times;
        int tosu;
        std::vector<std::string> ranks;  // entries 1..ranks.size()
    };
    // Ranks are competition style over entries 1..min(tosu, 18): tied times share the best rank
    // and the next time skips ahead, so a three-way tie at 2 is followed by 5. An entry with 00000
    // or blank gets tosu as its rank, or 18 when tosu is cut, while 99999 is ranked as an ordinary
    // slow time.
    const std::vector<Case> cases = {
        {"ties share a rank, no time ranks last", {"13456", "00000", "13456", "13501"}, 4, {"1", "4", "1", "3"}},
        {"blank counts as no time", {"     ", "13456", "13400"}, 3, {"3", "2", "1"}},
        {"nobody has a time", {"00000", "     ", "00000"}, 3, {"3", "3", "3"}},
        {"entries past tosu are not ranked and do not count",
         {"13500", "13600", "13000", "12000"},
         2,
         {"1", "2", "  ", "  "}},
        {"three-way tie then the next", {"14000", "14000", "14000", "14100", "13900"}, 5, {"2", "2", "2", "5", "1"}},
        {"no prediction (99999) is just the slowest", {"99999", "13456"}, 2, {"2", "1"}},
        {"tosu beyond the table is cut to 18", {"13456", "00000"}, 20, {"1", "18"}},
        {"tosu 0 ranks nothing", {"13456"}, 0, {"  "}},
    };
    for (const auto& c : cases) {
        auto r = loaded<vDmt>(dmRecord(c.times));
        r.Time_Ninki(c.tosu);
        for (std::size_t i = 0; i < c.ranks.size(); ++i)
            EXPECT_EQ(r.DataMiningRank(static_cast<int>(i) + 1), c.ranks[i]) << c.name << ", entry " << i + 1;
    }
}

TEST(vDmt, RankIsTwoSpacesUntilRankedAndFollowsTheLastRanking) {
    vDmt r;
    // Ranking an empty record changes nothing, and before any ranking every rank reads as two
    // spaces.
    r.Time_Ninki(18);  // nothing loaded: nothing happens
    EXPECT_EQ(r.DataMiningRank(1), "  ");

    r.setBytes(dmRecord({"13500", "13400", "13300"}));
    EXPECT_EQ(r.DataMiningRank(1), "  ");
    r.Time_Ninki(3);
    EXPECT_EQ(r.DataMiningRank(1), "3");
    EXPECT_EQ(r.DataMiningRank(3), "1");
    // a smaller field later leaves no stale rank for the entries it drops
    r.Time_Ninki(2);
    EXPECT_EQ(r.DataMiningRank(1), "2");
    EXPECT_EQ(r.DataMiningRank(2), "1");
    EXPECT_EQ(r.DataMiningRank(3), "  ");
}

// ---- WE ------------------------------------------------------------------------------------

TEST(vTenko, MembersOfOneRecord) {
    // The announcement 01060945 yields 09:45, and KEY is the venue code followed by the full
    // announcement.
    auto r = loaded<vTenko>(weather("06", "01060945", "1", "321", "122"));
    EXPECT_EQ(r.HappyoTime(), "09:45");
    EXPECT_EQ(r.KEY(), "0601060945");
    EXPECT_EQ(r.Henko(), "天候馬場変更");
    EXPECT_EQ(r.Tenko(), "雨");
    EXPECT_EQ(r.Siba(), "稍");
    EXPECT_EQ(r.Dirt(), "良");
    EXPECT_EQ(r.TenkoBefore(), "晴");
    EXPECT_EQ(r.SibaBefore(), "稍");
    EXPECT_EQ(r.DirtBefore(), "稍");
    EXPECT_EQ(r.Baba(), "中山");
    EXPECT_EQ(r.JvDate(), "2024/01/06");
    EXPECT_EQ(r.Kaiji(), "01");
    EXPECT_EQ(r.Nichi(), "02");

    const std::pair<const char*, const char*> henko[] = {
        {"1", "天候馬場変更"}, {"2", "天候状態変更"}, {"3", "馬場状態変更"}, {"4", ""}, {" ", ""}};
    for (auto [code, text] : henko) EXPECT_EQ(loaded<vTenko>(weather("06", "01060945", code, "000")).Henko(), text);
}

// The WE key has no race number: bytes 26..27 are the announcement month.
template <class R>
concept HasRace = requires(const R& r) {
    r.Race();
};
// These compile-time checks confirm that vTenko offers no Race(), while the race-keyed vTrack
// does.
static_assert(!HasRace<vTenko>);
static_assert(HasRace<vTrack>);

TEST(vTenko, LabelTakesTheLatestSetValueOfEachPart) {
    struct Case {
        const char* name;
        std::vector<std::string> afterCodes;  // weather, turf, dirt of each record in order
        const char* label;
    };
    // Label keeps weather, turf and dirt separately, each taken from the last record that set a
    // known nonzero code. For 234, blank, 9 8, the blanks, the 9 and the 8 are skipped, leaving 2,
    // 3, 4. A part never set shows nothing after its colon.
    const std::vector<Case> cases = {
        {"weather 1, 0, 3; no going", {"100", "000", "300"}, "雨 芝： ダ："},
        {"later records replace earlier ones", {"111", "020", "004"}, "晴 芝：稍 ダ：不"},
        {"a zero code keeps the earlier value", {"234", "000"}, "曇 芝：重 ダ：不"},
        {"a blank or unknown code keeps it too", {"234", "   ", "9 8"}, "曇 芝：重 ダ：不"},
        {"one record", {"512"}, "雪 芝：良 ダ：稍"},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        std::string file;
        for (const auto& codes : c.afterCodes) file += weather("05", "01060900", "1", codes);
        auto path = tmp.write("2024/20240106/WE2024010605.txt", file);
        vTenko r;
        EXPECT_TRUE(r.Jv_Open(path)) << c.name;
        EXPECT_EQ(r.File(), kTrue) << c.name;
        EXPECT_EQ(r.Count(), static_cast<int>(c.afterCodes.size())) << c.name;
        EXPECT_EQ(r.Label(), c.label) << c.name;
        // After Jv_Open the loaded bytes are those of the file's last record, while Label covers
        // every record in the file.
        EXPECT_EQ(r.bytes(), weather("05", "01060900", "1", c.afterCodes.back())) << c.name << ": last record stays";
    }
}

TEST(vTenko, VenuesOfTheSameDayDoNotMix) {
    TempDir tmp;
    auto tokyo = tmp.write("2024/20240106/WE2024010605.txt", weather("05", "01060900", "2", "200"));
    auto nakayama = tmp.write("2024/20240106/WE2024010606.txt",
                              weather("06", "01060900", "1", "334") + weather("06", "01061100", "3", "044"));
    vTenko r;
    ASSERT_TRUE(r.Jv_Open(nakayama));
    EXPECT_EQ(r.Label(), "雨 芝：不 ダ：不");
    // the same instance reused: nothing of venue 06 carries over
    ASSERT_TRUE(r.Jv_Open(tokyo));
    EXPECT_EQ(r.Label(), "曇 芝： ダ：");
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.KEY(), "0501060900");
}

TEST(vTenko, MissingOrEmptyFileKeepsThePreviousState) {
    TempDir tmp;
    auto path = tmp.write("WE2024010605.txt", weather("05", "01060900", "1", "111"));
    auto empty = tmp.write("WE2024010606.txt", "");
    vTenko r;
    ASSERT_TRUE(r.Jv_Open(path));
    // A missing or empty file returns false and sets File to kFalse, but the label and fields from
    // the last good open remain.
    for (const auto& p : {tmp.path() / "WE2024010607.txt", empty}) {
        EXPECT_FALSE(r.Jv_Open(p));
        EXPECT_EQ(r.File(), kFalse);
        EXPECT_EQ(r.Label(), "晴 芝：良 ダ：良");
        EXPECT_EQ(r.Tenko(), "晴");
    }
}

TEST(vTenko, PartialLastRecordIsNotRead) {
    TempDir tmp;
    const std::string a = weather("05", "01060900", "1", "111");
    const std::string b = weather("05", "01061000", "1", "322");
    // 2 records and 30 bytes: counted as 3, but only two are whole
    auto path = tmp.write("WE.txt", a + b + weather("05", "01061100", "1", "544").substr(0, 30));
    vTenko r;
    ASSERT_TRUE(r.Jv_Open(path));
    // Count rounds a partial tail up to a record, yet only whole records feed the label and the
    // loaded bytes, so b stays loaded.
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Label(), "雨 芝：稍 ダ：稍");
    EXPECT_EQ(r.bytes(), b);
}

TEST(vTenko, LoopReadsRecordsOfTheKeptFile) {
    TempDir tmp;
    const std::string recs[] = {weather("05", "01060900", "1", "111"), weather("05", "01061000", "2", "300"),
                                weather("05", "01061100", "3", "023")};
    auto path = tmp.write("WE.txt", recs[0] + recs[1] + recs[2]);
    vTenko r;
    // The loop open keeps the file for Jv_Read, whose numbers run from 1 to Count. A number
    // outside that range returns false and leaves the previous record loaded, as does any read
    // after Jv_Close.
    ASSERT_TRUE(r.Jv_Open_Loop(path));
    EXPECT_EQ(r.File(), kTrue);
    EXPECT_EQ(r.Count(), 3);
    EXPECT_TRUE(r.bytes().empty()) << "the loop open loads nothing";
    ASSERT_TRUE(r.Jv_Read(2));
    EXPECT_EQ(r.HappyoTime(), "10:00");
    EXPECT_EQ(r.Henko(), "天候状態変更");
    ASSERT_TRUE(r.Jv_Read(3));
    EXPECT_EQ(r.Dirt(), "重");
    EXPECT_FALSE(r.Jv_Read(4));
    EXPECT_FALSE(r.Jv_Read(0));
    EXPECT_EQ(r.bytes(), recs[2]);
    r.Jv_Close();
    EXPECT_FALSE(r.Jv_Read(1)) << "closed";
    EXPECT_EQ(r.bytes(), recs[2]);

    // A failed loop open also zeroes Count, so every later read fails.
    EXPECT_FALSE(r.Jv_Open_Loop(tmp.path() / "none.txt"));
    EXPECT_EQ(r.File(), kFalse);
    EXPECT_EQ(r.Count(), 0);
    EXPECT_FALSE(r.Jv_Read(1));
}

// ---- AV, JC, TC, CC ------------------------------------------------------------------------

TEST(vIjo, ScratchMembers) {
    // Data kind 1 marks a scratch and 2 an exclusion, each with a long text and a one-character
    // text; other kinds give empty text.
    const std::pair<const char*, std::pair<const char*, const char*>> kinds[] = {
        {"1", {"出走取消", "取"}}, {"2", {"競走除外", "除"}}, {"0", {"", ""}}, {"9", {"", ""}}};
    for (auto [kubun, texts] : kinds) {
        auto r = loaded<vIjo>(change("AV", vIjo::kLength, kubun).put(36, "07").text(38, "サンプルホース　　　"));
        EXPECT_EQ(r.Ijyo(), texts.first) << kubun;
        EXPECT_EQ(r.IjyoRyaku(), texts.second) << kubun;
    }
    auto r = loaded<vIjo>(change("AV", vIjo::kLength, "2", "01060815").put(36, "07").text(38, "サンプルホース　　　"));
    EXPECT_EQ(r.UmaNo(), "07");
    EXPECT_EQ(r.Bamei(), "サンプルホース");
    EXPECT_EQ(r.HappyoTime(), "01/06 08:15");
    // KEY starts with the same venue and race digits as DateBabaRace, then adds the horse number
    // and the announcement; the name loses its trailing full-width spaces.
    EXPECT_EQ(r.KEY(), "05110701060815");
    EXPECT_EQ(r.DateBabaRace(), "202401060511");
}

TEST(vJokey, JockeyChangeMembers) {
    // The new weight, jockey code, name and apprentice code sit at 74, 77, 82 and 116; the earlier
    // ones follow at 117, 120, 125 and 159.
    std::string rec = change("JC", vJokey::kLength, "1", "01061205")
                          .text(38, "テストウマ")
                          .put(74, "540")
                          .put(77, "01234")
                          .text(82, "新人　太郎")
                          .put(116, "3")
                          .put(117, "570")
                          .put(120, "00999")
                          .text(125, "古参　次郎")
                          .put(159, "0");
    auto r = loaded<vJokey>(rec);
    EXPECT_EQ(r.Bamei(), "テストウマ");
    // Weights are three digits with one implied decimal, so 540 reads as 54.0; a blank weight
    // gives empty text.
    EXPECT_EQ(r.Futan(), "54.0");
    EXPECT_EQ(r.FutanBefore(), "57.0");
    EXPECT_EQ(r.KisiCode(), "01234");
    EXPECT_EQ(r.Kisi(), "新人　太郎");
    EXPECT_EQ(r.KisiBefore(), "古参　次郎");
    EXPECT_EQ(r.Minarai(), "▲");
    EXPECT_EQ(r.MinaraiBefore(), "");
    EXPECT_EQ(r.HappyoTime(), "01/06 12:05");
    EXPECT_EQ(r.KEY(), "051101061205");

    // blank weight: no stray decimal point
    auto blank = loaded<vJokey>(change("JC", vJokey::kLength));
    EXPECT_EQ(blank.Futan(), "");
    EXPECT_EQ(blank.Kisi(), "");
    // Apprentice codes 1 to 3 map to marks, while blank and 0 give empty text.
    for (auto [code, mark] : std::vector<std::pair<const char*, const char*>>{{"1", "☆"}, {"2", "△"}, {" ", ""}})
        EXPECT_EQ(loaded<vJokey>(change("JC", vJokey::kLength).put(116, code)).Minarai(), mark);
}

TEST(vHasso, PostTimeMembers) {
    // Post times, hhmm at 36 (new) and 40 (earlier), read as hh:mm; an all-blank announcement
    // gives empty time text.
    auto r = loaded<vHasso>(change("TC", vHasso::kLength, "1", "01061110").put(36, "1545").put(40, "1525"));
    EXPECT_EQ(r.HassoTime(), "15:45");
    EXPECT_EQ(r.HassoTimeBefore(), "15:25");
    EXPECT_EQ(r.HappyoTime(), "01/06 11:10");
    EXPECT_EQ(r.KEY(), "051101061110");
    auto blank = loaded<vHasso>(change("TC", vHasso::kLength, "1", "        "));
    EXPECT_EQ(blank.HassoTime(), "");
    EXPECT_EQ(blank.HappyoTime(), "");
}

TEST(vTrack, CourseChangeMembers) {
    // Track code 23 gives both a full text and a one-character short form, and the earlier code 17
    // gives its own short form. Reason codes 1 to 4 at 48 are named, and any other code is empty.
    auto r = loaded<vTrack>(change("CC", vTrack::kLength).put(36, "1800").put(40, "23").put(42, "2000").put(46, "17"));
    EXPECT_EQ(r.Kyori(), "1800");
    EXPECT_EQ(r.KyoriBefore(), "2000");
    EXPECT_EQ(r.Track(), "ダート 左");
    EXPECT_EQ(r.TrackRyaku(), "ダ");
    EXPECT_EQ(r.TrackRyakuBefore(), "芝");
    const std::pair<const char*, const char*> reasons[] = {{"1", "強風"},   {"2", "台風"}, {"3", "雪"},
                                                           {"4", "その他"}, {"5", ""},     {" ", ""}};
    for (auto [code, text] : reasons)
        EXPECT_EQ(loaded<vTrack>(change("CC", vTrack::kLength).put(48, code)).Jiyu(), text) << code;
}

// ---- opening ---------------------------------------------------------------------------------

template <class R>
class LastRecordOpen : public ::testing::Test {};

// Each tag pairs a record class with its two-letter kind, so one typed test runs the same open
// checks over the six race-keyed kinds.
struct WH {
    using R = vTkg;
    static constexpr const char* kind = "WH";
};
struct DM {
    using R = vDmt;
    static constexpr const char* kind = "DM";
};
struct AV {
    using R = vIjo;
    static constexpr const char* kind = "AV";
};
struct JC {
    using R = vJokey;
    static constexpr const char* kind = "JC";
};
struct TC {
    using R = vHasso;
    static constexpr const char* kind = "TC";
};
struct CC {
    using R = vTrack;
    static constexpr const char* kind = "CC";
};
using Kinds = ::testing::Types<WH, DM, AV, JC, TC, CC>;
TYPED_TEST_SUITE(LastRecordOpen, Kinds);

TYPED_TEST(LastRecordOpen, LoadsTheLastWholeRecordAndKeepsItWhenAFileIsMissing) {
    using R = typename TypeParam::R;
    auto rec = [](const char* announced) { return change(TypeParam::kind, R::kLength, "1", announced).str(); };
    const std::string a = rec("01060900"), b = rec("01061000"), c = rec("01061100");
    TempDir tmp;
    auto three = tmp.write("three.txt", a + b + c);
    // Two thirds of a third record makes the file count as 3 records, yet the last whole one, b,
    // is what loads.
    auto cut = tmp.write("cut.txt", a + b + c.substr(0, c.size() * 2 / 3));  // counted as 3, two whole
    auto tooShort = tmp.write("short.txt", a.substr(0, 10));

    R r;
    ASSERT_TRUE(r.Jv_Open(three));
    EXPECT_EQ(r.File(), kTrue);
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.bytes(), c);

    ASSERT_TRUE(r.Jv_Open(cut));
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.bytes(), b);

    EXPECT_FALSE(r.Jv_Open(tmp.path() / "missing.txt"));
    EXPECT_EQ(r.File(), kFalse);
    EXPECT_EQ(r.bytes(), b) << "the previous record stays";

    // Ten bytes is shorter than one record, so the open fails like a missing file and b stays
    // loaded.
    EXPECT_FALSE(r.Jv_Open(tooShort));
    EXPECT_EQ(r.File(), kFalse);
    EXPECT_EQ(r.bytes(), b);
}

TEST(LoopOpen, SameRecordAsJvOpenAndMissingIsOnlyFileZero) {
    TempDir tmp;
    const std::string a = change("AV", vIjo::kLength, "1", "01060900");
    const std::string b = change("AV", vIjo::kLength, "2", "01061000");
    auto path = tmp.write("AV20240106051107.txt", a + b);
    vIjo r;
    // For vIjo the loop open already loads the last record, b with kind 2. A failed loop open sets
    // File to kFalse but leaves that record loaded.
    ASSERT_TRUE(r.Jv_Open_Loop(path));
    EXPECT_EQ(r.Ijyo(), "競走除外");
    EXPECT_FALSE(r.Jv_Open_Loop(tmp.path() / "gone.txt"));
    EXPECT_EQ(r.File(), kFalse);
    EXPECT_EQ(r.Ijyo(), "競走除外");
}

}  // namespace
}  // namespace velbrook
