/*
 * Implements the days subcommand: checks the month argument, opens a read session, and prints one
 * per line the meeting days that ListMeetingDays finds for the year and month.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/app/main_window_data.h"

namespace velbrook::cli {

struct DaysArgs {
    std::string year;
    std::optional<std::string> month;  // MM or all
};

// Lists the meeting days of a year (and month) found in the store, newest first.
int runDays(Context& ctx, const DaysArgs& args) {
    // "00" is passed when the month is left out or given as "all".
    std::string month = "00";
    if (args.month && *args.month != "all") {
        const std::string& m = *args.month;
        // Only two-digit forms pass, so "3" is refused and "03" gives 3, which MonthCode turns
        // into the code passed on.
        const auto index = m.size() == 2 ? parseCount(m, 1, 12) : std::nullopt;
        if (!index) {
            ctx.err << "velbrook-cli days: month is 01..12 or all\n";
            return 2;
        }
        month = MonthCode(static_cast<int>(*index));
    }
    auto rs = OpenReadSession(ctx, "days");
    if (!rs) return 1;
    auto days = ListMeetingDays(rs->session->folders(), args.year, month);
    // An empty result means the year was refused. The month is checked before the session opens,
    // but the year only here, so a bad year is reported only when a program folder exists.
    if (!days) {
        ctx.err << "velbrook-cli days: the year is four digits, 1985 or later\n";
        return 2;
    }
    for (const std::string& d : *days) ctx.out << d << "\n";
    return 0;
}

void addDaysCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<DaysArgs>();
    CLI::App* sub =
        addSubcommand(app, "days", "list the meeting days of a year or month found in the store, newest first");
    sub->add_option("YYYY", args->year, "the year, 1985 or later")->required()->type_name("");
    sub->add_option("MM|all", args->month, "a month 01..12, or all (the default)")->type_name("");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDays(ctx, *args); }; });
}

}  // namespace velbrook::cli
