#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "feed/feed_settings.h"
#include "core/app/settings.h"
#include "commands.h"

namespace velbrook::cli {
namespace {

namespace fs = std::filesystem;

void printSettings(std::ostream& os, const fs::path& file, const FeedSettings& s) {
    std::string damaged;
    for (const auto& d : s.damaged) damaged += (damaged.empty() ? "" : ",") + d.name + ":" + std::to_string(d.code);
    os << "file=" << file.string() << "\n"
       << "feed=" << s.feedFolder << " (" << resolveFeedSetting(file, s.feedFolder).string() << ")\n"
       << "savepath=" << s.savePath << " (" << resolveFeedSetting(file, s.savePath).string() << ")\n"
       << "key=" << serviceKeyName(s.serviceKey) << "\n"
       << "speed=" << feedSpeedText(s.speed) << (s.speed <= 0 ? " (instant)" : " files/s") << "\n"
       << "clock=" << s.clock << "\n"
       << "damaged=" << damaged << "\n"
       << "failafter=" << s.failAfter << "\n"
       << "failcode=" << s.failCode << "\n"
       << "failspec=" << s.failSpec << "\n"
       << "statusfailcode=" << s.statusFailCode << "\n";
}

}  // namespace

int runFeedSettings(Context& ctx) {
    const std::string programFolder = ResolveProgramFolder(ctx.home, systemEnvironment());
    if (programFolder.empty()) {
        ctx.err << "velbrook-cli feed-settings: no program folder: give --home DIR or set VELBROOK_HOME or HOME\n";
        return 1;
    }
    const fs::path file = feedSettingsPath(programFolder);
    std::vector<std::string> warnings;
    FeedSettings s = loadFeedSettings(file, &warnings);
    bool changed = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& opt = ctx.args[i];
        if (i + 1 >= ctx.args.size()) {
            ctx.err << "feed-settings: " << opt << " needs a value\n";
            return 2;
        }
        const std::string& value = ctx.args[++i];
        if (opt == "--feed") {
            if (value.empty()) {
                ctx.err << "feed-settings: --feed needs a folder\n";
                return 2;
            }
            s.feedFolder = fs::absolute(value).lexically_normal().string();
        } else if (opt == "--key") {
            if (!parseServiceKey(value, s.serviceKey)) {
                ctx.err << "feed-settings: --key takes ok, missing, expired or invalid\n";
                return 2;
            }
        } else if (opt == "--speed") {
            if (!parseFeedSpeed(value, s.speed)) {
                ctx.err << "feed-settings: --speed takes files per second (0 or instant: no waiting)\n";
                return 2;
            }
        } else if (opt == "--clock") {
            if (!isFeedClockSetting(value)) {
                ctx.err << "feed-settings: --clock takes YYYYMMDDhhmmss or system\n";
                return 2;
            }
            s.clock = value;
        } else {
            ctx.err << "feed-settings: unknown option " << opt << "\n";
            return 2;
        }
        changed = true;
    }
    for (const auto& w : warnings) ctx.err << "feed-settings: " << file.string() << ": " << w << "\n";
    if (changed) {
        std::string error;
        if (!saveFeedSettings(file, s, &error)) {
            ctx.err << "feed-settings: " << error << "\n";
            return 1;
        }
    }
    printSettings(ctx.out, file, s);
    return 0;
}

}  // namespace velbrook::cli
