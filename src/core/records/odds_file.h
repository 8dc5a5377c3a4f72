#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

// A whole odds file read in one go and split into its snapshots: fixed-length records, or text
// lines for the kinds read as text (trifecta).
class OddsFile {
  public:
    // False when the file cannot be read. recordLength counts the CR LF.
    bool read(const std::filesystem::path& path, std::size_t recordLength, bool textLines);

    // The count readers report: records rounded to the nearest whole (fixed length), or lines.
    int count() const { return m_count; }
    // Snapshots that can be loaded (a partial last record or line is not one).
    int snapshots() const { return static_cast<int>(m_spans.size()); }
    // Snapshot n (1-based): the record with its CR LF, or the line without it.
    std::string_view snapshot(int n) const;
    // Byte offset and length of snapshot n in the file.
    std::uint64_t offset(int n) const { return m_spans[static_cast<std::size_t>(n - 1)].offset; }
    std::uint64_t fileSize() const { return m_size; }

    // Year + MMddhhmm of snapshot n, the key that orders snapshots in time.
    std::string oddsDate(int n) const;
    // The snapshot current at time (yyyyMMddhhmm): the last one announced at or before it,
    // the first when all are later; 0 when the file holds none.
    int snapshotAt(std::string_view time) const;

  private:
    struct Span {
        std::uint64_t offset;
        std::uint32_t length;
    };
    std::unique_ptr<char[]> m_data;
    std::uint64_t m_size = 0;
    std::vector<Span> m_spans;
    int m_count = 0;
};

// Key of a record or line: positions 12..15 and 28..35.
std::string OddsDateOf(std::string_view record);

// Offsets of the lines of a text odds file: each LF-terminated line (CR dropped) that is not
// empty, and an unterminated last line only when it holds a whole record (minLine bytes);
// a shorter one is an interrupted write.
struct LineSpan {
    std::uint64_t offset;
    std::uint32_t length;
};
std::vector<LineSpan> SplitOddsLines(std::string_view data, std::size_t minLine);

}  // namespace velbrook
