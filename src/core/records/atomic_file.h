#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace velbrook {

// Replaces path with contents atomically: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over path. A crash or a kill leaves
// either the old file or the new one, never a half-written file.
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
// Flushes everything written to the file system holding `folder` (syncfs); false on failure.
bool SyncFileSystem(const std::filesystem::path& folder);

// The temporary files of writeFileAtomic: a name ending in ".tmp" and six letters or digits.
bool IsAtomicTemporaryName(std::string_view fileName);
// Removes the regular files of `folder` named like writeFileAtomic's temporary files and last
// modified at least `minAge` ago; younger ones may belong to a writer still at work. Returns the
// number removed; a folder that cannot be read removes nothing.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge = std::chrono::seconds(60));

// Reads a whole file that may be missing: 0 when it was read (exists = true) or does not exist
// (exists = false, contents empty); otherwise the errno of the failure.
int readFileIfExists(const std::string& path, std::string& contents, bool& exists);

// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& contents);

}  // namespace velbrook
