#include <algorithm>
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
    ctx.err << "velbrook-cli watch: " << why << "\n"
            << "usage: velbrook-cli watch list|add NAME|remove NAME|find NAME --day YYYYMMDD\n";
    return 2;
}

}  // namespace

// The race window's watch list (MyHouse.txt in the program folder) through the same code.
int runWatch(Context& ctx) {
    if (ctx.args.empty()) return usage(ctx, "give list, add, remove or find");
    const std::string action = ctx.args[0];
    std::string name;
    std::string day;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--day" && i + 1 < ctx.args.size()) {
            day = ctx.args[++i];
        } else if (name.empty() && a.rfind("--", 0) != 0) {
            name = a;
        } else {
            return usage(ctx, "unexpected argument '" + a + "'");
        }
    }
    if (action == "list") {
        if (!name.empty() || !day.empty()) return usage(ctx, "list takes no arguments");
    } else if (action == "add" || action == "remove" || action == "find") {
        if (WatchName(name).empty()) return usage(ctx, action + " needs a horse name");
        if (action == "find" && !IsStoreDate(day)) return usage(ctx, "find needs --day YYYYMMDD");
        if (action != "find" && !day.empty()) return usage(ctx, "--day is for find only");
    } else {
        return usage(ctx, "unknown action '" + action + "'");
    }

    auto rs = OpenReadSession(ctx, "watch");
    if (!rs) return 1;
    const Session& session = *rs->session;
    if (action == "find") {
        const DayUma table = LoadDayRunners(session.folders(), day);
        ctx.out << FindWatchedHorse(table, name) << "\n";
        return 0;
    }

    std::string error;
    std::vector<std::string> names = LoadWatchList(session.programFolder(), &error);
    if (!error.empty()) {
        ctx.err << "velbrook-cli watch: cannot read " << error << "\n";
        return 1;
    }
    if (action == "list") {
        for (const std::string& n : names) ctx.out << n << "\n";
        return 0;
    }
    const std::string entry = WatchName(name);
    const auto found = std::find(names.begin(), names.end(), entry);
    if (action == "add") {
        if (found != names.end()) {
            ctx.out << entry << " is on the list already\n";
            return 0;
        }
        names.push_back(entry);
    } else {
        if (found == names.end()) {
            ctx.err << "velbrook-cli watch: " << entry << " is not on the list\n";
            return 1;
        }
        names.erase(found);
        if (names.empty()) {
            ctx.err << "velbrook-cli watch: that was the last entry; an empty list leaves "
                    << WatchListPath(session.programFolder()) << " as it is\n";
            return 1;
        }
    }
    if (!SaveWatchList(session.programFolder(), names, &error)) {
        ctx.err << "velbrook-cli watch: cannot write " << WatchListPath(session.programFolder()) << ": " << error
                << "\n";
        return 1;
    }
    ctx.out << (action == "add" ? "added " : "removed ") << entry << "\n";
    return 0;
}

}  // namespace velbrook::cli
