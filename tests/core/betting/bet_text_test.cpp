#include "core/betting/bet_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

// Each row as "place race type a,b,c odds stake".
std::vector<std::string> rows(const BetList& list) {
    std::vector<std::string> out;
    for (const BetLine& l : list.lines()) {
        std::string n = l.uma1;
        if (!l.uma2.empty()) n += "," + l.uma2;
        if (!l.uma3.empty()) n += "," + l.uma3;
        out.push_back(l.place + " " + l.race + " " + l.type + " " + n + " " + l.odds + " " + l.stake);
    }
    return out;
}

std::vector<std::string> parse(const std::string& text, char sep = ' ') {
    BetList list;
    ParseBetText(list, text, sep);
    return rows(list);
}

using Rows = std::vector<std::string>;

TEST(BetText, EverySpellingOfTheTableNormalises) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> table{
        {"札幌", {"札幌", "札", "S", "SP"}},
        {"函館", {"函館", "函", "H", "HK"}},
        {"福島", {"福島", "福", "FK"}},
        {"新潟", {"新潟", "新", "N", "NG"}},
        {"東京", {"東京", "東", "TK"}},
        {"中山", {"中山", "中", "NK"}},
        {"中京", {"中京", "名", "C", "CK"}},
        {"京都", {"京都", "京", "K", "KT"}},
        {"阪神", {"阪神", "阪", "HN"}},
        {"小倉", {"小倉", "小", "KK", "KR", "CR"}},
        {"単勝", {"単勝", "単", "T"}},
        {"複勝", {"複勝", "複", "F"}},
        {"枠連", {"枠連", "枠", "W"}},
        {"馬連", {"馬連", "馬", "U"}},
        {"ワイド", {"拡馬", "拡", "ﾜｲﾄﾞ", "ﾜ", "WA", "WIDE", "WD", "WI"}},
        {"馬単", {"馬単", "UT"}},
        {"３連複", {"3連複", "三連複", "ﾄﾘﾌﾟﾙ", "ﾄ", "TRIPLE", "TR", "SF"}},
        {"３連単", {"3連単", "三連単", "ｽﾄﾚｰﾄ", "ｽ", "STRAIGHT", "ST"}},
        {"人気別", {"人気別", "NO"}},
        {"単勝別", {"単勝別", "TO"}},
        {"複勝L別", {"複勝L別", "FL"}},
        {"複勝H別", {"複勝H別", "FH"}},
    };
    for (const auto& [name, spellings] : table) {
        for (const std::string& s : spellings) EXPECT_EQ(NormaliseBetField(s), name) << s;
    }
    for (const char* same : {"11R", "1-2", "ワイド", "100", "X", "tk"}) EXPECT_EQ(NormaliseBetField(same), same);

    // Whole lines are narrowed and upper-cased first: full-width, lower-case and kana spellings
    // all read.
    EXPECT_EQ(parse("ｔｋ １１Ｒ ｗｉｄｅ １－２ １００"), (Rows{"東京 11 ワイド 1,2  100"}));
    EXPECT_EQ(parse("hn 1r ストレート 1-2-3 100"), (Rows{"阪神 1 ３連単 1,2,3  100"}));
    EXPECT_EQ(parse("小倉 2R トリプル 3-2-1 200"), (Rows{"小倉 2 ３連複 1,2,3  200"}));
    EXPECT_EQ(parse("　京都　3R　ワイド　4-5　300　"), (Rows{"京都 3 ワイド 4,5  300"}));
}

TEST(BetText, StakesTakeTheirLastTwoDigitsAsZeros) {
    EXPECT_EQ(parse("東京 11R 馬連 1-2 100"), (Rows{"東京 11 馬連 1,2  100"}));
    EXPECT_EQ(parse("東京 11R 馬連 1-2 150"), (Rows{"東京 11 馬連 1,2  100"}));
    EXPECT_EQ(parse("東京 11R 馬連 1-2 1050"), (Rows{"東京 11 馬連 1,2  1000"}));
    // Under 100, or before the group, is no stake.
    EXPECT_EQ(parse("東京 11R 馬連 1-2 99"), Rows{});
    EXPECT_EQ(parse("東京 11R 馬連 100 1-2"), Rows{});
}

