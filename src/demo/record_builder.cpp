/*
 * Fills a fixed-length record in place: the constructor blanks it, writes CR LF into its last two
 * bytes and the header (kind at 1–2, data kubun at 3, make date at 4–11), and every setter goes
 * through ascii, which turns 1-based positions into offsets and never writes into those two
 * closing bytes.
 */
#include "demo/record_builder.h"

#include <algorithm>

#include "core/text/cp932.h"

namespace velbrook::demo {
namespace {

// Bytes of the CP932 character that starts at s[i].
std::size_t charBytes(std::string_view s, std::size_t i) {
    // A lead byte in the very last position counts as one byte, so a cut string never claims a
    // trail byte past its end.
    auto c = static_cast<unsigned char>(s[i]);
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return lead && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

RecordBuilder::RecordBuilder(std::string_view kind, char dataKubun, std::string_view makeDate, std::size_t length)
    : m_buf(length, ' ') {
    if (length >= 2) {
        m_buf[length - 2] = '\r';
        m_buf[length - 1] = '\n';
    }
    ascii(1, kind, 2);
    ch(3, dataKubun);
    ascii(4, makeDate, 8);
}

RecordBuilder& RecordBuilder::ascii(int pos, std::string_view value, int len) {
    if (pos < 1 || len <= 0) return *this;
    auto start = static_cast<std::size_t>(pos - 1);
    // Writing stops before the closing CR LF even when pos + len reaches past it.
    auto end = std::min(m_buf.size() - 2, start + static_cast<std::size_t>(len));
    for (std::size_t i = start, j = 0; i < end; ++i, ++j) m_buf[i] = j < value.size() ? value[j] : ' ';
    return *this;
}

RecordBuilder& RecordBuilder::text(int pos, std::string_view utf8, int len) {
    std::string enc = encodeCp932(utf8);
    std::size_t keep = 0;
    // Keeps whole characters only, so a two-byte character that would straddle len is dropped
    // rather than split; with len 5 and three two-byte characters, 4 bytes are kept and the fifth
    // is blank.
    while (keep < enc.size()) {
        std::size_t n = charBytes(enc, keep);
        if (keep + n > static_cast<std::size_t>(len)) break;
        keep += n;
    }
    enc.resize(keep);
    return ascii(pos, enc, len);
}

RecordBuilder& RecordBuilder::num(int pos, long long value, int len) {
    // Negative values are written as zeros; 12345 with len 3 becomes "345" and 7 becomes "007".
    std::string digits = std::to_string(value < 0 ? 0 : value);
    if (digits.size() > static_cast<std::size_t>(len))
        digits = digits.substr(digits.size() - static_cast<std::size_t>(len));
    if (digits.size() < static_cast<std::size_t>(len))
        digits.insert(0, static_cast<std::size_t>(len) - digits.size(), '0');
    return ascii(pos, digits, len);
}

RecordBuilder& RecordBuilder::ch(int pos, char c) { return ascii(pos, std::string_view(&c, 1), 1); }

RecordBuilder& RecordBuilder::raceKey(std::string_view yyyymmdd, std::string_view baba, int kaiji, int nichi,
                                      int race) {
    ascii(12, yyyymmdd, 8);
    ascii(20, baba, 2);
    num(22, kaiji, 2);
    num(24, nichi, 2);
    return num(26, race, 2);
}

}  // namespace velbrook::demo
