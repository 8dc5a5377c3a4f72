// The stand-in's feed folder reader: file names are parsed and rebuilt, a .jvd file is split into
// records, its settings file is read and written back, and a stream serves a feed folder holding
// the input through JVOpen / JVRTOpen and JVRead.
//
// Input: mode byte, a file name ended by 0x01, then the file.

#include <filesystem>
#include <string>

#include "core/text/cp932.h"
#include "feed/feed_format.h"
#include "feed/feed_jv_link.h"
#include "feed/feed_settings.h"
#include "fuzz_support.h"

using namespace velbrook;
namespace fs = std::filesystem;

namespace {

class FixedTime final : public FeedTime {
  public:
    std::int64_t steadyMs() const override { return ms; }
    std::string localNow() const override { return "20240608120000"; }
    std::int64_t ms = 0;
};

void checkNames(std::string_view name) {
    if (auto s = parseStoredFileName(name)) {
        if (storedFileName(s->dataSpec, s->timestamp, s->week, s->kinds, s->tag) != name)
            fuzz::fail("stored name does not rebuild", name);
    }
    if (auto r = parseRealtimeFileName(name)) {
        if (realtimeFileName(r->dataSpec, r->key, r->announced, r->tag) != name)
            fuzz::fail("realtime name does not rebuild", name);
    }
    (void)raceWeekOf(name);
    (void)isFeedTimestamp(name);
}

void checkRecords(std::string_view bytes) {
    std::size_t total = 0;
    for (const std::string& r : splitFeedRecords(bytes)) {
        if (r.size() < 3 || !r.ends_with("\r\n")) fuzz::fail("record without its CR LF", r);
        if (r.find('\n') != r.size() - 1) fuzz::fail("record holds a line break", r);
        total += r.size();
    }
    if (total > bytes.size() * 2 + 2) fuzz::fail("records outgrow the file");
}

// Written settings read back as they were (bytes that do not decode come back as '?', so a file
// holding such bytes is held to that from its second writing on), and without warnings.
void checkSettings(const fs::path& file, bool decodable) {
    const FeedSettings loaded = loadFeedSettings(file);
    const fs::path copy = file.parent_path() / "copy.ini";
    if (!saveFeedSettings(copy, loaded)) fuzz::fail("settings cannot be written back");
    std::vector<std::string> warnings;
    const FeedSettings again = loadFeedSettings(copy, &warnings);
    if (!warnings.empty()) fuzz::fail("written settings warn", warnings.front());
    if (decodable && !(again == loaded)) fuzz::fail("settings do not read back");
    if (!saveFeedSettings(copy, again)) fuzz::fail("settings cannot be written back");
    if (!(loadFeedSettings(copy) == again)) fuzz::fail("settings do not read back the second time");
}

void stream(const fs::path& prog, bool realtime) {
    FixedTime time;
    FeedJvLink link(feedSettingsPath(prog), time);
    if (link.JVInit("SA000000/SD000000/Velbrook/Ver.7.8.0") != 0) return;
    std::int32_t reads = 0, downloads = 0;
    std::string last;
    const std::int32_t opened = realtime ? link.JVRTOpen("0B30", "202406080511")
                                         : link.JVOpen("RACE", "20240101000000", 1, reads, downloads, last);
    if (opened != 0) return;
    std::string buffer, name;
    for (int turn = 0; turn < 10000; ++turn) {
        std::int32_t size = 40000;
        const std::int32_t r = link.JVRead(buffer, size, name);
        if (r == 0) break;
        if (r == -3) {
            time.ms += 1000;
            continue;
        }
        if (r > 0 && (size != r || static_cast<std::size_t>(r) != buffer.size())) fuzz::fail("JVRead size");
        if (r < -1 && r != -3) link.JVSkip();
    }
    link.JVClose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string name(in.until('\x01'));
    const std::string_view bytes = in.rest();

    checkNames(name);
    checkRecords(bytes);

    fuzz::clearScratch();
    const fs::path prog = fuzz::scratch() / "prog";
    if (mode & 1) {
        // The input is the stand-in's settings file.
        if (!fuzz::writeBytes(feedSettingsPath(prog), bytes)) fuzz::fail("cannot write a scratch file");
        checkSettings(feedSettingsPath(prog), decodeCp932(bytes).find("\xEF\xBF\xBD") == std::string::npos);
        return 0;
    }
    FeedSettings settings;
    settings.clock = "20240608120000";
    settings.speed = (mode & 2) ? 1 : 0;
    if (!saveFeedSettings(feedSettingsPath(prog), settings)) fuzz::fail("cannot write the settings");
    const bool realtime = mode & 4;
    const std::string file =
        name.empty() ? (realtime ? "0B30_202406080511_20240608101500.jvd" : "RACE_20240606100000_20240608_RASE.jvd")
                     : name;
    if (file.find('/') != std::string::npos || file == "." || file == "..") return 0;
    const fs::path folder =
        realtime ? realtimeFolder(prog / "feed", "0B30", "202406080511") : storedFolder(prog / "feed", "RACE");
    if (fuzz::writeBytes(folder / file, bytes)) stream(prog, realtime);
    return 0;
}