TEST(BetText, NumberGroupsGenerateTheirBets) {
    struct Case {
        const char* type;
        const char* group;
        Rows bets;
    };
    const Case cases[] = {
        {"馬連", "1-2-3", {"1,2", "1,3", "2,3"}},
        {"馬連", "5-3", {"5,3"}},  // as written, not re-sorted
        {"ワイド", "1-2,3,4", {"1,2", "1,3", "1,4"}},
        {"枠連", "3-3-8", {"3,3", "3,8", "3,8"}},  // a bracket may pair with itself
        {"枠連", "1-9", {}},                       // no bracket 9
        {"馬単", "1=2", {"1,2", "2,1"}},
        {"馬単", "1-2-3", {"1,2", "1,3", "2,3"}},
        {"馬単", "1=2=3", {"1,2", "1,3", "2,1", "2,3", "3,1", "3,2"}},
        {"馬単", "5,6,7", {"5,6", "5,7"}},  // (the reader never takes such a field as a group)
        {"馬単", "5-6,7", {"5,6", "5,7"}},
        {"馬単", "5=6,7", {"5,6", "6,5", "5,7", "7,5"}},
        {"３連複", "3-1-2-4", {"1,2,3", "1,3,4", "2,3,4", "1,2,4"}},
        {"３連複", "7-1,3,5", {"1,3,7", "1,5,7"}},
        {"３連単", "1-2,3,4", {"1,2,3", "1,2,4"}},
        {"３連単", "1-2-3-4", {"1,2,3", "1,2,4", "1,3,4", "2,3,4"}},
        {"３連単", "1=2=3", {"1,2,3", "1,3,2", "2,1,3", "2,3,1", "3,1,2", "3,2,1"}},
        {"３連単", "1=2,3,4", {"1,2,3", "1,2,4", "2,1,3", "2,1,4", "3,1,2", "3,2,1", "4,1,2", "4,2,1"}},
        {"３連単", "1-1-2", {}},  // the same horse twice is no bet
        {"馬連", "1-19", {}},     // no horse 19
        {"馬連", "1-0-2", {"1,2"}},
        {"馬連", "1-A", {}},
        {"馬連", "1-2=3", {}},
        {"単勝", "3-5-7", {"3", "5", "7"}},
        {"単勝", "12", {"12"}},
        {"複勝", "1=2", {"1"}},  // without "-": the group's value
    };
    for (const Case& c : cases) {
        Rows got;
        for (const auto& n : ExpandNumberGroup(c.type, c.group)) {
            std::string s = std::to_string(n[0]);
            if (n[1]) s += "," + std::to_string(n[1]);
            if (n[2]) s += "," + std::to_string(n[2]);
            got.push_back(s);
        }
        EXPECT_EQ(got, c.bets) << c.type << " " << c.group;
    }
    EXPECT_EQ(ExpandNumberGroup("３連単", "1=2=3=4=5=6=7=8=9=10=11=12=13=14=15=16=17=18").size(), 2700u);
    EXPECT_EQ(ExpandNumberGroup("３連単", "1=2=3", 4).size(), 4u);
}

TEST(BetText, LinesOfTheEdgeCases) {
    EXPECT_EQ(parse("東京 11R 馬連 1-2-3 100"),
              (Rows{"東京 11 馬連 1,2  100", "東京 11 馬連 1,3  100", "東京 11 馬連 2,3  100"}));
    EXPECT_EQ(parse("東京 11R 馬単 1=2 100"), (Rows{"東京 11 馬単 1,2  100", "東京 11 馬単 2,1  100"}));
    EXPECT_EQ(parse("東京 11R ３連単 1-2,3,4 100"), (Rows{"東京 11 ３連単 1,2,3  100", "東京 11 ３連単 1,2,4  100"}));
    EXPECT_EQ(parse("東京 11R 馬連 1,2,3 100"), Rows{});
    EXPECT_EQ(parse("東京 11R 単勝 19 100"), Rows{});
    EXPECT_EQ(parse("東京 11R 単勝 18 100"), (Rows{"東京 11 単勝 18  100"}));
    // Odds and a time are kept apart from numbers and stake.
    EXPECT_EQ(parse("東京 11R 15:40 馬連 5-12 23.5 1000"), (Rows{"東京 11 馬連 5,12 23.5 1000"}));
    EXPECT_EQ(parse("東京 11R 単勝 0.0 5 100"), (Rows{"東京 11 単勝 5  100"}));
}

