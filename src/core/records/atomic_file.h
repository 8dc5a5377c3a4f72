#pragma once

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace velbrook {

// The error number of a path that names a device, a FIFO or a socket where a file belongs; a
// folder gives EISDIR. Such paths are never opened for reading or replaced by a write.
inline constexpr int kNotRegularFile = ENODEV;
// The reason for an error number as the messages show it (strerror, but "not a regular file"
// for kNotRegularFile).
std::string FileErrorText(int errorNumber);

// Replaces path with contents atomically: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over path. A crash or a kill leaves
// either the old file or the new one, never a half-written file.
// A path that is a symbolic link writes the file the link leads to (the link stays); a path
// that exists and is not a regular file (a folder, a device, a FIFO) is refused: nothing is
// written and the error is EISDIR or kNotRegularFile.
// On failure returns false, leaves the old file intact, and puts the reason in *error and the
// errno of the failing call in *errorNumber.
// The first write of a process to a folder also removes that folder's stale temporary files
// (RemoveStaleTemporaries), which a writer killed between create and rename leaves behind.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr,
                     int* errorNumber = nullptr);

// As writeFileAtomic but without the flush before the rename, for a file that did not exist: a
// kill still leaves no half-written file, while a power loss before the caller's SyncFileSystem
// can lose (or leave empty) only this new file, never an older one. Flushing each of hundreds of
// thousands of new files costs milliseconds apiece; one flush at the end of the batch does not.
bool writeNewFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr,
                        int* errorNumber = nullptr);
// Writes a file that must not exist yet, atomically and flushed: false with EEXIST in
// *errorNumber when path exists (or appears meanwhile, written by another process), so two
// writers choosing the same new name never replace each other's file.
bool writeFileExclusive(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr,
                        int* errorNumber = nullptr);

// Flushes everything written to the file system holding `folder` (syncfs); false on failure.
bool SyncFileSystem(const std::filesystem::path& folder);

// The temporary files of writeFileAtomic: NAME + ".tmp" + the writer's process id + "." + six
// letters or digits ("RA202406080501.txt.tmp4711.Ab12Cd"); older writers left NAME + ".tmp" + six
// letters or digits, without the process id.
bool IsAtomicTemporaryName(std::string_view fileName);
// The process id in a temporary file's name; 0 for a name without one.
long TemporaryWriter(std::string_view fileName);
// Removes the regular files of `folder` named like writeFileAtomic's temporary files that no
// writer is still at work on: those of a process that has ended, at once; the others once they
// were last modified at least `minAge` ago (one of a process still running only after an hour,
// a process id being reused in time). Returns the number removed; a folder that cannot be read
// removes nothing. This process's own temporaries are never removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge = std::chrono::seconds(60));
// As RemoveStaleTemporaries, at most once per folder and process (a writer's first write to a
// folder does it); for the folders a run reads without writing to them.
void SweepTemporariesOnce(const std::filesystem::path& folder);

// A lock on a file that is read, changed and written back (a list, a settings file), held while
// the object lives: an advisory lock on the file's lock file PATH + ".lock", which the system
// releases when the holder ends, however it ends.
class FileLock {
  public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits up to `timeout` for the lock of `path`. Not held (held() false) with the reason in
    // *error when another holder kept it that long or the lock file cannot be made.
    static FileLock acquire(const std::filesystem::path& path, std::chrono::milliseconds timeout,
                            std::string* error = nullptr);
    bool held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
// How long a writer waits for another one to finish with a shared file.
inline constexpr std::chrono::milliseconds kFileLockTimeout{10000};

// Opens a file for reading ("rb") only when it is a regular file (through a symbolic link
// too): a FIFO or a device is never opened in a way that could wait for a writer. nullptr with
// the error number in *errorNumber (EISDIR for a folder, kNotRegularFile for the others).
std::FILE* openRegularFile(const std::filesystem::path& path, int* errorNumber = nullptr);
// The same as a file descriptor (read only, close-on-exec); -1 with the error number.
int openRegularFd(const std::filesystem::path& path, int* errorNumber = nullptr);

// Reads a whole file that may be missing: 0 when it was read (exists = true) or does not exist
// (exists = false, contents empty); otherwise the errno of the failure (EISDIR or
// kNotRegularFile for a path that is no regular file).
int readFileIfExists(const std::string& path, std::string& contents, bool& exists);

// Reads a whole file; false when it cannot be read or is not a regular file (errno says why).
bool readWholeFile(const std::filesystem::path& path, std::string& contents);

}  // namespace velbrook
