#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/color.h"
#include "core/records/odds_format.h"
#include "core/records/odds_record.h"

namespace velbrook {

// Combination odds (quinella, wide, exacta, trio, trifecta): an array of entries from position
// 41, every combination of horses 1..18 in lexicographic order, each entry the horse numbers
// (2 bytes each), the odds and the popularity.
class ComboOddsRecord : public OddsRecord {
  public:
    // Entry k in array order.
    std::string zOdds(int k) const;
    std::string zUma(int k) const;
    std::string zUma1(int k) const { return entryHorse(k, 1); }
    std::string zUma2(int k) const { return entryHorse(k, 2); }

    // Horse at rank r of the last Odds_Ninki since the record was loaded; 0 before it.
    int RankUma(int r) const { return m_ranking.horseAt(r); }

    int entries() const { return m_layout.entries; }

  protected:
    struct Layout {
        int entries;
        int entryLength;
        int horses;      // horse numbers per entry
        int oddsOffset;  // odds field within the entry (0-based)
        int oddsLength;
        OddsForm form;
    };
    static constexpr int kBase = 41;

    ComboOddsRecord(std::size_t recordLength, bool textLines, Layout layout)
        : OddsRecord(recordLength, 18, textLines), m_layout(layout) {}

    std::string_view storedOdds(int k) const;
    // Odds text of entry k for combination members: empty when k names no entry or a horse
    // of the combination is beyond the runners.
    std::string comboOdds(int k, std::initializer_list<int> horses) const;
    // The entry's horse numbers, each right-aligned in 2, joined by "-".
    std::string comboUma(int k) const;
    std::string entryHorse(int k, int i) const;

    // Entry odds as numbers (tenths; -1 when the entry is skipped), parsed once per record.
    const std::vector<std::int32_t>& oddsTenths() const;
    // Sums per horse with each zero odds counted as `zero` tenths, then ranked.
    void rankHorses(const std::vector<std::int64_t>& sums) { m_ranking.rank(sums); }

    void onLoaded() override;

    HorseRanking m_ranking;

  private:
    Layout m_layout;
    mutable std::vector<std::int32_t> m_tenths;
    mutable bool m_tenthsValid = false;
};

// O1: win, place and bracket-quinella odds.
class vWak : public OddsRecord {
  public:
    static constexpr std::size_t kLength = 962;
    vWak() : OddsRecord(kLength, 28, false) {}

    bool Jv_Open_AUTO(const Folders& folders, std::string_view name) { return openAuto(folders, name); }

    // yyyy/MM/dd hh:mm of the announcement, or JvDate when the month is "00".
    std::string GetOddsDateJV() const;
    std::string Week() const;  // weekday in parentheses, "(土)"
    int LuckeyNumber() const;

    std::string Tan(int i) const;
    std::string FukL(int i) const;
    std::string FukH(int i) const;
    std::string TanNinki(int i) const;
    std::string FukNinki(int i) const;
    std::string NinkiTan(int i) const;
    std::string NinkiFuk(int i) const;
    // Bracket quinella of brackets w1, w2 (either order).
    std::string Odds(int w1, int w2) const;
    std::string Wak(int w1, int w2) const;
    bool UmaOdds() const;

    int Wakjun(int no) const;
    Rgb WakColor(int no) const;   // by horse number
    Rgb Wkcfont(int no) const;    // by horse number
    Rgb WkRenColor(int w) const;  // by bracket
    Rgb WkRenfont(int w) const;   // by bracket

    // Bracket popularity; WakNinki(w) is bracket w's rank, empty before ranking.
    void Odds_Ninki();
    std::string WakNinki(int w) const;
    // Horses in win-odds order: SrtTan(i) the key (odds, 9999 for none), SrtTanUma(i) the horse.
    void Odds_Ninki_Sort();
    std::string SrtTan(int i) const;
    int SrtTanUma(int i) const { return m_winOrder.horseAt(i); }
    // Bracket-quinella entries (1..36) in popularity order; the odds window draws by it.
    void Odds_Ninki_Sort_Wak();
    const std::vector<int>& bracketQuinellaOrder() const { return m_wakOrder; }

  protected:
    void onLoaded() override;

  private:
    HorseRanking m_bracketRank;
    HorseRanking m_winOrder;
    std::vector<int> m_wakOrder;
};

// O2: quinella.
class vUma : public ComboOddsRecord {
  public:
    static constexpr std::size_t kLength = 2042;
    vUma() : ComboOddsRecord(kLength, false, {153, 13, 2, 4, 6, OddsForm::D}) {}

    bool Jv_Open_AUTO(const Folders& folders, std::string_view name) { return openAuto(folders, name); }

    std::string UmaFlag() const { return field(40, 1); }
    std::string Odds(int no1, int no2) const;
    std::string Uma(int no1, int no2) const;
    int Rank(int no) const { return m_ranking.rankOf(no); }
    void Odds_Ninki();
};

// O3: quinella place (wide); the lowest odds of each range.
class vWide : public ComboOddsRecord {
  public:
    static constexpr std::size_t kLength = 2654;
    vWide() : ComboOddsRecord(kLength, false, {153, 17, 2, 4, 5, OddsForm::E}) {}

    std::string WideL(int no1, int no2) const;
    // The lowest odds too, as the popularity list asks for them.
    std::string Odds(int no1, int no2) const { return WideL(no1, no2); }
    std::string Uma(int no1, int no2) const;
    int Rank(int no) const { return m_ranking.rankOf(no); }
    void Odds_Ninki();
};

// O4: exacta; the horses in finishing order.
class vTan : public ComboOddsRecord {
  public:
    static constexpr std::size_t kLength = 4031;
    vTan() : ComboOddsRecord(kLength, false, {306, 13, 2, 4, 6, OddsForm::D}) {}

    std::string Odds(int first, int second) const;
    std::string Uma(int first, int second) const;
    int Rank(int no) const { return m_ranking.rankOf(no); }
    void Odds_Ninki();
};

// O5: trio.
class vFuk : public ComboOddsRecord {
  public:
    static constexpr std::size_t kLength = 12293;
    vFuk() : ComboOddsRecord(kLength, false, {816, 15, 3, 6, 6, OddsForm::D}) {}

    std::string zUma3(int k) const { return entryHorse(k, 3); }
    std::string Odds(int no1, int no2, int no3) const;
    std::string Uma(int no1, int no2, int no3) const;
    // Horses ranked by the summed odds of the trios holding the axis; the axis ranks first.
    void Odds_Ninki(int axis);
};

// O6: trifecta, read as text lines; the horses in finishing order.
class vTan3 : public ComboOddsRecord {
  public:
    static constexpr std::size_t kLength = 83285;
    vTan3() : ComboOddsRecord(kLength, true, {4896, 17, 3, 6, 7, OddsForm::F}) {}

    std::string zUma3(int k) const { return entryHorse(k, 3); }
    std::string Odds(int first, int second, int third) const;
    std::string Uma(int first, int second, int third) const;
    // Horses ranked by the summed odds of the trifectas axis-h-j; the axis ranks first.
    void Odds_Ninki(int axis);
};

}  // namespace velbrook
