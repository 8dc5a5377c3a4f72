#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// JV-Data codes to display texts. A code not in its table gives an empty text.
std::string BabaName(std::string_view code);     // racecourse, 2
std::string YoubiName(std::string_view code);    // weekday code, 1
std::string GradeName(std::string_view code);    // grade, 1
std::string SyubetuName(std::string_view code);  // race type, 2
std::string KigoName(std::string_view code);     // race symbol, 3
std::string JokenText(std::string_view code);    // race condition, 3 (full-width)
std::string JokenClass(std::string_view code);   // race condition as a class, 3
std::string JyuryoName(std::string_view code);   // weight rule, 1
std::string TrackName(std::string_view code);    // track, 2
std::string TrackRyakuName(std::string_view code);
std::string TrackRLName(std::string_view code);
std::string TrackUchiSotoName(std::string_view code);
std::string BabaJotaiName(std::string_view code);  // going, 1
std::string TenkoName(std::string_view code);      // weather, 1
std::string IjoName(std::string_view code);        // abnormality, 1
std::string IjoMark(std::string_view code);
std::string IjoLong(std::string_view code);
std::string ChakusaName(std::string_view code);  // margin, 3 (spaces significant)
std::string HinsyuName(std::string_view code);   // breed, 1
std::string SexName(std::string_view code);      // 1
std::string KeiroName(std::string_view code);    // coat colour, 2
std::string UmaKigoName(std::string_view code);  // horse symbol, 2
std::string TozaiName(std::string_view code);    // stable region, 1
std::string SyozokuName(std::string_view code);  // affiliation mark, 1
std::string MinaraiMark(std::string_view code);  // apprentice allowance, 1

}  // namespace velbrook
