/*
 * Gives each test its own fresh folder, removes it when the TempDir goes, and offers whole-file
 * write and read helpers. mkdtemp picks a unique name from a template under TMPDIR. The destructor
 * restores owner permissions before removing, and it collects errors in ec rather than throwing.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace velbrook::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp rewrites the XXXXXX in place, so the buffer must be
    // writable.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/velbrook-test-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken the write permission away to provoke a failure.
    for (fs::recursive_directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
        // Permissions are added before the iterator descends, because a folder without read and
        // execute rights cannot be listed.
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

fs::path TempDir::write(const std::string& rel, const std::string& bytes) const {
    const fs::path p = m_path / rel;
    writeBytes(p, bytes);
    return p;
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // flush reports a failed write, for example one cut off by FileSizeLimit.
    if (!out.flush()) throw std::runtime_error("cannot write " + p.string());
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The marker compares like file content, so a missing file shows up in a snapshot difference.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velbrook::test
