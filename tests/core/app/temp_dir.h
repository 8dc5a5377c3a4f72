/*
 * Gives each test its own temporary folder plus helpers that write or read a whole file; the
 * folder exists exactly as long as its TempDir object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/records/atomic_file.h"

namespace velbrook::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // TMPDIR is used when it is set and non-empty, else /tmp; mkdtemp fills in the X's in
        // place, so the buffer is passed writable.
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/velbrook-app-XXXXXX";
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions are restored first so remove_all can enter folders a test locked; the
        // error_code keeps the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    if (!writeFileAtomic(p, bytes)) throw std::runtime_error("cannot write " + p.string());
}

inline std::string readBytes(const std::filesystem::path& p) {
    std::string s;
    // An unreadable file gives the text '<missing>', so comparing it with expected content fails
    // instead of matching an empty string.
    if (!readWholeFile(p, s)) return "<missing>";
    return s;
}

}  // namespace velbrook::testing
