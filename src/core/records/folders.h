#pragma once

#include <string>

namespace velbrook {

// The five data folders. Each ends with a path separator once loaded, so a file path is the
// plain concatenation folder + relative name + extension.
struct Folders {
    std::string race;    // RaceDir
    std::string master;  // MasterDir
    std::string odds;    // OddsDir
    std::string bet;     // BetDir
    std::string log;     // LogDir
};

}  // namespace velbrook
