#pragma once

#include <filesystem>
#include <string>

namespace velbrook::test {

// A fresh folder for one test (below $TMPDIR, else /tmp), removed with everything in it when the
// object goes, read-only sub-folders included.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The folder as text ending in a separator, the form the folder settings take.
    std::string dir() const { return m_path.string() + "/"; }

    // Writes bytes to rel below the folder (creating sub-folders) and returns the full path.
    std::filesystem::path write(const std::string& rel, const std::string& bytes) const;

  private:
    std::filesystem::path m_path;
};

// Writes a whole file (creating its folder); throws when it cannot.
void writeBytes(const std::filesystem::path& p, const std::string& bytes);
// A whole file, or "<missing>" when it cannot be read.
std::string readBytes(const std::filesystem::path& p);

}  // namespace velbrook::test
