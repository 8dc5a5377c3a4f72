#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velbrook {

// Replaces path with contents atomically: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over path. A crash or a kill leaves
// either the old file or the new one, never a half-written file.
// On failure returns false, leaves the old file intact, and puts the reason in *error and the
// errno of the failing call in *errorNumber.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr,
                     int* errorNumber = nullptr);

// Reads a whole file that may be missing: 0 when it was read (exists = true) or does not exist
// (exists = false, contents empty); otherwise the errno of the failure.
int readFileIfExists(const std::string& path, std::string& contents, bool& exists);

// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& contents);

}  // namespace velbrook
