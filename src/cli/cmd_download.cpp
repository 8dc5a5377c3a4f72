/*
 * Registers the "download" subcommand and runs one download flow through DownloadFlows, then
 * prints a key=value summary. The positional name is looked up in a fixed table that gives the
 * kind of flow and, for button flows, which button to press. runDownload checks that --from is
 * given exactly when the kind is history, opens a DownloadRun, and calls the matching flow with
 * the session's software id. The parsed values sit in a shared DownloadArgs that both the parse
 * callback and the later command body hold, so they outlive the parser setup.
 */
#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "commands.h"
#include "core/app/session.h"
#include "core/text/dates.h"
#include "download_support.h"

namespace velbrook::cli {
namespace {

// runDownload reads Choice::button only for What::Button; for every other kind the stored button
// value is not read.
enum class What { Button, Meeting, Changes, Owners, OwnersStore, History };

struct Choice {
    What what;
    PdkButton button;
};

// Built once on first call as a function-local static. std::map keeps the names sorted, so the
// help list built from it reads "changes, history, meeting, odds, owners, owners-store, raceday,
// results, week, week-supplement".
const std::map<std::string, Choice>& choices() {
    static const std::map<std::string, Choice> kChoices{
        {"week", {What::Button, PdkButton::Week}},
        {"week-supplement", {What::Button, PdkButton::WeekSupplement}},
        {"raceday", {What::Button, PdkButton::RaceDayOdds}},
        {"odds", {What::Button, PdkButton::Odds}},
        {"results", {What::Button, PdkButton::Results}},
        {"meeting", {What::Meeting, PdkButton::MeetingInfo}},
        {"changes", {What::Changes, PdkButton::Week}},
        {"owners", {What::Owners, PdkButton::Week}},
        {"owners-store", {What::OwnersStore, PdkButton::Week}},
        {"history", {What::History, PdkButton::Week}},
    };
    return kChoices;
}

// Status 2 marks a usage error, kept apart from status 1, which runDownload uses for a failed open
// or a failed flow.
int usage(Context& ctx, const std::string& why) {
    ctx.err << "velbrook-cli download: " << why << "\n(see velbrook-cli download --help)\n";
    return 2;
}

}  // namespace

// An empty from means --from was not given; an empty now leaves the time to the system, as the
// --now help says.
struct DownloadArgs {
    std::string what;
    std::string from;
    std::optional<LocalDateTime> now;
};

// Runs one download flow against the data service (the stand-in on this system) and prints a
// summary. Exit status 1 when the flow reported an error.
int runDownload(Context& ctx, const DownloadArgs& args) {
    // The positional option has no member check, so this lookup is what rejects an unknown name.
    const auto it = choices().find(args.what);
    if (it == choices().end()) return usage(ctx, "unknown download '" + args.what + "'");
    const std::string& from = args.from;
    const std::optional<LocalDateTime>& now = args.now;
    const Choice choice = it->second;
    // An empty --from counts as not given, so the two checks together demand it for history and
    // forbid it elsewhere.
    if (choice.what == What::History && from.empty()) return usage(ctx, "history needs --from YYYYMMDD");
    if (choice.what != What::History && !from.empty()) return usage(ctx, "--from is for history only");

    // An empty result ends the command with status 1; this function prints nothing more about it.
    auto run = DownloadRun::open(ctx, now, "download");
    if (!run) return 1;
    DownloadFlows flows(run->environment());
    const std::string& sid = run->session().identity().SoftwareId;
    FlowResult result;
    switch (choice.what) {
        case What::Button:
            // A failing window open adds one error but does not stop the button press. The block
            // then keeps everything from the press result and adds the window's tally to it, so
            // window error 1 plus press errors 0 gives errors 1.
            if (flows.OpenDownloadWindow(sid, run->session().meetings()) != 0) ++result.tally.errors;
            {
                FlowResult pressed = flows.PressButton(choice.button, run->session().meetings());
                pressed.tally += result.tally;
                result = pressed;
            }
            break;
        case What::Meeting:
            result = flows.MeetingInformationWindow(sid);
            break;
        case What::Changes:
            result = flows.ChangesUpdate(sid);
            break;
        case What::Owners:
        case What::OwnersStore:
            // Both owners kinds share one flow; the flag is true only for "owners-store".
            result = flows.OwnersDownload(sid, choice.what == What::OwnersStore);
            break;
        case What::History:
            result = flows.History(sid, from);
            break;
    }
    // Runs before the summary, so the meetings= line counts the session's table after keepMeetings
    // has been given the result.
    run->keepMeetings(result);
    run->observer().clearLine();
    ctx.out << "download=" << args.what << "\n";
    printTally(ctx.out, "", result);
    ctx.out << "meetings=" << run->session().meetings().Count() << "\n";
    // The download window's status bar as the flow left it.
    if (choice.what == What::Button) {
        // Prints panels 1, 2 and 3 as "panel1=...", one line each.
        for (int p = 1; p <= 3; ++p) ctx.out << "panel" << p << "=" << run->observer().panel(p) << "\n";
    }
    return result.failed() ? 1 : 0;
}

// The validator parses the raw text first and rejects it when parseNow gives nothing; only then
// does the option function parse again and store. The lambda holds now by reference, so the
// optional must outlive parsing, which callers ensure by keeping it in a shared_ptr.
void addNowOption(CLI::App& sub, std::optional<LocalDateTime>& now) {
    sub.add_option_function<std::string>(
           "--now", [&now](const std::string& v) { now = parseNow(v); },
           "the program's time (default: the system's): the date, or the date and time")
        ->type_name("YYYYMMDD[hhmm[ss]]")
        ->check(CLI::Validator(
            [](std::string& v) {
                // A CLI11 validator reports success with an empty string and failure with the
                // message.
                return parseNow(v) ? std::string()
                                   : "expects YYYYMMDD, YYYYMMDDhhmm or YYYYMMDDhhmmss, got '" + v + "'";
            },
            ""));
}

void addDownloadCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<DownloadArgs>();
    CLI::App* sub = addSubcommand(
        app, "download", "run a download flow through the data service's stand-in into the store and print a summary");
    std::string flows;
    for (const auto& [name, choice] : choices()) flows += (flows.empty() ? "" : ", ") + name;
    // required() makes parsing fail when no download name is given; the empty type_name keeps a
    // type from showing in the help.
    sub->add_option("week|week-supplement|raceday|odds|results|meeting|changes|owners|owners-store|history", args->what,
                    "the download: " + flows)
        ->required()
        ->type_name("");
    sub->add_option("--from", args->from, "history: the first day to download")
        ->type_name("YYYYMMDD")
        ->check(CLI::Validator(
            [](std::string& v) {
                // The length test rejects shorter or longer text before parseDate is asked, so
                // only an exact 8-character date passes.
                return v.size() == 8 && parseDate(v) ? std::string() : "expects a date YYYYMMDD, got '" + v + "'";
            },
            ""));
    addNowOption(*sub, args->now);
    // The callback fires only when "download" was parsed. It stores the body in chosen, and the
    // body runs later with the same shared args.
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDownload(ctx, *args); }; });
}

}  // namespace velbrook::cli
