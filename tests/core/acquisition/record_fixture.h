#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace velbrook::testing_fixture {

// A record of `length` bytes (CR LF not included) filled with spaces, with the kind in bytes
// 1..2 and each (1-based position, bytes) pair written over it. Fields that run past the end
// are cut, so a short length makes a truncated record.
inline std::string makeRecord(std::string_view kind, std::size_t length,
                              std::initializer_list<std::pair<std::size_t, std::string_view>> fields = {}) {
    std::string r(length, ' ');
    auto put = [&r](std::size_t pos, std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size() && pos - 1 + i < r.size(); ++i) r[pos - 1 + i] = bytes[i];
    };
    put(1, kind);
    for (const auto& [pos, bytes] : fields) put(pos, bytes);
    return r;
}

// A race-keyed record: kind, data class, creation date and race key fields.
inline std::string raceRecord(std::string_view kind, std::string_view cls, std::string_view made, std::string_view date,
                              std::string_view venue, std::string_view race, std::size_t length = 120) {
    return makeRecord(kind, length, {{3, cls}, {4, made}, {12, date}, {20, venue}, {26, race}});
}

// A runner (SE) record with horse number and pedigree number.
inline std::string seRecord(std::string_view cls, std::string_view made, std::string_view date, std::string_view venue,
                            std::string_view race, std::string_view horse, std::string_view pedigree) {
    return makeRecord("SE", 553,
                      {{3, cls}, {4, made}, {12, date}, {20, venue}, {26, race}, {29, horse}, {31, pedigree}});
}

}  // namespace velbrook::testing_fixture
