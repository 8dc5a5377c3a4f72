#pragma once

#include <array>
#include <string>
#include <vector>

namespace velbrook::demo {

// Plain descriptions of what one record says; the build functions turn them into the exact
// bytes of the record kind. Codes are the data service's codes as text.

struct RaceKeyData {
    std::string date;  // yyyymmdd
    std::string baba;  // course code
    int kaiji = 1;
    int nichi = 1;
    int race = 1;
    std::string key() const;  // yyyymmdd + course + race
};

struct RaData {
    RaceKeyData key;
    char dataKubun = '2';
    std::string makeDate;
    std::string youbi = "1";  // weekday code
    std::string hondai, ryakusyo10, ryakusyo6, ryakusyo3;
    int kai = 0;  // edition of a graded race
    char grade = ' ';
    std::string syubetu = "13";
    std::string kigo = "000";
    std::string jyuryo = "3";
    std::array<int, 5> joken{};  // condition codes per age group (0 = blank)
    int kyori = 1600;
    std::string trackCd = "17";
    std::array<long long, 7> honsyokin{};  // prize in units of 100 yen
    std::string hassoTime = "1000";        // hhmm
    int torokuTosu = 0, syussoTosu = 0, nyusenTosu = 0;
    char tenko = '0', siba = '0', dirt = '0';
};

struct SeData {
    RaceKeyData key;
    char dataKubun = '2';
    std::string makeDate;
    int wak = 0, umaban = 0;
    std::string ketto, bamei;
    std::string umaKigo = "00";
    char sex = '1';
    std::string keiro = "03";
    int age = 3;
    char tozai = '1';
    std::string chokCode, chokRyaku;
    std::string banusiCode, banusiName, fukusyoku;
    int futan = 550;  // tenths of kg
    int futanBefore = 0;
    bool blinker = false;
    std::string kisiCode, kisiCodeBefore, kisiRyaku, kisiRyakuBefore;
    char minarai = '0', minaraiBefore = '0';
    int batai = 0;         // 0 = not announced (blank)
    char zogenFugo = ' ';  // '+', '-', ' '
    int zogenSa = -1;      // -1 = blank
    char ijo = '0';
    int nyusen = 0, kakutei = 0;
    int time = 0;  // m sss tenths as stored, e.g. 1345
    std::string chakusa = "   ";
    std::array<int, 4> corner{};
    int odds = -1;                            // tenths; -1 = blank, 0 = cancelled
    int ninki = -1;                           // -1 = blank
    long long honsyokin = 0, fukasyokin = 0;  // units of 100 yen
    int haronL3 = 0;                          // tenths; 0 = blank
    std::array<std::string, 3> chakuKetto, chakuName;
    int timeDiff = 9999;                                   // tenths; 9999 = none
    int dmTime = 0, dmGosaP = 0, dmGosaM = 0, dmRank = 0;  // 0 = blank
    char kyakusitu = '0';
};

struct PayEntry {
    std::string kumi;  // combination digits as stored ("03", "0306", "070112")
    long long pay = 0;
    int ninki = 0;
};

struct HrData {
    RaceKeyData key;
    char dataKubun = '2';
    std::string makeDate;
    int torokuTosu = 0, syussoTosu = 0;
    std::array<char, 9> henkan{'0', '0', '0', '0', '0', '0', '0', '0', '0'};
    std::array<char, 28> henkanUma{};  // '0'/'1', NUL = '0'
    std::vector<PayEntry> tan, fuk, wak, uma, wide, tan2, fuk3, tan3;
};

// Odds of one snapshot. Values are in tenths; -1 = not offered (blank), 0 = cancelled ("-").
struct OddsData {
    RaceKeyData key;
    char dataKubun = '1';
    std::string makeDate;
    std::string happyo;  // MMddhhmm
    int torokuTosu = 0, syussoTosu = 0;
    char saleFlag = '7';
    std::vector<int> tan, fukLow, fukHigh;  // per horse 1..n (index 0 = horse 1)
    std::vector<int> tanNinki, fukNinki;
    std::array<std::array<int, 9>, 9> wak{};  // [a][b], a <= b; -1 = blank
    std::array<std::array<int, 9>, 9> wakNinki{};
    std::vector<std::vector<int>> uma, wideLow, wideHigh, tan2;  // [a][b] 1-based (size 19)
    std::vector<std::vector<int>> umaNinki, wideNinki, tan2Ninki;
    // trio / trifecta by combination index (size 817 / 4897), 1-based
    std::vector<int> fuk3, fuk3Ninki, tan3, tan3Ninki;
    long long votesTan = 0, votesFuk = 0, votesWak = 0, votesUma = 0, votesWide = 0, votesTan2 = 0, votesFuk3 = 0,
              votesTan3 = 0;
};

struct UmData {
    std::string ketto, makeDate, birthDate, bamei, bameiKana;
    char dataKubun = '1';
    std::string umaKigo = "00";
    char sex = '1', hinsyu = '1';
    std::string keiro = "03";
    std::array<std::string, 14> ancestorNo, ancestorName;
    char tozai = '1';
    std::string chokCode, chokRyaku, breederCode, breeder, sanchi, banusiCode, banusi;
    long long honsyoHeichi = 0, honsyoSyogai = 0, syutokuHeichi = 0, syutokuSyogai = 0;  // 100 yen
    std::array<int, 6> chakuSogo{};
    std::array<std::array<int, 6>, 7> chakuBaba{};
    std::array<std::array<int, 6>, 12> chakuJotai{};
    std::array<std::array<int, 6>, 6> chakuKyori{};
    std::array<int, 4> kyakusitu{};
};

struct JusyoWin {
    std::string date;  // yyyymmdd
    std::string ryakusyo10, bamei;
};

struct PersonData {  // KS and CH
    std::string code, makeDate, birthDate, name, kanaMyoji, kanaName, ryaku, syotai;
    char dataKubun = '1';
    char tozai = '1';
    std::string chokCode, chokRyaku;            // KS only
    std::vector<JusyoWin> jusyo;                // up to 3, newest first
    std::array<std::array<int, 6>, 3> chaku{};  // this year, last year, career
};

struct BnData {
    std::string code, makeDate, name, kana, fukusyoku;
    char dataKubun = '1';
    std::array<long long, 2> honsyokin{}, fukasyokin{};  // units of 100 yen
    std::array<std::array<int, 6>, 2> chaku{};
    std::array<int, 2> setYear{};
};

struct RcHolder {
    std::string ketto, bamei, kisi;
    int futan = 550;
};

struct RcData {
    std::string makeDate;
    char dataKubun = '1';
    char recInfoKubun = '1';
    RaceKeyData key;  // of the race that set the record
    int kyori = 1600;
    std::string trackCd = "17";
    char recKubun = '2';
    int recTime = 0;                // m ss t as stored
    std::vector<RcHolder> holders;  // up to 3
};

struct HcData {
    std::string makeDate;
    char tresen = '0';
    std::string date, time;  // yyyymmdd, hhmm
    std::string ketto;
    int haron4 = 0, lap4 = 0, haron3 = 0, lap3 = 0, haron2 = 0, lap2 = 0, lap1 = 0;  // tenths
};

struct TkEntry {
    int no = 0;
    std::string ketto, bamei, umaKigo = "00";
    char sex = '1', tozai = '1';
    std::string chokCode, chokRyaku;
    int futan = 0;  // tenths; 0 = blank
    char koryu = '0';
};

struct TkData {
    RaceKeyData key;
    char dataKubun = '1';
    std::string makeDate, hondai, ryakusyo10, ryakusyo6;
    char grade = ' ';
    std::string syubetu = "13";
    int jokenYoungest = 999;
    int kyori = 1600;
    std::string trackCd = "17";
    std::vector<TkEntry> entries;
};

struct WhEntry {
    int umaban = 0;
    std::string bamei;
    int batai = 0;
    char fugo = ' ';
    int sa = 0;
};

struct WhData {
    RaceKeyData key;
    std::string makeDate, happyo;
    std::vector<WhEntry> entries;
};

struct DmEntry {
    int umaban = 0;
    int time = 0, gosaP = 0, gosaM = 0;  // time as m ss hh (5 digits)
};

struct DmData {
    RaceKeyData key;
    char dataKubun = '1';
    std::string makeDate, makeTime;  // hhmm
    std::vector<DmEntry> entries;
};

struct WeData {
    RaceKeyData key;  // race unused
    std::string makeDate, happyo;
    char henko = '1';
    char tenko = '0', siba = '0', dirt = '0', tenkoBefore = '0', sibaBefore = '0', dirtBefore = '0';
};

struct AvData {
    RaceKeyData key;
    char dataKubun = '1';  // 1 scratched, 2 excluded
    std::string makeDate, happyo, bamei;
    int umaban = 0;
};

struct JcData {
    RaceKeyData key;
    std::string makeDate, happyo, bamei;
    int umaban = 0;
    int futan = 0, futanBefore = 0;
    std::string kisiCode, kisi, kisiCodeBefore, kisiBefore;
    char minarai = '0', minaraiBefore = '0';
};

struct TcData {
    RaceKeyData key;
    std::string makeDate, happyo, hassoTime, hassoTimeBefore;
};

struct CcData {
    RaceKeyData key;
    std::string makeDate, happyo;
    int kyori = 0, kyoriBefore = 0;
    std::string trackCd, trackCdBefore;
    char jiyu = '4';
};

std::string buildRA(const RaData& d);
std::string buildSE(const SeData& d);
std::string buildHR(const HrData& d);
std::string buildO1(const OddsData& d);
std::string buildO2(const OddsData& d);
std::string buildO3(const OddsData& d);
std::string buildO4(const OddsData& d);
std::string buildO5(const OddsData& d);
std::string buildO6(const OddsData& d);
std::string buildUM(const UmData& d);
std::string buildKS(const PersonData& d);
std::string buildCH(const PersonData& d);
std::string buildBN(const BnData& d);
std::string buildRC(const RcData& d);
std::string buildHC(const HcData& d);
std::string buildTK(const TkData& d);
std::string buildWH(const WhData& d);
std::string buildDM(const DmData& d);
std::string buildWE(const WeData& d);
std::string buildAV(const AvData& d);
std::string buildJC(const JcData& d);
std::string buildTC(const TcData& d);
std::string buildCC(const CcData& d);

}  // namespace velbrook::demo
