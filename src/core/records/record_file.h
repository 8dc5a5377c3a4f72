#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace velbrook {

// A file of fixed-length records (the length includes the CR LF that ends each record).
// Record n (1-based) starts at byte (n - 1) * length.
class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens path for records of recordLength bytes; false when the file cannot be opened.
    bool open(const std::filesystem::path& path, std::size_t recordLength);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // The record count as readers report it: file length / record length rounded to the
    // nearest integer (halves to even), so a trailing empty line does not count.
    int count() const;
    // Records that are present in full. A partial last record (an interrupted write) is
    // never loaded; "the last record" means the last complete one.
    int completeCount() const;

    // Reads record n (1-based) into out, CR LF included. False when n is outside the whole
    // records of the file or the read fails; out is then left unchanged.
    bool read(int n, std::string& out) const;

    std::uint64_t size() const { return m_size; }
    std::size_t recordLength() const { return m_length; }

    // Record count of a file without keeping it open (0 when missing).
    static int countOf(const std::filesystem::path& path, std::size_t recordLength);

  private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_size = 0;
    std::size_t m_length = 0;
};

// Rounds a / b to the nearest integer, halves to even.
std::int64_t roundedQuotient(std::uint64_t a, std::uint64_t b);

}  // namespace velbrook
