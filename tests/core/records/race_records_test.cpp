/*
 * Tests the fixed-width race readers JvDen (RA records), JvSei (SE records) and JvPay (HR
 * records): how their members turn stored bytes into display text, how the data-kind byte drives
 * their flags, and how their openers pick records from files. The member tests build one record
 * per case with RecordBuilder, load it with setBytes and compare one member's text. The
 * RaceOpenTest fixture writes record files into temporary race and odds folders. Its tests check
 * File, Count and which record stays loaded after each open, including failed opens, partial files
 * and kept-open reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/jv_den.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_sei.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

using Bytes = std::vector<std::pair<int, std::string>>;

// One decoding check: the bytes to place in an otherwise blank record, the member to call on the
// loaded reader, and the text it must return; `what` labels the case in failure output.
template <typename Reader>
struct MemberCase {
    const char* what;
    Bytes bytes;
    // A std::function, so both plain member pointers such as &D::Class and lambdas that pass an
    // index to an indexed member fit the same table.
    std::function<std::string(const Reader&)> member;
    std::string expected;
};

// Builds a record of the reader's own length, so bytes past a short record's end are cut by the
// builder rather than landing outside the reader's layout.
template <typename Reader>
std::string build(const char* kind, const Bytes& bytes) {
    RecordBuilder b(kind, Reader::kLength);
    for (const auto& [pos, value] : bytes) b.put(pos, value);
    // Converts the builder to its record string; every byte not placed stays a space, so a case
    // with no bytes tests a blank field.
    return b;
}

template <typename Reader>
void checkMembers(const char* kind, const std::vector<MemberCase<Reader>>& cases) {
    for (const auto& c : cases) {
        // A fresh reader per case, so no field from an earlier case can leak into the next
        // comparison.
        Reader r;
        r.setBytes(build<Reader>(kind, c.bytes));
        EXPECT_EQ(c.member(r), c.expected) << c.what;
    }
}

// Text fields hold CP932 bytes, so expected Japanese names are placed through this converter and
// compared as the readers return them.
std::string sjis(std::string_view utf8) { return encodeCp932(utf8); }

// Class and JokenRyaku come from the condition code at 635 unless the grade byte at 615 names a
// graded race: grade E keeps the condition (016 gives 1600), A gives G1, 999 gives OP, and an
// unlisted or blank code gives an empty string. Kai is empty for 000 or blank. LuckeyNumber
// reduces the date to one digit: 2+0+2+4+0+1+0+6 = 15, then 1+5 = 6.
TEST(JvDenMembers, DecodeTheirFields) {
    using D = JvDen;
    // Prize n lies eight bytes after prize n−1 (714 + 6 × 8 = 762 for the seventh) and shows its
    // first six bytes; prizes 0 and 8 read as empty. Condition n lies three bytes on from 623 (623
    // + 4 × 3 = 635 for the fifth), and a sixth reads as empty. Wakjun takes the runner count at
    // 882: horse 13 of 18 sits in bracket 7, horse 9 of 9 in bracket 8.
    checkMembers<D>(
        "RA",
        {
            {"special race shows its class", {{615, "E"}, {635, "016"}}, &D::Class, "1600"},
            {"special race, short class", {{615, "E"}, {635, "016"}}, &D::JokenRyaku, "1600万"},
            {"G1 wins over the condition", {{615, "A"}, {635, "016"}}, &D::Class, "G1"},
            {"G1 short class", {{615, "A"}, {635, "016"}}, &D::JokenRyaku, "G1"},
            {"open race without grade", {{635, "999"}}, &D::Class, "OP"},
            {"open race short", {{635, "999"}}, &D::JokenRyaku, "OP"},
            {"100 million limit", {{635, "100"}}, &D::Class, "１億"},
            {"newcomers", {{635, "701"}}, &D::JokenRyaku, "新馬"},
            {"maiden", {{635, "703"}}, &D::Class, "未勝利"},
            {"5 million", {{635, "005"}}, &D::JokenRyaku, "500万"},
            {"blank condition", {}, &D::Class, ""},
            {"unknown condition", {{635, "123"}}, &D::Class, ""},
            {"no edition", {{612, "000"}}, &D::Kai, ""},
            {"blank edition", {}, &D::Kai, ""},
            {"12th edition", {{612, "012"}}, &D::Kai, "第 12回"},
            {"post time", {{874, "2015"}}, &D::StartTime, "20:15"},
            {"post time as stored", {{874, "0950"}}, &D::HassoTime, "0950"},
            {"race name trimmed", {{33, sjis("　東京優駿  ")}}, &D::Hondai, "東京優駿"},
            {"short name kept as stored", {{605, sjis("ダ")}}, &D::Ryakusyo3, "ダ    "},
            {"six-character name trimmed", {{593, sjis("ダービー")}}, &D::Ryakusyo6, "ダービー"},
            {"track", {{706, "18"}}, &D::Track, "芝 右外回り"},
            {"track short", {{706, "24"}}, &D::TrackRyaku, "ダ"},
            {"track inside/outside", {{706, "13"}}, &D::TrackUchiSoto, "内外"},
            {"weather", {{888, "3"}}, &D::Tenki, "雨"},
            {"dirt going", {{890, "4"}}, &D::JotaiDirt, "不"},
            {"grade", {{615, "B"}}, &D::Grade, "G2"},
            {"race type", {{617, "13"}}, &D::Sara, "サラ系３歳上"},
            {"race symbol", {{619, "N23"}}, &D::Kigo, "(国際)牝[指定]"},
            {"digit root of the race date", {{12, "20240106"}}, &D::LuckeyNumber, "6"},
            {"prize in 10,000 yen", {{714, "00300000"}}, [](const D& d) { return d.Honsyokin(1); }, "003000"},
            {"seventh prize", {{762, "00012345"}}, [](const D& d) { return d.Honsyokin(7); }, "000123"},
            {"no eighth prize", {{770, "00012345"}}, [](const D& d) { return d.Honsyokin(8); }, ""},
            {"no prize 0", {{714, "00300000"}}, [](const D& d) { return d.Honsyokin(0); }, ""},
            {"youngest group condition", {{635, "005"}}, [](const D& d) { return d.Joken(5); }, "５００万円以下"},
            {"two-year-old condition", {{623, "701"}}, [](const D& d) { return d.Joken(1); }, "新馬"},
            {"no sixth condition", {{638, "005"}}, [](const D& d) { return d.Joken(6); }, ""},
            {"bracket of horse 13 of 18", {{882, "18"}}, [](const D& d) { return std::to_string(d.Wakjun(13)); }, "7"},
            {"bracket of horse 9 of 9", {{882, "09"}}, [](const D& d) { return std::to_string(d.Wakjun(9)); }, "8"},
        });
}

// DataKubunSei holds only for kinds 5, 6, 7, A and B; DataKubunFlag holds for 2 through 7, A and
// B. Kinds 1, 8, 9, 0 and a blank give neither.
TEST(JvDenMembers, FlagsFollowTheDataKind) {
    struct Case {
        char kind;
        bool sei;
        bool flag;
    };
    for (const Case& c : {Case{'1', false, false}, Case{'2', false, true}, Case{'3', false, true},
                          Case{'4', false, true}, Case{'5', true, true}, Case{'6', true, true}, Case{'7', true, true},
                          Case{'8', false, false}, Case{'A', true, true}, Case{'B', true, true},
                          Case{'9', false, false}, Case{'0', false, false}, Case{' ', false, false}}) {
        JvDen d;
        // Only the kind byte at position 3 is set; the rest of the record stays blank, so the
        // flags depend on that byte alone.
        d.setBytes(RecordBuilder("RA", JvDen::kLength).put(3, std::string(1, c.kind)));
        EXPECT_EQ(d.DataKubunSei(), c.sei) << c.kind;
        EXPECT_EQ(d.DataKubunFlag(), c.flag) << c.kind;
    }
}

// A stored all-zero horse number, popularity, body weight or odds shows ﾄﾘｹｼ. Popularity 00 is
// empty once the horse has an arrival place. An official place of 00 shows the abnormality text
// from 332 (1 gives 取消, short 消).
TEST(JvSeiMembers, DecodeTheirFields) {
    using S = JvSei;
    // Signed fields drop their padding but keep the sign: +008 gives +8, -012 gives -12, and +999
    // gives +不. Times and odds gain a decimal point: +123 gives +12.3, odds 0123 give " 12.3" at
    // width five, and 13456 gives 1.34.56. All-zero or all-nine predictions are empty. Corner n is
    // two bytes from 352, so corner 4 is at 358, and corner 5 is empty.
    checkMembers<S>(
        "SE", {
                  {"scratched horse number", {{29, "00"}}, &S::Uma, "ﾄﾘｹｼ"},
                  {"blank horse number", {}, &S::Uma, ""},
                  {"horse number without zero", {{29, "07"}}, &S::Uma, "7"},
                  {"horse number as stored", {{29, "07"}}, &S::UmaNo, "07"},
                  {"popularity of a scratched horse", {{364, "00"}}, &S::Ninki, "ﾄﾘｹｼ"},
                  {"popularity 00 of a horse that arrived", {{364, "00"}, {333, "03"}}, &S::Ninki, ""},
                  {"popularity", {{364, "05"}}, &S::Ninki, "5"},
                  {"official place 00 shows the abnormality", {{335, "00"}, {332, "1"}}, &S::ChakuKakutei, "取消"},
                  {"official place 00, short mark", {{335, "00"}, {332, "1"}}, &S::ChakuKakuteiRyaku, "消"},
                  {"official place", {{335, "03"}, {332, "0"}}, &S::ChakuKakutei, "3"},
                  {"no official place", {}, &S::ChakuKakutei, ""},
                  {"arrival 00", {{333, "00"}}, &S::ChakuNyusen, ""},
                  {"arrival", {{333, "12"}}, &S::ChakuNyusen, "12"},
                  {"abnormality long", {{332, "3"}}, &S::Ijo4, "競走除外"},
                  {"weight change without sign", {{328, "   0"}}, &S::Zogen, "0"},
                  {"weight gain", {{328, "+008"}}, &S::Zogen, "+8"},
                  {"weight loss", {{328, "-012"}}, &S::Zogen, "-12"},
                  {"unmeasured change", {{328, "+999"}}, &S::Zogen, "+不"},
                  {"blank change", {}, &S::Zogen, ""},
                  {"body weight of a scratched horse", {{325, "000"}}, &S::Batai, "ﾄﾘｹｼ"},
                  {"unmeasured body weight", {{325, "999"}}, &S::Batai, "不"},
                  {"body weight", {{325, "482"}}, &S::Batai, "482"},
                  {"time behind, no sign", {{532, "0000"}}, &S::TimeDiff, ""},
                  {"time behind", {{532, "+005"}}, &S::TimeDiff, "+0.5"},
                  {"time ahead", {{532, "-012"}}, &S::TimeDiff, "-1.2"},
                  {"time behind over ten seconds", {{532, "+123"}}, &S::TimeDiff, "+12.3"},
                  {"odds of a scratched horse", {{360, "0000"}}, &S::Odds, "ﾄﾘｹｼ"},
                  {"no odds", {}, &S::Odds, ""},
                  {"odds", {{360, "0123"}}, &S::Odds, " 12.3"},
                  {"long odds", {{360, "9999"}}, &S::Odds, "999.9"},
                  {"carried weight", {{289, "550"}}, &S::Futan, "55.0"},
                  {"no time", {{339, "0000"}}, &S::Time, ""},
                  {"time as stored", {{339, "1345"}}, &S::Time, "1345"},
                  {"last 600 m", {{391, "345"}}, &S::HaronTimeL3, "34.5"},
                  {"last 600 m unmeasured", {{391, "999"}}, &S::HaronTimeL3, ""},
                  {"last 600 m zero", {{391, "000"}}, &S::HaronTimeL3, ""},
                  {"predicted time", {{538, "13456"}}, &S::DataMiningTime, "1.34.56"},
                  {"no predicted time", {{538, "00000"}}, &S::DataMiningTime, ""},
                  {"unknown predicted time", {{538, "99999"}}, &S::DataMiningTime, ""},
                  {"error margin plus", {{543, "0123"}}, &S::DataMiningGosaP, "01.23"},
                  {"error margin minus unknown", {{547, "9999"}}, &S::DataMiningGosaM, ""},
                  {"predicted rank", {{551, "03"}}, &S::DataMiningRank, "3"},
                  {"no predicted rank", {{551, "00"}}, &S::DataMiningRank, ""},
                  {"front runner", {{553, "1"}}, &S::Kyakusitu, "逃"},
                  {"closer", {{553, "3"}}, &S::Kyakusitu, "差"},
                  {"late closer", {{553, "4"}}, &S::Kyakusitu, "追"},
                  {"unknown style", {{553, "5"}}, &S::Kyakusitu, ""},
                  {"style not judged", {{553, "0"}}, &S::Kyakusitu, ""},
                  {"blinkers", {{295, "1"}}, &S::Blinker, "B"},
                  {"no blinkers", {{295, "0"}}, &S::Blinker, ""},
                  {"age", {{83, "04"}}, &S::Age, " 4"},
                  {"sex", {{79, "3"}}, &S::Sex, "ｾﾝ"},
                  {"coat", {{81, "07"}}, &S::Keiro, "芦毛"},
                  {"region and affiliation share a byte", {{85, "2"}}, &S::Tozai, "西"},
                  {"affiliation", {{85, "2"}}, &S::Syozoku, "栗"},
                  {"apprentice", {{323, "3"}}, &S::Minarai, "▲"},
                  {"margin", {{343, "112"}}, &S::Chakusa, "1 1/2馬身"},
                  {"name trimmed", {{41, sjis("ドウデュース")}}, &S::Bamei, "ドウデュース"},
                  {"jockey", {{307, sjis("武豊")}}, &S::Kisi, "武豊"},
                  {"prize", {{366, "01234500"}}, &S::Honsyokin, "012345"},
                  {"corner 00", {{352, "00"}}, [](const S& s) { return s.Corner(1); }, ""},
                  {"corner as stored", {{354, "05"}}, [](const S& s) { return s.Corner(2); }, "05"},
                  {"fourth corner", {{358, "11"}}, [](const S& s) { return s.Corner(4); }, "11"},
                  {"no fifth corner", {{360, "11"}}, [](const S& s) { return s.Corner(5); }, ""},
                  {"second opponent",
                   {{450, sjis("リバティアイランド")}},
                   [](const S& s) { return s.ChakuWinName(2); },
                   "リバティアイランド"},
                  {"no fourth opponent", {{542, "X"}}, [](const S& s) { return s.ChakuWinName(4); }, ""},
              });
}

// DataFile holds for kinds 3, 6, 7, A and B. DataKubunKakutei holds only for 7, A and B, so a
// kind-3 or kind-6 record counts as a result that is not yet final.
TEST(JvSeiMembers, ResultFlagsFollowTheDataKind) {
    struct Case {
        char kind;
        bool result;
        bool final;
    };
    for (const Case& c : {Case{'1', false, false}, Case{'2', false, false}, Case{'3', true, false},
                          Case{'6', true, false}, Case{'7', true, true}, Case{'A', true, true}, Case{'B', true, true},
                          Case{'9', false, false}, Case{'0', false, false}}) {
        JvSei s;
        s.setBytes(RecordBuilder("SE", JvSei::kLength).put(3, std::string(1, c.kind)));
        EXPECT_EQ(s.DataFile(), c.result) << c.kind;
        EXPECT_EQ(s.DataKubunKakutei(), c.final) << c.kind;
    }
}

// Entries repeat at fixed strides: quinella 16 bytes from 246 (4 horse, 9 pay, 3 popularity),
// exacta 16, wide 16 from 294, trio 18 and trifecta 19. Win entries are 13 bytes from 103, and
// place entries 13 bytes from 142, five of them. Horse numbers are right-aligned to two places,
// and a 00 horse or a blank field gives an empty entry.
TEST(JvPayMembers, DecodeEntries) {
    using P = JvPay;
    // Turns an indexed member and an index into the one-argument callable MemberCase expects; both
    // are captured by value, so the lambda outlives the call that made it.
    auto at = [](std::string (P::*m)(int) const, int i) { return [m, i](const P& p) { return (p.*m)(i); }; };
    // Each entry's offset is the first entry's plus (n−1) strides: the seventh wide entry at 294 +
    // 6 × 16 = 390, and the second trifecta pay at 610 + 19. The fourth quinella would start at
    // 246 + 3 × 16 = 294, where the wide block begins.
    checkMembers<P>("HR", {
                              {"quinella", {{246, "0306"}}, at(&P::Uma, 1), " 3- 6"},
                              {"trifecta", {{604, "070112"}}, at(&P::Tan3, 1), " 7> 1>12"},
                              {"exacta", {{454 + 16, "1203"}}, at(&P::Tan2, 2), "12> 3"},
                              {"trio", {{550 + 36, "010203"}}, at(&P::Fuk3, 3), " 1- 2- 3"},
                              {"wide 7th entry", {{294 + 96, "0918"}}, at(&P::Wide, 7), " 9-18"},
                              {"quinella without first horse", {{246, "0006"}}, at(&P::Uma, 1), ""},
                              {"blank quinella", {}, at(&P::Uma, 1), ""},
                              // the 4th quinella entry would be the first wide entry: out of range reads nothing
                              {"no 4th quinella", {{294, "0102"}}, at(&P::Uma, 4), ""},
                              {"win", {{103, "05"}}, at(&P::Tan, 1), " 5"},
                              {"win 00", {{103, "00"}}, at(&P::Tan, 1), ""},
                              {"win pay", {{105, "000000150"}}, at(&P::TanPay, 1), "      150"},
                              {"blank pay", {}, at(&P::TanPay, 1), ""},
                              {"win popularity", {{114, "01"}}, at(&P::TanNinki, 1), "1"},
                              {"popularity 0", {{114, "00"}}, at(&P::TanNinki, 1), ""},
                              {"place 5th", {{142 + 52, "14"}}, at(&P::Fuk, 5), "14"},
                              {"no place 6th", {{142 + 65, "14"}}, at(&P::Fuk, 6), ""},
                              {"bracket quinella", {{207, "36"}}, at(&P::Wak, 1), "3-6"},
                              {"bracket quinella 0", {{207, "06"}}, at(&P::Wak, 1), ""},
                              {"bracket quinella pay", {{209, "000001230"}}, at(&P::WakPay, 1), "     1230"},
                              {"quinella pay", {{250, "000012340"}}, at(&P::UmaPay, 1), "    12340"},
                              {"quinella popularity", {{259, "012"}}, at(&P::UmaNinki, 1), "12"},
                              {"trifecta pay", {{610 + 19, "001234560"}}, at(&P::Tan3Pay, 2), "  1234560"},
                              {"trifecta popularity", {{619 + 19, "0123"}}, at(&P::Tan3Ninki, 2), "123"},
                              {"trio popularity", {{565, "045"}}, at(&P::Fuk3Ninki, 1), "45"},
                              {"refund flag of the trifecta", {{58, "1"}}, at(&P::Henkan, 9), "1"},
                              {"refund flag of horse 28", {{86, "1"}}, at(&P::HenkanUma, 28), "1"},
                              {"no 29th horse", {{87, "1"}}, at(&P::HenkanUma, 29), ""},
                              {"runner count", {{28, "16"}}, &P::Tosu, "16"},
                          });
}

// Opening files from a store laid out in temporary race and odds folders.
class RaceOpenTest : public ::testing::Test {
  protected:
    // The readers take folder settings as text ending in a separator, which is the form dir()
    // returns.
    RaceOpenTest() {
        m_folders.race = m_race.dir();
        m_folders.odds = m_odds.dir();
    }

    // An RA record with the given kind and race number on 2024-01-06 at course 05; a name, when
    // given, is CP932 text at 33, which Hondai decodes.
    static std::string ra(char kind, std::string_view race, std::string_view name = "") {
        return RecordBuilder("RA", JvDen::kLength)
            .put(3, std::string(1, kind))
            .raceKey("20240106", "05", race)
            .text(33, name);
    }
    // An SE record of race 11 whose horse number at 29 lets a test tell which record was loaded,
    // since Uma drops the leading zero.
    static std::string se(char kind, std::string_view uma) {
        return RecordBuilder("SE", JvSei::kLength)
            .put(3, std::string(1, kind))
            .raceKey("20240106", "05", "11")
            .put(29, uma);
    }
    // An HR record whose runner count at 28 identifies it through Tosu.
    static std::string hr(std::string_view tosu) {
        return RecordBuilder("HR", JvPay::kLength).put(3, "2").raceKey("20240106", "05", "11").put(28, tosu);
    }

    TempDir m_race;
    TempDir m_odds;
    // Race and odds folders of one store; the SE and HR AUTO openers look in both, while
    // JvDen::Jv_Open reads only the race folder.
    Folders m_folders;
};

// The file holds three records, and after the open Count reports all three. Race and Hondai come
// from the third, the last one in the file.
TEST_F(RaceOpenTest, JvOpenTakesTheLastRecordOfTheRaceFolder) {
    m_race.write("2024/20240106/RA202401060511.txt", ra('2', "01") + ra('2', "02") + ra('7', "03", "三つ目"));
    JvDen d;
    // The name is passed without ".txt" and relative to the race folder.
    EXPECT_TRUE(d.Jv_Open(m_folders, "2024/20240106/RA202401060511"));
    EXPECT_EQ(d.File(), kTrue);
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Race(), "03");
    EXPECT_EQ(d.Hondai(), "三つ目");
}

// A copy present only in the odds folder does not count, so the open fails and File turns kFalse.
TEST_F(RaceOpenTest, RaceRecordOnlyInTheOddsFolderIsNotFound) {
    m_odds.write("2024/20240106/RA202401060511.txt", ra('2', "11"));
    JvDen d;
    EXPECT_FALSE(d.Jv_Open(m_folders, "2024/20240106/RA202401060511"));
    EXPECT_EQ(d.File(), kFalse);
}

// Each reader first loads a record successfully and then fails to open a missing file through a
// different opener. Only File changes; the decoded fields still come from the earlier record.
TEST_F(RaceOpenTest, MissingFileKeepsThePreviousRecord) {
    auto raPath = m_race.write("RA.txt", ra('2', "07", "前のレース"));
    auto sePath = m_race.write("SE.txt", se('7', "04"));
    auto hrPath = m_race.write("HR.txt", hr("12"));
    JvDen d;
    JvSei s;
    JvPay p;
    ASSERT_TRUE(d.Jv_Open_Loop(raPath));
    ASSERT_TRUE(s.Jv_Open(sePath));
    ASSERT_TRUE(p.Jv_Open(hrPath));
    EXPECT_FALSE(d.Jv_Open(m_folders, "missing"));
    EXPECT_FALSE(s.Jv_Open_Loop(m_race.path() / "missing.txt"));
    EXPECT_FALSE(p.Jv_Open_AUTO(m_folders, "missing.txt"));
    EXPECT_EQ(d.File(), kFalse);
    EXPECT_EQ(s.File(), kFalse);
    EXPECT_EQ(p.File(), kFalse);
    EXPECT_EQ(d.Hondai(), "前のレース");
    EXPECT_EQ(s.Uma(), "4");
    EXPECT_EQ(p.Tosu(), "12");
}

// Jv_OLD loads the file's last record only when its kind is 7, 8, 9, A or B; for 2, 5 or 0 File
// turns kFalse. Count still reports both records either way.
TEST_F(RaceOpenTest, JvOldAcceptsOnlyFinalOrAbandonedRaces) {
    struct Case {
        char kind;
        Flag file;
    };
    for (const Case& c : {Case{'2', kFalse}, Case{'5', kFalse}, Case{'0', kFalse}, Case{'7', kTrue}, Case{'8', kTrue},
                          Case{'A', kTrue}, Case{'B', kTrue}, Case{'9', kTrue}}) {
        auto path = m_race.write("RA.txt", ra('7', "01", "古い") + ra(c.kind, "02", "新しい"));
        JvDen d;
        // A record already in the buffer before the open shows whether Jv_OLD replaced it or
        // cleared it.
        d.setBytes(ra('7', "05", "前の記録"));
        d.Jv_OLD(path);
        EXPECT_EQ(d.File(), c.file) << c.kind;
        EXPECT_EQ(d.Count(), 2);
        if (c.file == kTrue) {
            EXPECT_EQ(d.Hondai(), "新しい") << c.kind;
        }
    }
    // A race card is refused and nothing of the previous record is left behind.
    auto path = m_race.write("RA.txt", ra('2', "02"));
    // After a refused race card the whole buffer is zero bytes, so a reader such as Race returns
    // two NULs rather than the earlier record's fields.
    JvDen d;
    d.setBytes(ra('7', "05", "前の記録"));
    d.Jv_OLD(path);
    EXPECT_EQ(d.bytes(), std::string(JvDen::kLength, '\0'));
    EXPECT_EQ(d.Race(), std::string(2, '\0'));
    // A missing file clears the buffer too.
    d.setBytes(ra('7', "05", "前の記録"));
    // A missing file makes Jv_OLD return false and also zeroes the buffer, unlike the Jv_Open
    // openers, which keep the previous record.
    EXPECT_FALSE(d.Jv_OLD(m_race.path() / "missing.txt"));
    EXPECT_EQ(d.bytes(), std::string(JvDen::kLength, '\0'));
}

// Jv_Open_AUTO takes the odds-folder copy while the race folder holds only a race card (kind 2). A
// race-folder result of kind 3 or 7 wins over the odds copy. When one folder is empty, the other
// is used. With neither file, File turns kFalse and the record set before the open stays.
TEST_F(RaceOpenTest, SeiAutoPrefersTheOddsFolderUntilTheRaceFolderHasAResult) {
    const std::string name = "2024/20240106/SE20240106051101.txt";
    struct Case {
        const char* what;
        std::string race;  // empty: no file
        std::string odds;
        Flag file;
        std::string uma;
    };
    // Three bytes are shorter than one record, so the odds copy holds no whole record and the race
    // card is kept.
    const std::string shortRecord = "SE5";  // less than one record
    for (const Case& c : {
             Case{"race card in the race folder, result in the odds folder", se('2', "01"), se('5', "02"), kTrue, "2"},
             Case{"final result in the race folder", se('7', "01"), se('5', "02"), kTrue, "1"},
             Case{"provisional result in the race folder", se('3', "01"), se('5', "02"), kTrue, "1"},
             Case{"race card only", se('2', "01"), "", kTrue, "1"},
             Case{"odds folder only", "", se('2', "02"), kTrue, "2"},
             Case{"odds copy cut short keeps the race card", se('2', "01"), shortRecord, kTrue, "1"},
             Case{"neither", "", "", kFalse, "9"},
         }) {
        TempDir race;
        TempDir odds;
        if (!c.race.empty()) race.write(name, c.race);
        if (!c.odds.empty()) odds.write(name, c.odds);
        JvSei s;
        // A kind-7 record with horse 09 is loaded first, so Uma of "9" shows that no file replaced
        // it.
        s.setBytes(se('7', "09"));
        s.Jv_Open_AUTO(Folders{race.dir(), "", odds.dir(), "", ""}, name);
        EXPECT_EQ(s.File(), c.file) << c.what;
        EXPECT_EQ(s.Uma(), c.uma) << c.what;
    }
}

// With only the odds-folder copy the open succeeds with 14 runners. Once the race folder has the
// file, its copy (16 runners) is read instead.
TEST_F(RaceOpenTest, PayAutoFallsBackToTheOddsFolder) {
    const std::string name = "2024/20240106/HR202401060511.txt";
    m_odds.write(name, hr("14"));
    JvPay p;
    EXPECT_TRUE(p.Jv_Open_AUTO(m_folders, name));
    EXPECT_EQ(p.Tosu(), "14");
    m_race.write(name, hr("16"));
    EXPECT_TRUE(p.Jv_Open_AUTO(m_folders, name));
    EXPECT_EQ(p.Tosu(), "16");
}

// Count rounds the file size over the record length, so a 100-byte tail adds nothing while a
// 1000-byte tail raises Count to 3. Only whole records are loaded, so Race stays 02 in every case.
TEST_F(RaceOpenTest, PartialLastRecordIsNeverLoaded) {
    struct Case {
        const char* what;
        std::size_t tail;  // bytes of a cut-off third record
        int count;
        Flag file;
        std::string race;
    };
    for (const Case& c : {Case{"no tail", 0, 2, kTrue, "02"}, Case{"a small tail", 100, 2, kTrue, "02"},
                          Case{"most of a record", 1000, 3, kTrue, "02"}}) {
        std::string third = ra('7', "03");
        auto path = m_race.write("RA.txt", ra('7', "01") + ra('7', "02") + third.substr(0, c.tail));
        JvDen d;
        d.Jv_Open_Loop(path);
        EXPECT_EQ(d.Count(), c.count) << c.what;
        EXPECT_EQ(d.File(), c.file) << c.what;
        EXPECT_EQ(d.Race(), c.race) << c.what;
    }
    // Less than one record: nothing to load, the previous record stays.
    auto path = m_race.write("SE.txt", se('7', "05").substr(0, 200));
    // This file holds 200 bytes of one record. Count is 0, Jv_OLD returns false and the record
    // loaded before the call stays.
    JvSei s;
    s.setBytes(se('7', "09"));
    EXPECT_FALSE(s.Jv_OLD(path));
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Uma(), "9");
}

// KS_Open keeps the file open and clears the buffer; KS_READ(n) then loads record n, counted from
// 1. The trailing CR LF is too short to count as a record, so Count stays 3.
TEST_F(RaceOpenTest, KeptOpenFileReadsRecordByRecord) {
    auto path = m_race.write("Jvinfo.txt", ra('1', "01") + ra('2', "02") + ra('7', "03") + "\r\n");
    JvDen d;
    d.setBytes(ra('7', "09", "前"));
    ASSERT_TRUE(d.KS_Open(path));
    EXPECT_EQ(d.bytes(), std::string(JvDen::kLength, '\0'));  // cleared before anything is read
    EXPECT_EQ(d.Count(), 3);
    std::vector<std::string> races;
    for (int n = 1; n <= d.Count(); ++n) {
        ASSERT_TRUE(d.KS_READ(n));
        // The kind-1 record fails DataKubunFlag, so only races 02 and 03 are collected.
        if (d.DataKubunFlag()) races.push_back(d.Race());
    }
    EXPECT_EQ(races, (std::vector<std::string>{"02", "03"}));
    // Reading past the last record fails and leaves record 03 loaded. After KS_Close every read
    // fails.
    EXPECT_FALSE(d.KS_READ(4));
    EXPECT_EQ(d.Race(), "03");
    d.KS_Close();
    EXPECT_FALSE(d.KS_READ(1));

    // A failed KS_Open sets File to kFalse and leaves no file to read from.
    EXPECT_FALSE(d.KS_Open(m_race.path() / "missing.txt"));
    EXPECT_EQ(d.File(), kFalse);
    EXPECT_FALSE(d.KS_READ(1));
}

// Excel_ListView lists RA files in the folder whose names start with the prefix and end in four
// characters before ".txt". It skips course 30, other kinds and files without a whole record. Rows
// are sorted on the date, course and race key read from each record, not from the file name.
TEST_F(RaceOpenTest, RaceListKeepsJraCoursesSortedOnTheDate) {
    const std::string day = "2024/20240106/";
    auto race = [](std::string_view date, std::string_view baba, std::string_view no, std::string_view name) {
        return RecordBuilder("RA", JvDen::kLength)
            .put(3, "2")
            .raceKey(date, baba, no)
            .text(593, name)
            .put(615, "E")
            .put(635, "005")
            .put(698, "1600")
            .put(706, "23")
            .put(874, "1525")
            .put(882, "16")
            .str();
    };
    // A file holding a later date than its name sorts after the others.
    m_race.write(day + "RA202401060501.txt", race("20240107", "05", "01", "翌日"));
    // Ryakusyo6 is written with leading spaces, and the row must come back trimmed.
    m_race.write(day + "RA202401060511.txt", race("20240106", "05", "11", "  中山金杯"));
    m_race.write(day + "RA202401060611.txt", race("20240106", "06", "11", "京都金杯"));
    m_race.write(day + "RA202401063011.txt", race("20240106", "30", "11", "地方"));  // not a JRA course
    m_race.write(day + "RA202401061011.txt", race("20240106", "10", "11", "小倉"));
    m_race.write(day + "RA20240106051.txt", race("20240106", "05", "01", "短い名前"));  // not ????.txt
    m_race.write(day + "SE202401060511.txt", race("20240106", "05", "11", "別の種類"));
    m_race.write(day + "RA202401060512.txt", "RA2");  // no whole record

    auto rows = JvDen::Excel_ListView(m_folders.race + day, "RA20240106");
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(r.DateBabaRace);
    // The RA202401060501 file holds 2024-01-07, so its key 202401070501 sorts last although its
    // name sorts first.
    EXPECT_EQ(keys, (std::vector<std::string>{"202401060511", "202401060611", "202401061011", "202401070501"}));
    const RaceListRow& r = rows[0];
    EXPECT_EQ(r.Baba, "東京");
    EXPECT_EQ(r.Race, "11");
    // Condition 005 gives Class 500, and TrackKyori joins the short track of code 23 with the
    // distance at 698 (ダ and 1600).
    EXPECT_EQ(r.Class, "500");
    EXPECT_EQ(r.Ryakusyo6, "中山金杯");
    EXPECT_EQ(r.Tosu, "16");
    EXPECT_EQ(r.TrackKyori, "ダ1600");
    EXPECT_EQ(r.StartTime, "15:25");
    EXPECT_EQ(r.xDate, "20240106");

    // A folder that does not exist yields an empty list, not a failure.
    EXPECT_TRUE(JvDen::Excel_ListView(m_folders.race + "2030/", "RA").empty());
}

}  // namespace
}  // namespace velbrook
