#include <ostream>
#include <string>

#include "core/app/main_window_data.h"
#include "cli_session.h"
#include "commands.h"

namespace velbrook::cli {

// Lists the meeting days of a year (and month) found in the store, newest first.
int runDays(Context& ctx) {
    if (ctx.args.empty() || ctx.args.size() > 2) {
        ctx.err << "velbrook-cli days: give YYYY and optionally MM or all\n";
        return 2;
    }
    std::string month = "00";
    if (ctx.args.size() == 2 && ctx.args[1] != "all") {
        const std::string& m = ctx.args[1];
        const int index = (m.size() == 2 && m[0] >= '0' && m[0] <= '1' && m[1] >= '0' && m[1] <= '9')
                              ? (m[0] - '0') * 10 + (m[1] - '0')
                              : -1;
        if (index < 1 || index > 12) {
            ctx.err << "velbrook-cli days: month is 01..12 or all\n";
            return 2;
        }
        month = MonthCode(index);
    }
    auto rs = OpenReadSession(ctx, "days");
    if (!rs) return 1;
    auto days = ListMeetingDays(rs->session->folders(), ctx.args[0], month);
    if (!days) {
        ctx.err << "velbrook-cli days: the year is four digits, 1985 or later\n";
        return 2;
    }
    for (const std::string& d : *days) ctx.out << d << "\n";
    return 0;
}

}  // namespace velbrook::cli
