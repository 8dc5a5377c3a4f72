/*
 * Implements the watch sub-command over the race window's watch list. runWatch first checks that
 * the action's arguments fit it, then opens a read session. It then does one of three things:
 * searches one day's runner table for a horse (find), prints the stored names (list), or adds or
 * removes a name. The add and remove results are mapped to exit codes.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/race/day_runners.h"
#include "core/race/watch_list.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {

namespace {

int usage(Context& ctx, const std::string& why) {
    ctx.err << "velbrook-cli watch: " << why << "\n(see velbrook-cli watch --help)\n";
    return 2;
}

struct WatchArgs {
    std::string action;
    std::string name;
    std::optional<std::string> day;
};

}  // namespace

// The race window's watch list (MyHouse.txt in the program folder) through the same code.
int runWatch(Context& ctx, const WatchArgs& args) {
    const std::string& action = args.action;
    const std::string& name = args.name;
    const std::string day = args.day.value_or("");
    if (action == "list") {
        if (!name.empty()) return usage(ctx, "list takes no name");
    } else if (WatchName(name).empty()) {
        return usage(ctx, action + " needs a horse name");
    }
    if (action == "find" && !IsStoreDate(day)) return usage(ctx, "find needs --day YYYYMMDD");
    // args.day itself is tested here, not the defaulted string, so even a --day with an empty
    // value is refused for the other actions.
    if (action != "find" && args.day) return usage(ctx, "--day is for find only");

    auto rs = OpenReadSession(ctx, "watch");
    if (!rs) return 1;
    const Session& session = *rs->session;
    if (action == "find") {
        const DayUma table = LoadDayRunners(session.folders(), day);
        ctx.out << FindWatchedHorse(table, name) << "\n";
        return 0;
    }

    if (action == "list") {
        std::string error;
        const std::vector<std::string> names = LoadWatchList(session.programFolder(), &error);
        if (!error.empty()) {
            ctx.err << "velbrook-cli watch: cannot read " << error << "\n";
            return 1;
        }
        for (const std::string& n : names) ctx.out << n << "\n";
        return 0;
    }
    // After the checks above, the action can only be add or remove, because the parser limits it
    // to the four listed values.
    const bool add = action == "add";
    const WatchEditResult r =
        add ? AddToWatchList(session.programFolder(), name) : RemoveFromWatchList(session.programFolder(), name);
    switch (r.status) {
        case WatchEdit::Done:
            ctx.out << (add ? "added " : "removed ") << r.entry << "\n";
            return 0;
        case WatchEdit::Unchanged:
            // Adding a name that is already present succeeds with exit 0, while removing an absent
            // name fails with exit 1.
            if (add) {
                ctx.out << r.entry << " is on the list already\n";
                return 0;
            }
            ctx.err << "velbrook-cli watch: " << r.entry << " is not on the list\n";
            return 1;
        case WatchEdit::Refused:
            ctx.err << "velbrook-cli watch: " << r.error << "\n";
            return 2;
        // Failed, and any status not handled above, reaches the common error line below with exit
        // 1; Refused exits with 2, like a usage error.
        case WatchEdit::Failed:
            break;
    }
    ctx.err << "velbrook-cli watch: " << r.error << "\n";
    return 1;
}

void addWatchCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<WatchArgs>();
    CLI::App* sub = addSubcommand(app, "watch",
                                  "show or change the race window's watch list (MyHouse.txt in the program folder), "
                                  "or find where a horse runs on a day");
    sub->add_option("list|add|remove|find", args->action, "what to do")
        ->required()
        ->type_name("")
        ->check(CLI::IsMember({"list", "add", "remove", "find"}).description(""));
    // NAME is optional because list takes none; runWatch requires it for the other actions.
    sub->add_option("NAME", args->name, "the horse name (stored full-width)")->type_name("");
    sub->add_option("--day", args->day, "find: the race day")->type_name("YYYYMMDD");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runWatch(ctx, *args); }; });
}

}  // namespace velbrook::cli
