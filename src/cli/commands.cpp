#include "commands.h"

namespace velbrook::cli {

// Each command's entry point, defined in its own file.
int runSettings(Context& ctx);
int runFeedSettings(Context& ctx);
int runDemoFeed(Context& ctx);
int runRace(Context& ctx);
int runGrid(Context& ctx);
int runDays(Context& ctx);
int runRaces(Context& ctx);
int runRecord(Context& ctx);
int runDownload(Context& ctx);
int runMeetings(Context& ctx);
int runDemo(Context& ctx);
int runWatch(Context& ctx);

const std::vector<Command>& commands() {
    static const std::vector<Command> kCommands{
        {"settings", "settings", "print the settings loaded and the folders resolved", runSettings},
        {"feed-settings", "feed-settings [--feed DIR] [--key ok|missing|expired|invalid] [--speed N] [--clock YYYYMMDDhhmmss|system]",
         "show or change the JV-Link stand-in's settings (feedjvlink.ini in the program folder)", runFeedSettings},
        {"demo-feed", "demo-feed --out DIR --date YYYYMMDD [--seed N] [--weeks N]",
         "write a deterministic demo feed of a racing week and its earlier weeks", runDemoFeed},
        {"race", "race KEY [--format tsv|json] [--panels]",
         "load race YYYYMMDDJJRR as the main window does and print its runner grid (and the status panels, the race window's caption and panels)", runRace},
        {"grid", "grid NAME KEY [--format tsv|json] [--horse N] [--code C]",
         "print a race-window grid of race KEY (runners, racecard, results, payouts, datamining, owners, pedigree, "
         "jockeys, trainers, total, turfdirt, going, distance, jumps, last5; allruns and slope with --horse N; "
         "jockey and trainer with --code C, followed by the profile)",
         runGrid},
        {"days", "days YYYY [MM|all]", "list the meeting days of a year or month found in the store, newest first",
         runDays},
        {"races", "races YYYYMMDD [--format tsv|json]", "list the races of a meeting day as the main window does",
         runRaces},
        {"record", "record KIND FILE [--index N] [--time YYYYMMDDhhmm] [--axis N] [--tosu N]",
         "print every member of a record file's record, one Member=value line each", runRecord},
        {"download",
         "download week|week-supplement|raceday|odds|results|meeting|changes|owners|owners-store|history "
         "[--from YYYYMMDD] [--now YYYYMMDD[hhmm[ss]]]",
         "run a download flow through the data service's stand-in into the store and print a summary", runDownload},
        {"meetings", "meetings [--now YYYYMMDD[hhmm[ss]]]", "print this week's meeting table", runMeetings},
        {"demo", "demo [--now YYYYMMDD[hhmm[ss]]] [--seed N] [--weeks N]",
         "generate a demo feed for today and download it all: a full store in one command", runDemo},
        {"watch", "watch list|add NAME|remove NAME|find NAME --day YYYYMMDD",
         "show or change the race window's watch list (MyHouse.txt), or find where a horse runs on a day", runWatch},
    };
    return kCommands;
}

}  // namespace velbrook::cli
