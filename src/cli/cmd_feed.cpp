/*
 * Registers "feed-settings", which shows and changes the feed settings file in the program folder.
 * runFeedSettings resolves the program folder, loads the file while collecting warnings, and lays
 * each given option over the loaded values. It saves only when at least one option was given, then
 * prints every setting, with the feed and save paths also shown resolved against the file. Each
 * option is checked at parse time by the same parse function that applies it later, so those later
 * results are ignored.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "core/app/settings.h"
#include "feed/feed_settings.h"

namespace velbrook::cli {
namespace {

namespace fs = std::filesystem;

void printSettings(std::ostream& os, const fs::path& file, const FeedSettings& s) {
    std::string damaged;
    // Damaged entries become "name:code" joined by commas: entries a with code 3 and b with code 5
    // print as "a:3,b:5".
    for (const auto& d : s.damaged) damaged += (damaged.empty() ? "" : ",") + d.name + ":" + std::to_string(d.code);
    // Speed 0 or below prints with "(instant)"; any positive speed prints with " files/s".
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

struct FeedSettingsArgs {
    // Each option left empty keeps the value loaded from the file.
    std::optional<std::string> feed, key, speed, clock;
};

int runFeedSettings(Context& ctx, const FeedSettingsArgs& args) {
    // An empty program folder means neither --home nor the environment gave one; the command stops
    // with status 1.
    const std::string programFolder = ResolveProgramFolder(ctx.home, systemEnvironment());
    if (programFolder.empty()) {
        ctx.err << "velbrook-cli feed-settings: no program folder: give --home DIR or set VELBROOK_HOME or HOME\n";
        return 1;
    }
    const fs::path file = feedSettingsPath(programFolder);
    std::vector<std::string> warnings;
    // Load problems come back as warnings, not as a failure, so the command goes on with whatever
    // values were loaded.
    FeedSettings s = loadFeedSettings(file, &warnings);
    // The values were checked when parsed.
    if (args.feed) s.feedFolder = fs::absolute(*args.feed).lexically_normal().string();
    if (args.key) parseServiceKey(*args.key, s.serviceKey);
    if (args.speed) parseFeedSpeed(*args.speed, s.speed);
    if (args.clock) s.clock = *args.clock;
    // With no option given, nothing is written, even when loading gave warnings; the command only
    // shows the settings.
    const bool changed = args.feed || args.key || args.speed || args.clock;
    for (const auto& w : warnings) ctx.err << "feed-settings: " << file.string() << ": " << w << "\n";
    if (changed) {
        std::string error;
        // A failed save returns 1 before anything is printed to standard output.
        if (!saveFeedSettings(file, s, &error)) {
            ctx.err << "feed-settings: " << error << "\n";
            return 1;
        }
    }
    printSettings(ctx.out, file, s);
    return 0;
}

void addFeedSettingsCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<FeedSettingsArgs>();
    CLI::App* sub = addSubcommand(
        app, "feed-settings", "show or change the JV-Link stand-in's settings (feedjvlink.ini in the program folder)");
    // The --feed check rejects only empty text; any other text is taken as a folder.
    addCheckedOption(
        *sub, "--feed", args->feed, "DIR", [](const std::string& v) { return !v.empty(); }, "a folder",
        "the folder of the feed the stand-in serves");
    addCheckedOption(
        *sub, "--key", args->key, "ok|missing|expired|invalid",
        [](const std::string& v) {
            // The check parses into a throwaway value; the real update happens in runFeedSettings.
            ServiceKeyState state;
            return parseServiceKey(v, state);
        },
        "ok, missing, expired or invalid", "the state of the service key the stand-in reports");
    addCheckedOption(
        *sub, "--speed", args->speed, "N",
        [](const std::string& v) {
            // The same kind of throwaway parse as for --key; its only use is the true or false
            // result.
            double speed = 0;
            return parseFeedSpeed(v, speed);
        },
        "files per second (0 or instant: no waiting)",
        "files the stand-in downloads a second (0 or instant: no waiting)");
    addCheckedOption(*sub, "--clock", args->clock, "YYYYMMDDhhmmss|system", isFeedClockSetting,
                     "YYYYMMDDhhmmss or system", "the stand-in's time: a fixed start time, or the system's");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runFeedSettings(ctx, *args); }; });
}

}  // namespace velbrook::cli
