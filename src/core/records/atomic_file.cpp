#include "core/records/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velbrook {
namespace {

void setError(std::string* error, int* errorNumber, const std::string& what) {
    const int err = errno;
    if (errorNumber) *errorNumber = err;
    if (error) *error = what + ": " + std::strerror(err);
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error,
                     int* errorNumber) {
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
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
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
