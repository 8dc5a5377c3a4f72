#pragma once

#include <filesystem>
#include <string>

#include "core/grid/color.h"
#include "core/records/folders.h"
#include "core/records/jv_record.h"

namespace velbrook {

// One runner of one race: entry data and, once run, its result (SE record, 555 bytes).
class JvSei : public RaceRecord {
  public:
    static constexpr std::size_t kLength = 555;
    JvSei() : RaceRecord(kLength) {}

    // The last record of path (a full path).
    bool Jv_Open(const std::filesystem::path& path);
    bool Jv_Open_Loop(const std::filesystem::path& path);
    bool Jv_OLD(const std::filesystem::path& path);
    // Race folder & name; when that copy is missing or not yet a result, odds folder & name
    // (when it exists). name is the relative path with its extension.
    bool Jv_Open_AUTO(const Folders& folders, const std::string& name);

    static constexpr int kCornerCount = 4;
    static constexpr int kChakuWinCount = 3;

    std::string Wak() const;
    std::string UmaNo() const;
    std::string Uma() const;
    std::string KettoNo() const;
    std::string Bamei() const;
    std::string Sex() const;
    std::string Keiro() const;
    std::string Age() const;
    std::string Tozai() const;
    std::string Syozoku() const;
    std::string ChokCode() const;
    std::string Chok() const;
    std::string BanusiCode() const;
    std::string Banusi() const;
    std::string Fukusyoku() const;
    std::string Futan() const;
    std::string Blinker() const;
    std::string KisiCode() const;
    std::string Kisi() const;
    std::string KisiBefore() const;
    std::string Minarai() const;
    std::string Batai() const;
    std::string Zogen() const;
    std::string Ijo() const;
    std::string IjoRyaku() const;
    std::string Ijo4() const;
    std::string ChakuNyusen() const;
    std::string ChakuKakutei() const;
    std::string ChakuKakuteiRyaku() const;
    std::string Time() const;
    std::string Chakusa() const;
    std::string Corner(int i) const;  // i = 1..4
    std::string Odds() const;
    std::string Ninki() const;
    std::string Honsyokin() const;
    std::string Fukasyokin() const;
    std::string HaronTimeL3() const;
    std::string ChakuWinName(int i) const;  // i = 1..3
    std::string TimeDiff() const;
    std::string DataMiningTime() const;
    std::string DataMiningGosaP() const;
    std::string DataMiningGosaM() const;
    std::string DataMiningRank() const;
    std::string Kyakusitu() const;
    // Colours of bracket w (0..8).
    static Rgb WakColor(int w);
    static Rgb Wkcfont(int w);

    // Data kinds 3 to 7, A, B: the record carries a result.
    bool DataFile() const;
    // Data kinds 7, A, B: the result is final.
    bool DataKubunKakutei() const;

  private:
    std::string place(std::string_view ifZero) const;
};

}  // namespace velbrook
