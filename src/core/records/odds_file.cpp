/*
 * Reads a whole odds file into one buffer and cuts it into snapshots: fixed-length records, or
 * text lines. It then finds a snapshot by position or by the time key each snapshot carries. read
 * fills the buffer and the span table, and snapshot, offset, oddsDate and snapshotAt all index
 * into that table. Every view they return is valid only while the OddsFile lives and until its
 * next read.
 */
#include "core/records/odds_file.h"

#include <cstdio>
#include <cstring>

#include "core/records/atomic_file.h"
#include "core/records/record_file.h"

namespace velbrook {

// A short record yields a short key. A 20-byte record gives only the 4 bytes from offset 11, and a
// 13-byte one gives only 2.
std::string OddsDateOf(std::string_view record) {
    std::string key;
    key.reserve(12);
    if (record.size() > 11) key.append(record.substr(11, 4));
    if (record.size() > 27) key.append(record.substr(27, 8));
    return key;
}

std::vector<LineSpan> SplitOddsLines(std::string_view data, std::size_t minLine) {
    std::vector<LineSpan> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const void* lf = std::memchr(data.data() + pos, '\n', data.size() - pos);
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data.data()) : data.size();
        std::size_t len = end - pos;
        if (len > 0 && data[pos + len - 1] == '\r') --len;
        // Empty lines are dropped, and an unterminated tail is kept only when it reaches minLine.
        // With minLine 3, "ab\r\ncd" yields "ab" but not "cd".
        if (len > 0 && (lf || len >= minLine)) lines.push_back({pos, static_cast<std::uint32_t>(len)});
        pos = lf ? end + 1 : data.size();
    }
    return lines;
}

bool OddsFile::read(const std::filesystem::path& path, std::size_t recordLength, bool textLines) {
    // Everything is cleared first, so a failed read leaves no snapshots and a count of 0.
    m_spans.clear();
    m_count = 0;
    m_size = 0;
    m_data.reset();
    std::error_code ec;
    // recordLength below 2 is refused because text reading passes recordLength - 2 as the shortest
    // whole line.
    if (recordLength < 2 || !std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* f = openRegularFile(path);
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long long size = ok ? ftello(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        m_size = static_cast<std::uint64_t>(size);
        m_data = std::make_unique_for_overwrite<char[]>(m_size + 1);
        ok = std::fread(m_data.get(), 1, m_size, f) == m_size;
    }
    std::fclose(f);
    if (!ok) {
        m_size = 0;
        m_data.reset();
        return false;
    }
    const std::string_view data(m_data.get(), m_size);
    if (textLines) {
        for (const LineSpan& l : SplitOddsLines(data, recordLength - 2)) m_spans.push_back({l.offset, l.length});
        m_count = static_cast<int>(m_spans.size());
    } else {
        // The count comes from roundedQuotient, but the spans cover only whole records. A trailing
        // partial record may therefore be counted but is never loadable.
        m_count = static_cast<int>(roundedQuotient(m_size, recordLength));
        const std::uint64_t whole = m_size / recordLength;
        m_spans.reserve(whole);
        for (std::uint64_t i = 0; i < whole; ++i)
            m_spans.push_back({i * recordLength, static_cast<std::uint32_t>(recordLength)});
    }
    return true;
}

std::string_view OddsFile::snapshot(int n) const {
    // Out-of-range n gives an empty view rather than indexing past the span table.
    if (n < 1 || n > snapshots()) return {};
    const Span& s = m_spans[static_cast<std::size_t>(n - 1)];
    return std::string_view(m_data.get() + s.offset, s.length);
}

std::string OddsFile::oddsDate(int n) const { return OddsDateOf(snapshot(n)); }

int OddsFile::snapshotAt(std::string_view time) const {
    const int n = snapshots();
    for (int i = 1; i <= n; ++i) {
        // Scans oldest first and steps back one from the first key that sorts after time, so a key
        // equal to time still counts as current. With keys k1 < time < k2, the loop stops at i = 2
        // and returns 1.
        if (std::string_view(OddsDateOf(snapshot(i))) > time) return i == 1 ? 1 : i - 1;
    }
    return n;
}

}  // namespace velbrook
