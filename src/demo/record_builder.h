#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velbrook::demo {

// Builds one fixed-length JV-Data record: blank-filled, CR LF at the end, fields placed at
// 1-based byte positions of the CP932 record.
class RecordBuilder {
  public:
    // kind: two letters; dataKubun: one character; makeDate: yyyymmdd.
    RecordBuilder(std::string_view kind, char dataKubun, std::string_view makeDate, std::size_t length);

    // Text (UTF-8) encoded to CP932, left-aligned and blank-padded to len bytes; a longer text
    // is cut at a character boundary.
    RecordBuilder& text(int pos, std::string_view utf8, int len);
    // Raw ASCII (codes, digits) placed as given, padded with spaces to len.
    RecordBuilder& ascii(int pos, std::string_view value, int len);
    // Non-negative number zero-padded to len digits (cut to its last len digits).
    RecordBuilder& num(int pos, long long value, int len);
    // A single character.
    RecordBuilder& ch(int pos, char c);

    // Race key at 12..27: year, month-day, course, meeting number, day number, race number.
    RecordBuilder& raceKey(std::string_view yyyymmdd, std::string_view baba, int kaiji, int nichi, int race);

    const std::string& bytes() const { return m_buf; }
    std::string release() { return std::move(m_buf); }

  private:
    std::string m_buf;
};

}  // namespace velbrook::demo
