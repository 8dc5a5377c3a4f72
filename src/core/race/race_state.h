#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/grid/color.h"
#include "core/grid/grid.h"
#include "core/records/change_records.h"
#include "core/records/jv_den.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_rec.h"
#include "core/records/odds_readers.h"

namespace velbrook {

// Ranks 1..5 of the race viewer's marks.
inline constexpr std::array<Rgb, 5> kRankPalette{0xFFC0C0, 0x80FFFF, 0xFFFF80, 0xC0FFC0, 0xE0E0E0};

// The colour of a rank text ("1".."maxRank", compared as text); none for any other text.
std::optional<Rgb> RankColor(const std::string& rankText, int maxRank = 5);
// Gives the cell the colour of rankText when it names a rank up to maxRank; other cells keep theirs.
void MarkRank(Cell& cell, const std::string& rankText, int maxRank);

// One past run of a runner (filled when the race card is built).
struct ZensoRec {
    std::string Interval;
    std::string Ryakusyo3;
    std::string Baba, BabaNo;
    std::string JvDate;
    std::string Ninki;
    std::string Kisi, Futan, Batai;
    std::string Chaku;
    std::string ChakuNyusen;
    std::string WinName;
    std::string Time, TimeDiff, HaronTimeL3;
    std::string Corner34;
    std::string Kyakusitu, IjoRyaku;
    std::string DmRank;
    std::string Jotai;
    std::string Class;
    std::string TrackKyori;
    std::string Tosu;
    std::string TextA, TextB;
};

// One runner of the current race. LoadRace fills the entry, odds, weight, data-mining, result
// and change fields; the race card fills the record texts, prizes, pedigree and past runs.
struct SyussoUma {
    Rgb WakColor = kWhite;
    Rgb WakFontColor = kBlack;
    std::int16_t Wak = 0;
    std::string UmaNo;
    std::string Bamei;
    std::string Minarai;
    std::string Futan;
    std::string Chaku;
    std::string KettoNo;
    std::int16_t KisiChange = 0;
    std::string Kisi, KisiCode;
    std::string Chok, ChokCode;
    std::string Syozoku;
    std::int16_t Age = 0;
    std::string Sex;
    std::string Batai, Zogen;
    std::string xDate;
    std::string TanOdds, FukOddsL, FukOddsH;
    std::string UmarenRank;
    std::string FukNinki, TanNinki;
    std::string DmRank, DmTime, DmGosaP, DmGosaM;
    std::string Time, TimeDiff, Chakusa, ChakuNyusen, Kyakusitu, Ijo4;
    std::string Ijo, IjoRyaku;
    std::string SogoText;
    std::int16_t SogoCount = 0;
    std::array<std::string, 8> BabaText;    // [1..7]
    std::array<std::string, 13> JotaiText;  // [1..12]
    std::array<std::string, 7> KyoriText;   // [1..6]
    std::string KyakusituText;
    std::string HonsyoRuikei, SyutokuRuikei;
    std::string Fukusyoku;
    std::string BanusiCode;
    std::array<std::string, 15> KettoBamei;  // [0..14]
    std::string KettoText;
    std::string KisiText;
    std::array<ZensoRec, 9> Zenso;  // [1..8], newest first
    std::int16_t ZensoCount = 0;

    // Not a field of the runner record: true when its runner file was found. A runner without
    // one keeps an empty record and an empty grid row.
    bool present = false;
    // True when the runner file carries result data (JvSei.DataFile).
    bool hasResult = false;
};

// The race picked in the main window. Replaced as a whole by every LoadRace; the other windows
// only read it.
struct RaceState {
    std::int16_t RaceTosu = 0;
    // Runners by horse number: RaceUma[1..RaceTosu]; element 0 is unused.
    std::vector<SyussoUma> RaceUma = std::vector<SyussoUma>(1);
    std::int16_t DmTopUma = 0;
    std::vector<std::string> ZensoFiles;
    std::int32_t ZensoFileCount = 0;

    JvDen CurDen;
    JvPay CurPay;
    vWak CurWak;
    vUma CurUma;
    vWide CurWide;
    vTan CurTan;
    vFuk CurFuk;
    vTan3 CurTan3;
    vTkg CurTkg;
    vDmt CurDmt;
    JvRec CurRec;

    // What the race was loaded from: the day folder (YYYY/YYYYMMDD/), the race key and the odds
    // snapshot key the odds readers were opened with (empty: latest).
    std::string dayDir;
    std::string raceKey;
    std::string oddsKey;

    // The main window's runner grid and its status panels 1 and 2.
    Grid mainGrid;
    std::string panel1;
    std::string panel2;
    // Course, race number, name and class: the title printed above a grid of this race.
    std::string printTitle;

    // True once a race was loaded (even one whose files are missing).
    bool loaded() const { return !raceKey.empty(); }
    // True when the odds of the race exist (CurWak.File is -1).
    bool hasOdds() const { return CurWak.File() == kTrue; }
    // Runner n, or nullptr outside 1..RaceTosu.
    const SyussoUma* uma(int n) const;
};

}  // namespace velbrook
