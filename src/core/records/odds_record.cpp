/*
 * Opens and reads odds snapshots for a record of one bet kind, and ranks horses by a key. The
 * opens choose a file by folder and suffix, then choose a snapshot as the last, the nth or the one
 * current at a time. Each successful load stores the path and file size, which Jv_Read reuses to
 * fetch other snapshots. setBytes runs onLoaded, so derived tables are rebuilt for each new
 * record. HorseRanking keeps 1-based rank, horse and key tables filled from the order SortMinOrder
 * returns.
 */
#include "core/records/odds_record.h"

#include <algorithm>
#include <cstdio>

#include "core/records/atomic_file.h"
#include "core/records/sort.h"

namespace velbrook {

void HorseRanking::rank(std::span<const std::int64_t> keys) {
    const std::size_t n = std::min<std::size_t>(keys.size(), kMaxItems);
    const std::vector<int> order = SortMinOrder(keys.first(n));
    // All three tables are zeroed so entries of an earlier, larger ranking do not survive; index 0
    // stays unused.
    m_rank.fill(0);
    m_horse.fill(0);
    m_key.fill(0);
    for (std::size_t r = 1; r <= order.size(); ++r) {
        const int h = order[r - 1];
        m_horse[r] = h;
        m_rank[static_cast<std::size_t>(h)] = static_cast<int>(r);
        m_key[r] = keys[static_cast<std::size_t>(h - 1)];
    }
    m_n = static_cast<int>(n);
}

std::vector<int> SortMinOrder(std::span<const std::int64_t> keys) {
    const int n = static_cast<int>(keys.size());
    // Row 1 holds each key as a double and row 2 its item number, so reading row 2 back after the
    // sort gives the items in sorted order.
    SortTable table(2, n);
    for (int i = 1; i <= n; ++i) {
        table(1, i) = static_cast<double>(keys[static_cast<std::size_t>(i - 1)]);
        table(2, i) = static_cast<double>(i);
    }
    Sort::Sort_Min(table, n, 1, 2);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) order[static_cast<std::size_t>(i - 1)] = static_cast<int>(table.number(2, i));
    return order;
}

std::string OddsRecord::OddsTime() const { return field(32, 2) + ":" + field(34, 2); }

std::string OddsRecord::GetOddsDate() const { return Year() + field(28, 8); }

int OddsRecord::tosu() const { return std::clamp(number(36, 2), 0, m_maxRunners); }

void OddsRecord::setBytes(std::string record) {
    JvRecord::setBytes(std::move(record));
    // Every record swap through here calls onLoaded, letting overrides drop caches built from the
    // previous record.
    onLoaded();
}

void OddsRecord::missing() {
    setFileFlag(kFalse);
    // Clearing the path makes every Jv_Read fail until an open succeeds again.
    m_path.clear();
}

bool OddsRecord::loadFrom(const OddsFile& file, const std::filesystem::path& path, int n) {
    // The count is set before the range check, so even a failed load reports how many records the
    // file holds.
    setCount(file.count());
    if (n < 1 || n > file.snapshots()) {
        missing();
        return false;
    }
    setBytes(std::string(file.snapshot(n)));
    setFileFlag(kTrue);
    m_path = path;
    m_fileSize = file.fileSize();
    m_lineOffsets.clear();
    m_lineLengths.clear();
    // Text kinds keep each line's offset and length so Jv_Read can seek straight to a line.
    // m_fileSize lets it notice that the file has changed.
    if (m_textLines) {
        m_lineOffsets.reserve(static_cast<std::size_t>(file.snapshots()));
        m_lineLengths.reserve(static_cast<std::size_t>(file.snapshots()));
        for (int i = 1; i <= file.snapshots(); ++i) {
            m_lineOffsets.push_back(file.offset(i));
            m_lineLengths.push_back(static_cast<std::uint32_t>(file.snapshot(i).size()));
        }
    }
    return true;
}

bool OddsRecord::openLast(const std::filesystem::path& path) { return openSnapshot(path, std::nullopt); }

bool OddsRecord::openIndex(const std::filesystem::path& path, int n) { return openSnapshot(path, n); }

