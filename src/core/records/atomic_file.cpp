/*
 * Writes files so that a reader sees either the whole old contents or the whole new ones: the
 * bytes go to a temporary file beside the target, named with the writer's process id and a mkstemp
 * suffix, which is then renamed or hard-linked into place. resolveWriteTarget follows symbolic
 * links first, so the rename replaces the file a link leads to and not the link itself. A
 * process-wide set in SweepTemporariesOnce makes the first write to each folder remove stale
 * temporaries, which RemoveStaleTemporaries recognises by parsing names back through
 * temporaryTail. FileLock orders read-change-write cycles with flock on a side file, and the read
 * helpers refuse anything but a regular file without blocking on a FIFO.
 */
#include "core/records/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace velbrook {
namespace {

// errno is read before anything else, since building the message could change it, so callers must
// call this right after the failing system call.
void setError(std::string* error, int* errorNumber, const std::string& what) {
    const int err = errno;
    if (errorNumber) *errorNumber = err;
    if (error) *error = what + ": " + std::strerror(err);
}

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp

bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The part of a temporary file's name after NAME + ".tmp": "" when the name is none.
// Either six letters or digits, or the writer's process id, '.', and six letters or digits.
std::string_view temporaryTail(std::string_view name) {
    // Example "a.txt.tmp4711.Ab12Cd": the last six characters "Ab12Cd" are letters or digits and
    // the byte before them is '.'. The scan back covers "4711" (four digits), and ".tmp" precedes
    // it, so the tail is "4711.Ab12Cd". For "a.txt.tmpAb12Cd" there is no '.', and the check
    // further down gives the tail "Ab12Cd".
    if (name.size() < kTempRandom) return {};
    for (char c : name.substr(name.size() - kTempRandom))
        if (!isAlnum(c)) return {};
    std::size_t at = name.size() - kTempRandom;  // start of the random part
    // The process-id form is tried first; when its digits are not preceded by ".tmp", or there are
    // more than ten of them, the plain six-character form is still tried.
    if (at >= 1 && name[at - 1] == '.') {
        std::size_t digits = at - 1;
        while (digits > 0 && isDigit(name[digits - 1])) --digits;
        const std::size_t count = at - 1 - digits;
        // digits > kTempMark.size() requires at least one character of NAME before ".tmp", so a
        // bare ".tmp4711.Ab12Cd" is no temporary.
        if (count >= 1 && count <= 10 && digits > kTempMark.size() &&
            name.substr(digits - kTempMark.size(), kTempMark.size()) == kTempMark) {
            return name.substr(digits);
        }
    }
    // As above, at least one character of NAME must come before ".tmp".
    if (at > kTempMark.size() && name.substr(at - kTempMark.size(), kTempMark.size()) == kTempMark) {
        return name.substr(at);
    }
    return {};
}

}  // namespace

// kNotRegularFile is ENODEV, so an ENODEV from any call is also shown as "not a regular file".
std::string FileErrorText(int errorNumber) {
    if (errorNumber == kNotRegularFile) return "not a regular file (a device, a FIFO or a socket)";
    if (errorNumber == EISDIR) return "a folder, not a file";
    return std::strerror(errorNumber);
}

void SweepTemporariesOnce(const std::filesystem::path& folder) {
    // Each folder is swept once a process: scanning a folder of thousands of race files at every
    // write would cost more than the writes.
    static std::mutex mutex;
    // Keyed by the folder's spelling, so "a" and "a/", or a relative and an absolute path to the
    // same folder, are each swept once.
    static std::unordered_set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        // Only the set is changed under the mutex and the scan runs outside it. Writers to
        // different folders therefore do not wait for each other, and a second caller for the same
        // folder returns at once, possibly before the first caller's sweep has ended.
        if (!swept.insert(folder.string()).second) return;
    }
    // Uses the default minAge of 60 seconds.
    RemoveStaleTemporaries(folder);
}

bool IsAtomicTemporaryName(std::string_view name) { return !temporaryTail(name).empty(); }

