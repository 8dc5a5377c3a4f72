#pragma once

// Small JV-Data records built inside tests, byte by byte at the positions the tests name (the
// demo generator has its own writers; the tests check the readers against both).
//
//   std::string ra = RecordBuilder("RA", 1272).put(3, "7").raceKey("20240106", "05", "11")
//                        .text(33, "東京優駿").put(635, "016");
//   TempDir tmp;
//   auto path = tmp.write("2024/20240106/RA202401060511.txt", ra + ra);

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/cp932.h"

namespace velbrook::test {

// A record of `length` bytes (CR LF included): spaces, CR LF in the last two bytes, the kind at
// position 1, and chosen bytes at 1-based positions. Bytes that would run into the CR LF are cut.
class RecordBuilder {
  public:
    RecordBuilder(std::string_view kind, std::size_t length) : m_rec(length, ' ') {
        if (length >= 2) {
            m_rec[length - 2] = '\r';
            m_rec[length - 1] = '\n';
        }
        put(1, kind);
    }

    // Raw bytes (ASCII codes and digits, or CP932 bytes) at pos.
    RecordBuilder& put(int pos, std::string_view bytes) {
        if (pos < 1 || m_rec.size() < 2) return *this;
        const std::size_t body = m_rec.size() - 2;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(pos - 1) + i;
            if (at >= body) break;
            m_rec[at] = bytes[i];
        }
        return *this;
    }
    // UTF-8 text, encoded to CP932, at pos.
    RecordBuilder& text(int pos, std::string_view utf8) { return put(pos, encodeCp932(utf8)); }
    // Fills len bytes from pos with one byte (e.g. '\0' or '9').
    RecordBuilder& fill(int pos, int len, char c) { return put(pos, std::string(static_cast<std::size_t>(len), c)); }

    // Race key at 12..27: date yyyymmdd, course code, race number, meeting number and day.
    RecordBuilder& raceKey(std::string_view yyyymmdd, std::string_view baba, std::string_view race,
                           std::string_view kaiji = "01", std::string_view nichi = "01") {
        return put(12, yyyymmdd).put(20, baba).put(22, kaiji).put(24, nichi).put(26, race);
    }

    const std::string& str() const { return m_rec; }
    operator std::string() const { return m_rec; }

  private:
    std::string m_rec;
};

// A record body of `length` bytes without CR LF (the form the feed's writer takes): spaces, the
// kind in bytes 1..2 and each (1-based position, bytes) pair written over it. Fields that run
// past the end are cut, so a short length makes a truncated record.
inline std::string makeRecord(std::string_view kind, std::size_t length,
                              std::initializer_list<std::pair<std::size_t, std::string_view>> fields = {}) {
    RecordBuilder b(kind, length + 2);
    for (const auto& [pos, bytes] : fields) b.put(static_cast<int>(pos), bytes);
    return b.str().substr(0, length);
}

// A race-keyed record body: kind, data class, creation date and race key fields.
inline std::string raceRecord(std::string_view kind, std::string_view cls, std::string_view made, std::string_view date,
                              std::string_view venue, std::string_view race, std::size_t length = 120) {
    return makeRecord(kind, length, {{3, cls}, {4, made}, {12, date}, {20, venue}, {26, race}});
}

// A runner (SE) record body with horse number and pedigree number.
inline std::string seRecord(std::string_view cls, std::string_view made, std::string_view date, std::string_view venue,
                            std::string_view race, std::string_view horse, std::string_view pedigree) {
    return makeRecord("SE", 553,
                      {{3, cls}, {4, made}, {12, date}, {20, venue}, {26, race}, {29, horse}, {31, pedigree}});
}

}  // namespace velbrook::test
