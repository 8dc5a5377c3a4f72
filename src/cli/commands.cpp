#include "commands.h"

namespace velbrook::cli {

// Each command's entry point, defined in its own file.
int runSettings(Context& ctx);
int runFeedSettings(Context& ctx);
int runDemoFeed(Context& ctx);
int runRecord(Context& ctx);

const std::vector<Command>& commands() {
    static const std::vector<Command> kCommands{
        {"settings", "settings", "print the settings loaded and the folders resolved", runSettings},
        {"feed-settings", "feed-settings [--feed DIR] [--key ok|missing|expired|invalid] [--speed N] [--clock YYYYMMDDhhmmss|system]",
         "show or change the JV-Link stand-in's settings (feedjvlink.ini in the program folder)", runFeedSettings},
        {"demo-feed", "demo-feed --out DIR --date YYYYMMDD [--seed N] [--weeks N]",
         "write a deterministic demo feed of a racing week and its earlier weeks", runDemoFeed},
        {"record", "record KIND FILE [--index N] [--time YYYYMMDDhhmm] [--axis N] [--tosu N]",
         "print every member of a record file's record, one Member=value line each", runRecord},
    };
    return kCommands;
}

}  // namespace velbrook::cli
