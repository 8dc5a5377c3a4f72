#pragma once

#include <optional>
#include <string>

#include "core/grid/grid.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// The pair lists ("マルチ", "人気"): row number, win popularities, pair, the quinella, wide,
// both exacta and bracket odds (columns 3..7), their combination texts (8..12), place popularities.
enum PairColumn : int {
    kPairNo = 0,
    kPairTanNinki,
    kPairUma,
    kPairUmaren,
    kPairWide,
    kPairUmatanAB,
    kPairUmatanBA,
    kPairWakren,
    kPairUmarenText,
    kPairWideText,
    kPairUmatanABText,
    kPairUmatanBAText,
    kPairWakrenText,
    kPairFukNinki,
    kPairColumns
};
// The triple lists ("マルチ３", "人気３"): row number, win popularities (of C, A, B in "マルチ３",
// of A, B, C in "人気３"), triple, the trio odds and the six trifecta orders ABC .. CBA (columns
// 3..9), then their combination texts (10..16).
enum TripleColumn : int {
    kTripleNo = 0,
    kTripleTanNinki,
    kTripleUma,
    kTripleSanrenpuku,
    kTripleABC,
    kTripleACB,
    kTripleBAC,
    kTripleBCA,
    kTripleCAB,
    kTripleCBA,
    kTripleSanrenpukuText,
    kTripleABCText,
    kTripleColumns = 17
};

Grid PairListLayout();
Grid TripleListLayout();

// "( 01-05 )", "(01-05-12)", "01-05" and "01-05-12" (ascending): the list texts.
std::string NinkiPair(int x, int y);
std::string NinkiTrio(int x, int y, int z);
std::string UmaPair(int a, int b);
std::string UmaTrio(int a, int b, int c);

// The multi-odds constructions of the "マルチオッズ" options.
enum class MultiMode : int { Box = 0, Formation, Axis2, Axis1 };

struct ComboLists {
    Grid pairs;    // "マルチ" (or "人気")
    Grid triples;  // "マルチ３" (or "人気３")
};

// The pair and triple rows the marks make under a construction (loop orders as the options
// describe them). Nothing when the race has no win odds or the marks do not suffice: box and
// both flows need a "◎", the formation a "◎" or a "○".
std::optional<ComboLists> MultiSelect(const RaceState& race, MultiMode mode, const UmaMark& marks);

// Every pair and triple holding horse h (0 means 1): pair row j for each horse j (the row of h
// itself holding only its number), then the triples (h, j, c), j < c. Nothing without win odds
// or for a horse beyond the runners.
std::optional<ComboLists> MultiUma(const RaceState& race, int horse);

// All pairs of the race's runners in popularity order: quinella order (0: one row per pair,
// ranked on the quinella odds) or exacta order (1: one row per ordered pair, on the exacta odds).
// Combinations without odds (cancelled, scratched, none sold) follow every one with odds.
// Nothing without the win odds or the ordering type's odds.
std::optional<Grid> NinkiList(const RaceState& race, int order);
// The same for triples: trio order (0) or trifecta order (1).
std::optional<Grid> NinkiList3(const RaceState& race, int order);

}  // namespace velbrook
