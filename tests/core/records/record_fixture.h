#pragma once

// Small JV-Data records and record files built inside tests.
//
//   std::string ra = RecordBuilder("RA", 1272).put(3, "7").raceKey("20240106", "05", "11")
//                        .text(33, "東京優駿").put(635, "016");
//   TempDir tmp;
//   auto path = tmp.write("2024/20240106/RA202401060511.txt", ra + ra);

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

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

// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> serial{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("velbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder as text ending in a separator, the form the folder settings take.
    std::string dir() const { return m_path.string() + "/"; }

    // Writes bytes to rel below the folder (creating sub-folders) and returns the full path.
    std::filesystem::path write(const std::string& rel, const std::string& bytes) const {
        auto p = m_path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace velbrook::test
