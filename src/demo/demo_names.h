#pragma once

#include <string>
#include <vector>

namespace velbrook::demo {

struct KanaName {
    const char* kanji;
    const char* kana;  // half-width katakana reading
};

// Word lists the demo world draws names from.
const std::vector<KanaName>& familyNames();
const std::vector<KanaName>& givenNames();
const std::vector<std::string>& horseNameHeads();
const std::vector<std::string>& horseNameTails();
const std::vector<std::string>& horseNameEndings();
const std::vector<std::string>& colourWords();
const std::vector<std::string>& patternWords();
const std::vector<std::string>& ownerWords();
const std::vector<std::string>& regions();  // places of birth
const std::vector<std::string>& raceNameWords();

}  // namespace velbrook::demo
