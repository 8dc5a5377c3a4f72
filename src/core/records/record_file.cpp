/*
 * Reads fixed-length records from a file opened with stdio. open checks that the path is a regular
 * file and reads its byte size once; count, completeCount and read all work from that size and the
 * record length. The size is never refreshed, so records appended after open stay unseen until the
 * file is opened again. countOf gives the same rounded count without keeping the file open.
 */
#include "core/records/record_file.h"

#include <sys/stat.h>

#include <utility>

#include "core/records/atomic_file.h"

namespace velbrook {

std::int64_t roundedQuotient(std::uint64_t a, std::uint64_t b) {
    // A zero divisor gives 0 instead of dividing. Ties go to the even quotient: 5 / 2 has q 2 and
    // r 1, so it stays 2, while 7 / 2 has q 3 and r 1, so it becomes 4.
    if (b == 0) return 0;
    std::uint64_t q = a / b;
    std::uint64_t r = a % b;
    if (r * 2 > b || (r * 2 == b && (q % 2) == 1)) ++q;
    return static_cast<std::int64_t>(q);
}

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)), m_size(other.m_size), m_length(other.m_length) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        // The file this object holds is closed before it takes other's handle. other's pointer is
        // nulled, so its destructor closes nothing.
        close();
        m_file = std::exchange(other.m_file, nullptr);
        m_size = other.m_size;
        m_length = other.m_length;
    }
    return *this;
}

bool RecordFile::open(const std::filesystem::path& path, std::size_t recordLength) {
    // Because close runs first, any failure below leaves the object closed with size 0.
    close();
    if (recordLength == 0) return false;
    m_file = openRegularFile(path);
    if (!m_file) return false;
    // One status call on the open file: it must be a regular file, and its size counts records.
    struct stat st {};
    if (::fstat(::fileno(m_file), &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_length = recordLength;
    return true;
}

void RecordFile::close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_size = 0;
}

// With record length 10 and size 26, count rounds 2.6 up to 3, while completeCount gives 2.
int RecordFile::count() const { return static_cast<int>(roundedQuotient(m_size, m_length)); }

int RecordFile::completeCount() const { return m_length ? static_cast<int>(m_size / m_length) : 0; }

bool RecordFile::read(int n, std::string& out) const {
    if (!m_file || n < 1 || n > completeCount()) return false;
    std::string buf(m_length, '\0');
    auto offset = static_cast<long long>(n - 1) * static_cast<long long>(m_length);
    if (fseeko(m_file, offset, SEEK_SET) != 0) return false;
    if (std::fread(buf.data(), 1, m_length, m_file) != m_length) return false;
    out = std::move(buf);
    return true;
}

int RecordFile::countOf(const std::filesystem::path& path, std::size_t recordLength) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || recordLength == 0) return 0;
    return static_cast<int>(roundedQuotient(size, recordLength));
}

}  // namespace velbrook