long TemporaryWriter(std::string_view name) {
    const std::string_view tail = temporaryTail(name);
    // A tail of exactly six characters is the old form without a process id. Longer tails are
    // "PID.XXXXXX", and the loop reads the digits before the dot: "4711.Ab12Cd" (11 characters)
    // gives substr(0, 4) = "4711", which is 4711.
    if (tail.size() <= kTempRandom) return 0;
    long pid = 0;
    for (char c : tail.substr(0, tail.size() - kTempRandom - 1)) pid = pid * 10 + (c - '0');
    return pid;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has an empty parent_path, which means the current folder.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    // increment takes an error_code, so a failing step ends the scan instead of throwing; the
    // count removed so far is returned.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (!IsAtomicTemporaryName(name)) continue;
        std::error_code fileEc;
        // is_regular_file follows links, so the is_symlink test keeps a link named like a
        // temporary, and the file behind it, from being removed.
        if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
        const long writer = TemporaryWriter(name);
        // This process's temporaries may be half written by another thread right now.
        if (writer == self) continue;
        bool stale = false;
        // Signal 0 only probes whether the process exists, and ESRCH means it does not. When the
        // process exists, or cannot be probed (EPERM), only age decides: an hour for a named
        // writer, whose process id may have been reused, and minAge for old-form names.
        if (writer > 0 && ::kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH) {
            stale = true;  // its writer has ended
        } else {
            const auto written = fs::last_write_time(entry.path(), fileEc);
            if (fileEc) continue;
            const auto age = now - written;
            stale = writer > 0 ? age >= std::chrono::hours(1) : age >= minAge;
        }
        if (stale && fs::remove(entry.path(), fileEc)) ++removed;
    }
    return removed;
}

namespace {

// Where a write to `path` goes: the path itself, or for a symbolic link the file the links lead
// to (a link to a file not yet there included). 0, or the error number that refuses the write:
// EISDIR or kNotRegularFile for something other than a file, ELOOP for links in a circle.
int resolveWriteTarget(const std::filesystem::path& path, std::filesystem::path& target) {
    target = path;
    // More than 40 links in a row are treated as a circle and refused with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return 0;  // not there (yet): the write says why
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
            if (ec) return ec.value();
            // A relative link target is taken relative to the link's folder, not the current one.
            target = next.is_absolute() ? next : target.parent_path() / next;
            continue;
        }
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return kNotRegularFile;
        return 0;
    }
    return ELOOP;
}

// errno is set as well, so a caller that checks errno after false sees the same number as
// *errorNumber.
void refuse(std::string* error, int* errorNumber, const std::filesystem::path& path, int err) {
    if (errorNumber) *errorNumber = err;
    if (error) *error = "cannot write " + path.string() + ": " + FileErrorText(err);
    errno = err;
}

// The temporary file beside target, created and filled; false (reported) on failure, the file
// then gone. `tmpl` receives its name.
bool writeTemporary(const std::filesystem::path& target, std::string_view contents, std::string* error,
                    int* errorNumber, bool flush, std::string& tmpl) {
    SweepTemporariesOnce(target.parent_path());
    // The process id lets RemoveStaleTemporaries tell when the writer has ended. mkstemp replaces
    // XXXXXX in place and creates the file exclusively, and because the file sits in the target's
    // folder the later rename stays within one file system.
    tmpl = target.string() + std::string(kTempMark) + std::to_string(::getpid()) + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, errorNumber, "cannot create a temporary file beside " + target.string());
        return false;
    }
    const char* p = contents.data();
    std::size_t left = contents.size();
    // Loops over short writes and retries a write interrupted by a signal (EINTR).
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
    // mkstemp creates the file with mode 0600, and the fchmod just above widens it to 0644. errno
    // is saved straight after fsync because close may overwrite it; when flush is false, synced is
    // true and the saved value goes unused.
    const bool synced = !flush || ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    // A failing close can report a delayed write error, so it fails the write just as a failing
    // fsync does.
    if (!synced || !closed) {
        if (!synced) errno = syncErr;
        setError(error, errorNumber, "cannot flush " + tmpl);
        ::unlink(tmpl.c_str());
        return false;
    }
    return true;
}

