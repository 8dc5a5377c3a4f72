/*
 * Serves the files of a feed folder through the JvLink calls, simulating downloads, a cache and
 * injected faults. JVOpen and JVRTOpen pick the files the feed clock has reached and pass them to
 * startStream, which schedules each download on the monotonic clock. JVStatus, JVRead and JVClose
 * then call advanceDownloads, which copies each due file into the cache with a fingerprint of its
 * source bytes beside it. JVRead checks each cached copy against that fingerprint before splitting
 * it into records, so a copy damaged on download is reported rather than served. JVInit must
 * succeed before the stream calls, and only one stream is open at a time.
 */
#include "feed/feed_jv_link.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "feed/feed_format.h"
#include "feed/silks.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

class SystemFeedTime final : public FeedTime {
  public:
    std::int64_t steadyMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::string localNow() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
        localtime_r(&t, &tm);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
        return buf;
    }
};

// What a cached copy must match: the size and checksum of the bytes it was made from.
struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(std::string_view bytes) {
    // Size plus a 64-bit hash: a copy cut short differs in size, and an altered copy of the same
    // size differs in hash, which is how JVRead tells -402 from -403.
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return {bytes.size(), h};
}

// The fingerprint of X.jvd is kept beside it as X.jvd.sum.
fs::path sumPathOf(const fs::path& cached) { return fs::path(cached.string() + ".sum"); }

std::string fingerprintText(const Fingerprint& f) {
    char buf[64];
    // One line with the decimal size, a space, then sixteen hex digits of the hash, which
    // readFingerprint parses back with %llu %llx.
    std::snprintf(buf, sizeof buf, "%llu %016llx\r\n", static_cast<unsigned long long>(f.size),
                  static_cast<unsigned long long>(f.hash));
    return buf;
}

bool readFingerprint(const fs::path& sumFile, Fingerprint& f) {
    std::string text;
    if (!readWholeFile(sumFile, text)) return false;
    unsigned long long size = 0, hash = 0;
    if (std::sscanf(text.c_str(), "%llu %llx", &size, &hash) != 2) return false;
    f = {size, hash};
    return true;
}

// The file a cached copy of `name` would be, or empty when the name follows no feed layout.
fs::path cachedPathOf(const fs::path& cache, const std::string& name) {
    // Stored copies go under <cache>/<DATASPEC> and real-time copies under <cache>/RT/<DATASPEC>,
    // the same places JVOpen and JVRTOpen use.
    if (auto s = parseStoredFileName(name)) return cache / s->dataSpec / name;
    if (auto r = parseRealtimeFileName(name)) return cache / "RT" / r->dataSpec / name;
    return {};
}

// A cached copy is reused when it was made from the source's very bytes; a feed written again
// with other contents is fetched anew. A damaged copy still counts as current: only
// JVFiledelete gets rid of it.
bool cacheIsCurrent(const fs::path& cached, const fs::path& source) {
    std::error_code ec;
    Fingerprint recorded;
    std::string bytes;
    // The source is read in full on every check, and a source that cannot be read makes the copy
    // stale, so the download that follows reports the failure.
    if (!fs::exists(cached, ec) || !readFingerprint(sumPathOf(cached), recorded)) return false;
    return readWholeFile(source, bytes) && fingerprintOf(bytes) == recorded;
}

constexpr std::int32_t kDownloadFailed = -502;
constexpr std::int32_t kFileNotFound = -503;

}  // namespace

const FeedTime& systemFeedTime() {
    static const SystemFeedTime kTime;
    return kTime;
}

std::int64_t FollowingFeedTime::steadyMs() const { return systemFeedTime().steadyMs(); }

std::string FollowingFeedTime::localNow() const {
    const LocalDateTime t = m_clock.now();
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100, t.hour % 100,
                  t.minute % 100, t.second % 100);
    return buf;
}

FeedJvLink::FeedJvLink(fs::path settingsFile, const FeedTime& time)
    : m_settingsFile(std::move(settingsFile)), m_time(time) {
    reloadSettings();
}

void FeedJvLink::reloadSettings() { m_settings = loadFeedSettings(m_settingsFile); }

std::string FeedJvLink::feedClock() const {
    return m_settings.clock == "system" ? m_time.localNow() : m_settings.clock;
}

fs::path FeedJvLink::feedFolder() const { return resolveFeedSetting(m_settingsFile, m_settings.feedFolder); }

fs::path FeedJvLink::cacheFolder() const { return resolveFeedSetting(m_settingsFile, m_settings.savePath); }