bool OddsRecord::openSnapshot(const std::filesystem::path& path, std::optional<int> n) {
    if (!m_textLines) {
        if (!(n ? loadIndex(path, *n) : loadLast(path))) {
            missing();
            return false;
        }
        m_path = path;
        // This path calls onLoaded itself, as loadFrom does through setBytes.
        onLoaded();
        return true;
    }
    OddsFile file;
    if (!file.read(path, recordLength(), true)) {
        missing();
        return false;
    }
    // Without n the last snapshot is taken. A file with no complete line gives 0, which loadFrom
    // treats as missing.
    return loadFrom(file, path, n ? *n : file.snapshots());
}

bool OddsRecord::openAtTime(const std::filesystem::path& path, std::string_view time) {
    OddsFile file;
    // Fixed-length files are read whole here too, because snapshotAt needs every record's time
    // key.
    if (!file.read(path, recordLength(), m_textLines)) {
        missing();
        return false;
    }
    return loadFrom(file, path, file.snapshotAt(time));
}

namespace {

// Plain concatenation: dir must already end with its separator.
std::filesystem::path join(const std::string& dir, std::string_view name, std::string_view ext) {
    std::string p = dir;
    p.append(name);
    p.append(ext);
    return p;
}

bool fileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

bool OddsRecord::Jv_Open(const Folders& folders, std::string_view name) {
    auto path = join(folders.race, name, ".txt");
    if (!fileExists(path)) path = join(folders.odds, name, ".odz");
    return openLast(path);
}

bool OddsRecord::openAuto(const Folders& folders, std::string_view name) {
    for (auto path : {join(folders.race, name, ".txt"), join(folders.odds, name, ".odz")})
        if (fileExists(path)) return openLast(path);
    // The .jra path is tried even when absent; openLast then marks the record missing.
    return openLast(join(folders.odds, name, ".jra"));
}

bool OddsRecord::Jv_Open_Time(const Folders& folders, std::string_view name, std::string_view time) {
    if (time.empty()) return Jv_Open(folders, name);
    auto path = join(folders.odds, name, ".odz");
    // The preference is the reverse of Jv_Open: the odds folder first, then the race folder.
    if (!fileExists(path)) path = join(folders.race, name, ".txt");
    return openAtTime(path, time);
}

bool OddsRecord::Jv_Read(int n) {
    // Requires a successful open. Fixed-length kinds reopen the file and read record n on each
    // call.
    if (File() != kTrue || m_path.empty()) return false;
    if (!m_textLines) {
        RecordFile f;
        std::string rec;
        if (!f.open(m_path, recordLength()) || !f.read(n, rec)) return false;
        setBytes(std::move(rec));
        return true;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_path, ec);
    if (ec) return false;
    // Any size change, a shrink as well as growth, makes the lines be indexed again.
    if (size != m_fileSize) {
        // The file grew (a live download appended a snapshot): index its lines again.
        OddsFile file;
        if (!file.read(m_path, recordLength(), true) || n < 1 || n > file.snapshots()) return false;
        const int count = file.count();
        const bool ok = loadFrom(file, m_path, n);
        setCount(count);
        return ok;
    }
    if (n < 1 || static_cast<std::size_t>(n) > m_lineOffsets.size()) return false;
    std::FILE* f = openRegularFile(m_path);
    if (!f) return false;
    // The stored length excludes the CR LF, so the line comes back without it, as
    // OddsFile::snapshot returns it.
    std::string line(m_lineLengths[static_cast<std::size_t>(n - 1)], '\0');
    const bool ok = fseeko(f, static_cast<off_t>(m_lineOffsets[static_cast<std::size_t>(n - 1)]), SEEK_SET) == 0 &&
                    std::fread(line.data(), 1, line.size(), f) == line.size();
    std::fclose(f);
    if (!ok) return false;
    setBytes(std::move(line));
    return true;
}

void OddsRecord::Jv_Close() {
    // The file flag and current record are left as they are; only later Jv_Read calls are stopped.
    m_path.clear();
    m_lineOffsets.clear();
    m_lineLengths.clear();
}

}  // namespace velbrook