bool writeAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error, int* errorNumber,
                 bool flush) {
    std::filesystem::path target;
    // The target is resolved before anything is created, so a refused path leaves no temporary
    // behind.
    if (const int err = resolveWriteTarget(path, target); err != 0) {
        refuse(error, errorNumber, path, err);
        return false;
    }
    std::string tmpl;
    if (!writeTemporary(target, contents, error, errorNumber, flush, tmpl)) return false;
    // rename swaps the target in one step; when it fails, the temporary is removed and the old
    // file stays as it was.
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        setError(error, errorNumber, "cannot replace " + target.string());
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

bool writeFileExclusive(const std::filesystem::path& path, std::string_view contents, std::string* error,
                        int* errorNumber) {
    // Anything at the name takes it, a symbolic link to nothing as well.
    const std::filesystem::path& target = path;
    // lstat does not follow links, so a link to nothing also counts as a taken name.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        refuse(error, errorNumber, path, EEXIST);
        return false;
    }
    std::string tmpl;
    if (!writeTemporary(target, contents, error, errorNumber, true, tmpl)) return false;
    // A hard link is made only when the name is free, whole file at once; file systems without
    // hard links get the same from a rename that refuses to replace.
    int made = ::link(tmpl.c_str(), target.c_str());
    // link refuses with EEXIST when the name is taken, and that refusal is final. Any other link
    // error retries with renameat2 RENAME_NOREPLACE, which also refuses a taken name.
    if (made != 0 && errno != EEXIST)
        made = ::renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (made != 0) {
        setError(error, errorNumber, "cannot create " + target.string());
        ::unlink(tmpl.c_str());
        return false;
    }
    ::unlink(tmpl.c_str());  // gone already after the rename
    return true;
}

// Closing the descriptor this object held releases its lock before it takes over the other one.
FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

FileLock FileLock::acquire(const std::filesystem::path& path, std::chrono::milliseconds timeout, std::string* error) {
    FileLock lock;
    const std::string lockPath = path.string() + ".lock";
    // O_NONBLOCK keeps a FIFO at the lock path from hanging the open; fstat then refuses it.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        setError(error, nullptr, "cannot make the lock file " + lockPath);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "cannot lock " + lockPath + ": " + FileErrorText(kNotRegularFile);
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A non-blocking flock is polled every 20 ms, so that the timeout applies; EINTR is
        // retried as well.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.m_fd = fd;
            return lock;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            setError(error, nullptr, "cannot lock " + lockPath);
            ::close(fd);
            return lock;
        }
        // The deadline is checked only after an attempt, so a zero timeout still tries once.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    if (error) {
        *error = path.string() + " is being changed by another program (its lock file " + lockPath + " was held for " +
                 std::to_string(timeout.count() / 1000) + " s); try again";
    }
    return lock;
}

int openRegularFd(const std::filesystem::path& path, int* errorNumber) {
    // Non-blocking, so that a FIFO does not wait for a writer before fstat can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    int err = 0;
    if (fd < 0) {
        err = errno;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            err = errno;
        } else if (S_ISDIR(st.st_mode)) {
            err = EISDIR;
        } else if (!S_ISREG(st.st_mode)) {
            err = kNotRegularFile;
        } else if (const int flags = ::fcntl(fd, F_GETFL);
                   flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            err = errno;
        }
        // Every failure closes the descriptor, so one is returned only on success.
        if (err != 0) ::close(fd);
    }
    if (err != 0) {
        if (errorNumber) *errorNumber = err;
        // errno carries err too, so callers of openRegularFile see EISDIR or kNotRegularFile in
        // errno.
        errno = err;
        return -1;
    }
    return fd;
}

std::FILE* openRegularFile(const std::filesystem::path& path, int* errorNumber) {
    const int fd = openRegularFd(path, errorNumber);
    if (fd < 0) return nullptr;
    // On success the FILE owns the descriptor; on failure the descriptor is closed here.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        if (errorNumber) *errorNumber = err;
        errno = err;
    }
    return f;
}

bool SyncFileSystem(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // syncfs flushes the whole file system that holds folder, not just the files in folder.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

int readFileIfExists(const std::string& path, std::string& contents, bool& exists) {
    exists = false;
    contents.clear();
    int err = 0;
    const int fd = openRegularFd(path, &err);
    // ENOENT, and ENOTDIR for a path through a file, both count as a missing file: 0 is returned
    // with exists false.
    if (fd < 0) return (err == ENOENT || err == ENOTDIR) ? 0 : err;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            // What was read before the error is dropped, so a caller never gets part of the file.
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
    bool exists = false;
    const int err = readFileIfExists(path.string(), contents, exists);
    // A missing file returns false with errno ENOENT, although readFileIfExists reported success.
    if (err == 0 && !exists) errno = ENOENT;
    if (err != 0) errno = err;
    return err == 0 && exists;
}

}  // namespace velbrook