std::int32_t FeedJvLink::serviceKeyCode() const {
    switch (m_settings.serviceKey) {
        case ServiceKeyState::Ok:
            return 0;
        case ServiceKeyState::Invalid:
            return -301;
        case ServiceKeyState::Expired:
            return -302;
        case ServiceKeyState::Missing:
            return -303;
    }
    return 0;
}

std::int32_t FeedJvLink::JVInit(const std::string& softwareId) {
    // The checks run in this order, so with a stream open -202 wins over a bad id, and the 64-byte
    // limit counts CP932 bytes, not characters.
    if (m_open) return -202;
    if (softwareId.empty()) return -101;
    if (encodeCp932(softwareId).size() > 64) return -102;
    if (softwareId.front() == ' ') return -103;
    reloadSettings();
    // Initialisation stands even when the service key check below fails, so later opens answer the
    // key's code from their own check rather than -201.
    m_initialised = true;
    std::error_code ec;
    fs::create_directories(cacheFolder(), ec);
    return serviceKeyCode();
}

std::int32_t FeedJvLink::JVSetUIProperties() {
    std::error_code ec;
    // The current settings are written first when no file exists, so the host has a file to show,
    // and they are read back afterwards whatever the host answered.
    if (!fs::exists(m_settingsFile, ec)) saveFeedSettings(m_settingsFile, m_settings);
    std::int32_t r = m_host ? m_host(m_settingsFile) : 0;
    reloadSettings();
    return r;
}

