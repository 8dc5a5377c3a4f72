#include "core/records/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_set>

namespace velbrook {
namespace {

void setError(std::string* error, int* errorNumber, const std::string& what) {
    const int err = errno;
    if (errorNumber) *errorNumber = err;
    if (error) *error = what + ": " + std::strerror(err);
}

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp

// Each folder is swept once a process: scanning a folder of thousands of race files at every
// write would cost more than the writes.
void sweepOnce(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::unordered_set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert(folder.string()).second) return;
    }
    RemoveStaleTemporaries(folder);
}

}  // namespace

bool IsAtomicTemporaryName(std::string_view name) {
    if (name.size() <= kTempMark.size() + kTempRandom) return false;
    const std::string_view tail = name.substr(name.size() - kTempRandom);
    for (char c : tail) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return name.substr(name.size() - kTempRandom - kTempMark.size(), kTempMark.size()) == kTempMark;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return 0;
    const auto cutoff = fs::file_time_type::clock::now() - minAge;
    int removed = 0;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        if (!IsAtomicTemporaryName(entry.path().filename().string())) continue;
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
        const auto written = fs::last_write_time(entry.path(), fileEc);
        if (fileEc || written > cutoff) continue;
        if (fs::remove(entry.path(), fileEc)) ++removed;
    }
    return removed;
}

namespace {

bool writeAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error, int* errorNumber,
                 bool flush) {
    sweepOnce(path.parent_path());
    std::string tmpl = path.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, errorNumber, "cannot create a temporary file beside " + path.string());
        return false;
    }
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, errorNumber, "cannot write " + tmpl);
            ::close(fd);
            ::unlink(tmpl.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    if ((flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
        setError(error, errorNumber, "cannot flush " + tmpl);
        ::unlink(tmpl.c_str());
        return false;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        setError(error, errorNumber, "cannot replace " + path.string());
        ::unlink(tmpl.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error,
                     int* errorNumber) {
    return writeAtomic(path, contents, error, errorNumber, true);
}

bool writeNewFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error,
                        int* errorNumber) {
    return writeAtomic(path, contents, error, errorNumber, false);
}

bool SyncFileSystem(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

int readFileIfExists(const std::string& path, std::string& contents, bool& exists) {
    exists = false;
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return (err == ENOENT || err == ENOTDIR) ? 0 : err;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            contents.clear();
            return err;
        }
        contents.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    exists = true;
    return 0;
}

bool readWholeFile(const std::filesystem::path& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;  // a directory, or a read error the stream reports by throwing
    }
    return !in.bad();
}

}  // namespace velbrook
