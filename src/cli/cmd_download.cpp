#include <map>
#include <ostream>
#include <string>

#include "core/app/session.h"
#include "commands.h"
#include "download_support.h"
#include "core/text/dates.h"

namespace velbrook::cli {
namespace {

enum class What { Button, Meeting, Changes, Owners, OwnersStore, History };

struct Choice {
    What what;
    PdkButton button;
};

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

int usage(Context& ctx, const std::string& why) {
    ctx.err << "velbrook-cli download: " << why << "\n"
            << "usage: velbrook-cli download week|week-supplement|raceday|odds|results|meeting|changes|owners|"
               "owners-store|history [--from YYYYMMDD] [--now YYYYMMDD[hhmm[ss]]]\n";
    return 2;
}

}  // namespace

// Runs one download flow against the data service (the stand-in on this system) and prints a
// summary. Exit status 1 when the flow reported an error.
int runDownload(Context& ctx) {
    if (ctx.args.empty()) return usage(ctx, "which download?");
    const auto it = choices().find(ctx.args[0]);
    if (it == choices().end()) return usage(ctx, "unknown download '" + ctx.args[0] + "'");
    std::string from;
    std::optional<LocalDateTime> now;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (i + 1 >= ctx.args.size()) return usage(ctx, a + " needs a value");
        const std::string& v = ctx.args[++i];
        if (a == "--from") {
            if (v.size() != 8 || !parseDate(v)) return usage(ctx, "--from takes a date YYYYMMDD");
            from = v;
        } else if (a == "--now") {
            now = parseNow(v);
            if (!now) return usage(ctx, "--now takes YYYYMMDD, YYYYMMDDhhmm or YYYYMMDDhhmmss");
        } else {
            return usage(ctx, "unknown option " + a);
        }
    }
    const Choice choice = it->second;
    if (choice.what == What::History && from.empty()) return usage(ctx, "history needs --from YYYYMMDD");
    if (choice.what != What::History && !from.empty()) return usage(ctx, "--from is for history only");

    auto run = DownloadRun::open(ctx, now, "download");
    if (!run) return 1;
    DownloadFlows flows(run->environment());
    const std::string& sid = run->session().identity().SoftwareId;
    FlowResult result;
    switch (choice.what) {
    case What::Button:
        if (flows.OpenDownloadWindow(sid) != 0) ++result.tally.errors;
        {
            FlowResult pressed = flows.PressButton(choice.button);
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
        result = flows.OwnersDownload(sid, choice.what == What::OwnersStore);
        break;
    case What::History:
        result = flows.History(sid, from);
        break;
    }
    run->observer().clearLine();
    ctx.out << "download=" << ctx.args[0] << "\n";
    printTally(ctx.out, "", result);
    ctx.out << "meetings=" << run->session().meetings().Count() << "\n";
    // The download window's status bar as the flow left it.
    if (choice.what == What::Button) {
        for (int p = 1; p <= 3; ++p) ctx.out << "panel" << p << "=" << run->observer().panel(p) << "\n";
    }
    return result.failed() ? 1 : 0;
}

}  // namespace velbrook::cli