TEST(BetText, VenueRaceTypeAndDateCarryOverLines) {
    const std::string text =
        "2024年 5月 26日\r\n"
        "東京\r\n"
        "11R 馬連\r\n"
        "1-2 100\r\n"   // venue, race and type from the lines before
        "3-4 23.5\r\n"  // no stake: stakes and odds start afresh on each line
        "ワイド 5-6 200\r\n"
        "9R 7-8 300\r\n"                         // a race clears the bet type
        "京都 1R 単勝 1 100\r\n"                 // a venue clears race and type
        "2024年 6月 1日 阪神 2R 複勝 2 100\r\n"  // a year clears month and day, and they are set again
        "2023年 阪神 3R 複勝 3 100\r\n";         // a year alone: the weekday stays as it was
    EXPECT_EQ(parse(text), (Rows{"東京(日) 11 馬連 1,2  100", "東京(日) 11 ワイド 5,6  200", "京都(日) 1 単勝 1  100",
                                 "阪神(土) 2 複勝 2  100", "阪神(土) 3 複勝 3  100"}));

    // "日" is taken as the day while the day or the meeting number is open; two-digit years are
    // this century's; an impossible date leaves no weekday.
    EXPECT_EQ(parse("24年 05月 25日 3回 東京 8日 1R 単勝 1 100"), (Rows{"東京(土) 1 単勝 1  100"}));
    EXPECT_EQ(parse("24年 02月 30日 東京 1R 単勝 1 100"), (Rows{"東京 1 単勝 1  100"}));
    EXPECT_EQ(parse("26日 東京 1R 単勝 1 100"), (Rows{"東京 1 単勝 1  100"}));  // no month yet
}

TEST(BetText, CsvFilesSplitAtCommas) {
    const std::string csv =
        "東京,11R,馬連,1-2,12.5,1000\r\n"
        "\"京都\", 10R , \"３連複\" ,1-2-3, 300\n"
        "京都,10R,単勝,,5,,100\r"
        "中山,1R,馬連,1-2,3,4,100\n";  // in CSV a comma ends the field, so "1-2" is the whole group
    EXPECT_EQ(parse(csv, ','), (Rows{"東京 11 馬連 1,2 12.5 1000", "京都 10 ３連複 1,2,3  300", "京都 10 単勝 5  100",
                                     "中山 1 馬連 1,2  100"}));
}

TEST(BetText, LinesItCannotUseAddNothingAndTheReadingGoesOn) {
    const std::string text =
        "東京 11R 馬連 1-2\r\n"                      // no stake
        "11R 馬連 1-2 100\r\n"                       // (venue from the line before: used)
        "札幌 単勝 1 100\r\n"                        // no race
        "東京 ABCR 単勝 1 100\r\n"                   // no race number
        "東京 0R 単勝 1 100\r\n"                     // race 0
        "東京 1R 1 100\r\n"                          // no bet type
        "東京 1R 馬連 1-2 AUTO 自動 人気別 100\r\n"  // the ignored words change nothing
        "\x01\x02 garbage \xEF\xBF\xBD ====\r\n"
        "\r\n"
        "東京 1R 馬単 1-1 100\r\n"
        "東京 2R 単勝 3 100";
    BetList list;
    const BetParseResult r = ParseBetText(list, text, ' ');
    EXPECT_EQ(rows(list), (Rows{"東京 11 馬連 1,2  100", "東京 1 馬連 1,2  100", "東京 2 単勝 3  100"}));
    EXPECT_EQ(r.lines, 11);
    EXPECT_EQ(r.betLines, 3);
    EXPECT_EQ(r.added, 3);
    EXPECT_FALSE(r.full);
}

TEST(BetText, TheListStopsAt2700Rows) {
    BetList list;
    for (int i = 0; i < 2690; ++i) list.append(BetLine{});
    const BetParseResult r =
        ParseBetText(list, "東京 1R 馬連 1-2-3-4-5 100\r\n東京 2R 単勝 1 100\r\n", ' ');  // 10 + 1 bets
    EXPECT_EQ(list.size(), 2700u);
    EXPECT_EQ(r.added, 10);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(list.lines().back().race, "1");
}

TEST(BetText, FilesByExtension) {
    test::TempDir tmp;
    const auto bet = tmp.write("a.BET", encodeCp932("東京 11R 馬連 1-2 100\r\n"));
    const auto csv = tmp.write("b.csv", encodeCp932("東京,11R,馬連,1-2,100\r\n"));
    const auto txt = tmp.write("c.txt", encodeCp932("東京 11R 馬連 1-2 100\r\n"));
    EXPECT_EQ(BetFileSeparator(bet), ' ');
    EXPECT_EQ(BetFileSeparator(csv), ',');
    EXPECT_EQ(BetFileSeparator(txt), std::nullopt);

    BetList list;
    BetLine mine;
    mine.place = "mine";
    list.append(mine);
    EXPECT_EQ(ReadBetFile(list, bet).added, 1);
    EXPECT_EQ(ReadBetFile(list, csv).added, 1);
    const BetReadResult other = ReadBetFile(list, txt);
    EXPECT_FALSE(other.ok());
    const BetReadResult missing = ReadBetFile(list, tmp / "none.bet");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("none.bet"), std::string::npos);
    const BetReadResult folder = ReadBetFile(list, tmp.write("d.bet/x", "").parent_path());
    EXPECT_FALSE(folder.ok());
    // Failed reads leave the list as it was.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.lines()[0].place, "mine");
}

}  // namespace
}  // namespace velbrook