std::string FeedJvLink::m_savepath() const {
    std::string p = cacheFolder().string();
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

std::int32_t FeedJvLink::JVOpen(const std::string& dataSpec, const std::string& fromTime, std::int32_t option,
                                std::int32_t& readCount, std::int32_t& downloadCount, std::string& lastFileTimestamp) {
    // The counts are zeroed first so every early failure leaves them 0, while lastFileTimestamp is
    // left untouched on those failures.
    readCount = 0;
    downloadCount = 0;
    if (!m_initialised) return -201;
    if (m_open) return -202;
    reloadSettings();
    if (!isStoredDataSpec(dataSpec)) return -111;
    if (!isFeedTimestamp(fromTime)) return -112;
    if (option < 1 || option > 4) return -115;
    if (!storedSpecAllowsOption(dataSpec, option)) return -116;
    if (std::int32_t key = serviceKeyCode(); key != 0) return key;

    const fs::path feed = feedFolder();
    std::error_code ec;
    if (!fs::is_directory(feed, ec)) return kFileNotFound;

    const std::string clock = feedClock();
    // Option 2 keeps only files of the race week the feed clock falls in: a clock on a Sunday
    // gives the Saturday before it, and a clock on a Tuesday the Saturday after.
    const std::string week = raceWeekOf(clock);
    const fs::path cache = cacheFolder();
    lastFileTimestamp = fromTime;
    std::vector<StreamFile> files;
    for (auto& info : listStoredFiles(feed, dataSpec)) {
        // Only files newer than fromTime and already published by the feed clock are taken; plain
        // string comparison works because both are fourteen-digit time stamps.
        if (info.timestamp <= fromTime || info.timestamp > clock) continue;
        if (option == 2 && info.week != week) continue;
        StreamFile f;
        f.name = info.name;
        f.source = info.path;
        f.cached = cache / dataSpec / info.name;
        f.needsDownload = !cacheIsCurrent(f.cached, f.source);
        // The list is ordered by time stamp, so this ends as the newest file taken, or stays
        // fromTime when none is.
        lastFileTimestamp = info.timestamp;
        files.push_back(std::move(f));
    }
    std::int32_t r = startStream(dataSpec, std::move(files));
    readCount = static_cast<std::int32_t>(m_files.size());
    downloadCount = m_downloadTotal;
    return r;
}

std::int32_t FeedJvLink::JVRTOpen(const std::string& dataSpec, const std::string& key) {
    if (!m_initialised) return -201;
    if (m_open) return -202;
    reloadSettings();
    if (!isRealtimeDataSpec(dataSpec)) return -111;
    if (!isRealtimeKey(dataSpec, key)) return -114;
    if (std::int32_t k = serviceKeyCode(); k != 0) return k;

    const fs::path feed = feedFolder();
    std::error_code ec;
    if (!fs::is_directory(feed, ec)) return kFileNotFound;

    const std::string clock = feedClock();
    const fs::path cache = cacheFolder();
    std::vector<StreamFile> files;
    for (auto& info : listRealtimeFiles(feed, dataSpec, key)) {
        // Every announcement up to the feed clock is taken with no lower bound, so each open
        // serves the key's whole history so far.
        if (info.announced > clock) continue;
        StreamFile f;
        f.name = info.name;
        f.source = info.path;
        f.cached = cache / "RT" / dataSpec / info.name;
        f.needsDownload = true;  // real-time data is fetched fresh on every open
        files.push_back(std::move(f));
    }
    return startStream(dataSpec, std::move(files));
}

std::int32_t FeedJvLink::startStream(const std::string& dataSpec, std::vector<StreamFile> files) {
    // Any earlier stream is dropped and the fired faults are read again from the cache folder
    // before the new stream starts.
    resetStream();
    loadFiredFaults();
    m_open = true;
    m_spec = dataSpec;
    m_files = std::move(files);
    const std::int64_t start = m_time.steadyMs();
    std::int64_t k = 0;
    for (auto& f : m_files) {
        if (!f.needsDownload) continue;
        ++k;
        // The k-th file to download is due k/speed seconds after the open, rounded up to a
        // millisecond: at speed 2 the third file is due 1500 ms after start, and speed 0 makes
        // every file due at once.
        f.dueMs =
            m_settings.speed > 0 ? start + static_cast<std::int64_t>(std::ceil(k * 1000.0 / m_settings.speed)) : start;
    }
    m_downloadTotal = static_cast<std::int32_t>(k);
    return 0;
}

void FeedJvLink::resetStream() {
    m_open = false;
    m_spec.clear();
    m_files.clear();
    m_fileIndex = 0;
    m_fileStarted = false;
    m_records.clear();
    m_recordIndex = 0;
    m_downloadTotal = 0;
    m_downloadedCount = 0;
    m_recordsServed = 0;
    m_failing = false;
}

void FeedJvLink::advanceDownloads() {
    const std::int64_t now = m_time.steadyMs();
    for (auto& f : m_files) {
        if (!f.needsDownload || f.downloaded) continue;
        // Due times rise with k, so once one file is not yet due, none after it is either.
        if (f.dueMs > now) break;  // files arrive one after another
        download(f);
    }
}

void FeedJvLink::download(StreamFile& f) {
    // The file is marked downloaded before any failure, so a failed file counts as done for
    // JVStatus and is not retried, and JVRead reports its downloadError instead.
    f.downloaded = true;
    ++m_downloadedCount;
    std::string bytes;
    std::error_code ec;
    fs::create_directories(f.cached.parent_path(), ec);
    if (ec || !readWholeFile(f.source, bytes)) {
        f.downloadError = kDownloadFailed;
        return;
    }
    // The fingerprint is taken before any damage, so the sum file records the intact source and
    // JVRead later sees the mismatch.
    const Fingerprint source = fingerprintOf(bytes);
    for (const auto& d : m_settings.damaged) {
        if (d.name != f.name || m_firedFaults.count(f.name)) continue;
        if (bytes.empty()) {
            bytes.append(1, ' ');  // nothing to spoil: a stray byte makes it a damaged file all the same
        } else if (d.code == -403) {
            for (char& c : bytes) c = static_cast<char>(c ^ 0x20);
        } else {
            bytes.resize(bytes.size() / 2);
        }
        recordFiredFault(f.name);
        break;
    }
    // The copy is written before its sum, so when the sum write fails the copy has no matching sum
    // and both cacheIsCurrent and JVRead reject it.
    if (!writeFileAtomic(f.cached, bytes) || !writeFileAtomic(sumPathOf(f.cached), fingerprintText(source))) {
        f.downloadError = kDownloadFailed;
    }
}

void FeedJvLink::loadFiredFaults() {
    m_firedFaults.clear();
    std::string text;
    if (!readWholeFile(cacheFolder() / "faults-fired.txt", text)) return;
    // Each line comes back with its CR LF, which the substr drops.
    for (auto& line : splitFeedRecords(text)) m_firedFaults.insert(line.substr(0, line.size() - 2));
}

void FeedJvLink::recordFiredFault(const std::string& name) {
    m_firedFaults.insert(name);
    std::string text;
    // The whole set is rewritten each time, one name per CR LF line, in the form loadFiredFaults
    // reads.
    for (const auto& n : m_firedFaults) text += n + "\r\n";
    std::error_code ec;
    fs::create_directories(cacheFolder(), ec);
    writeFileAtomic(cacheFolder() / "faults-fired.txt", text);
}

std::int32_t FeedJvLink::JVStatus() {
    if (!m_initialised) return -201;
    if (!m_open) return -203;
    // While a status fault is set and anything was due for download, the fault is answered without
    // advancing downloads; otherwise the answer is the number of downloads done so far, which
    // reaches m_downloadTotal when all are in.
    if (m_settings.statusFailCode != 0 && m_downloadTotal > 0) return m_settings.statusFailCode;
    advanceDownloads();
    return m_downloadedCount;
}

std::int32_t FeedJvLink::JVRead(std::string& buffer, std::int32_t& size, std::string& fileName) {
    if (!m_initialised) return -201;
    if (!m_open) return -203;
    // With failAfter 3 the first three records are served and the fourth call answers failCode;
    // from then on m_failing makes every read answer it until a new stream opens.
    const bool failHere = m_settings.failAfter > 0 && (m_settings.failSpec.empty() || m_settings.failSpec == m_spec);
    if (m_failing) return m_settings.failCode;
    advanceDownloads();
    while (m_fileIndex < m_files.size()) {
        StreamFile& f = m_files[m_fileIndex];
        fileName = f.name;
        if (!m_fileStarted) {
            // The current file has not arrived yet, so the caller must call again, and the file
            // index stays where it is.
            if (f.needsDownload && !f.downloaded) return -3;
            if (f.downloadError != 0) {
                ++m_fileIndex;
                // Error answers move past the file first, so the next call goes on with the
                // following file.
                return f.downloadError;
            }
            std::string bytes;
            Fingerprint recorded;
            if (!readWholeFile(f.cached, bytes) || !readFingerprint(sumPathOf(f.cached), recorded)) {
                ++m_fileIndex;
                return kFileNotFound;
            }
            const Fingerprint actual = fingerprintOf(bytes);
            if (!(actual == recorded)) {
                ++m_fileIndex;
                // A different size means a copy cut short (-402), and the same size with a
                // different hash means altered contents (-403).
                return actual.size != recorded.size ? -402 : -403;
            }
            m_records = splitFeedRecords(bytes);
            m_recordIndex = 0;
            m_fileStarted = true;
        }
        if (m_recordIndex < m_records.size()) {
            // Checked per record, so the failure can come in the middle of a file.
            if (failHere && m_recordsServed >= m_settings.failAfter) {
                m_failing = true;
                return m_settings.failCode;
            }
            buffer = std::move(m_records[m_recordIndex++]);
            // A positive size caps the record, cutting its end and CR LF first, while zero or a
            // negative size takes it whole; size then returns the length served.
            if (size > 0 && buffer.size() > static_cast<std::size_t>(size))
                buffer.resize(static_cast<std::size_t>(size));
            size = static_cast<std::int32_t>(buffer.size());
            ++m_recordsServed;
            return size;
        }
        ++m_fileIndex;
        m_fileStarted = false;
        m_records.clear();
        // -1 marks the end of every file, even one without records, and the next call starts the
        // following file.
        return -1;
    }
    fileName.clear();
    return 0;
}

std::int32_t FeedJvLink::JVSkip() {
    if (!m_initialised) return -201;
    if (!m_open) return -203;
    // Before a file's first read there is nothing to skip, so the index stays where it is.
    if (m_fileStarted) {
        ++m_fileIndex;
        m_fileStarted = false;
        m_records.clear();
    }
    return 0;
}

std::int32_t FeedJvLink::JVFiledelete(const std::string& fileName) {
    if (!m_initialised) return -201;
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..") {
        return -118;
    }
    // The name must follow a feed layout for its cache folder to be found, and removing the sum
    // file too makes the next open download the file again.
    const fs::path cached = cachedPathOf(cacheFolder(), fileName);
    std::error_code ec;
    if (cached.empty() || !fs::exists(cached, ec)) return kFileNotFound;
    fs::remove(cached, ec);
    fs::remove(sumPathOf(cached), ec);
    return 0;
}

std::int32_t FeedJvLink::JVClose() {
    // Downloads that have come due are still carried out before the stream is dropped, so their
    // copies stay in the cache for a later open.
    if (m_open) advanceDownloads();
    resetStream();
    return 0;
}

std::int32_t FeedJvLink::JVFukuFile(const std::string& description, const std::string& outputPath) {
    return writeSilksBitmap(description, outputPath);
}

}  // namespace velbrook
