#pragma once

// Shared by the fuzz targets: a reader that takes an input apart, and a scratch folder.
// No clang-only headers: the same targets also build with gcc as corpus replayers.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace velbrook::fuzz {

// Takes an input apart from the front. Running out gives zeros and empty strings.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (m_rest.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    // A number in [lo, hi] from one byte.
    int pick(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
    // Bytes up to the next `end` byte (dropped) or the end of the input.
    std::string_view until(char end) {
        const std::size_t at = m_rest.find(end);
        const std::string_view part = m_rest.substr(0, at);
        m_rest.remove_prefix(at == std::string_view::npos ? m_rest.size() : at + 1);
        return part;
    }
    std::string_view rest() {
        const std::string_view r = m_rest;
        m_rest = {};
        return r;
    }
    bool empty() const { return m_rest.empty(); }

  private:
    std::string_view m_rest;
};

// One scratch folder per process (on tmpfs when there is one), emptied on request.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto d = base / ("velbrook-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(scratch(), e);
        });
        return d;
    }();
    return dir;
}

inline void clearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratch(), ec)) std::filesystem::remove_all(e.path(), ec);
}

// False when the path cannot name a file (a fuzzed name too long for the file system, say).
inline bool writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return true;
}

// A property of the code under test broke: stop with a message, as a sanitizer would.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz property failed: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace velbrook::fuzz
