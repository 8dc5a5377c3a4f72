#include <ostream>
#include <string>

#include "core/store/store_layout.h"
#include "core/app/main_window_data.h"
#include "cli_session.h"
#include "commands.h"
#include "grid_printer.h"

namespace velbrook::cli {

// Lists the races of a meeting day as the main window's race list shows them.
int runRaces(Context& ctx) {
    std::string date;
    GridFormat format = GridFormat::Tsv;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--format" && i + 1 < ctx.args.size()) {
            auto f = ParseGridFormat(ctx.args[++i]);
            if (!f) {
                ctx.err << "velbrook-cli races: --format takes tsv or json\n";
                return 2;
            }
            format = *f;
        } else if (date.empty() && a.rfind("--", 0) != 0) {
            date = a;
        } else {
            ctx.err << "velbrook-cli races: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (!IsStoreDate(date)) {
        ctx.err << "velbrook-cli races: give a date YYYYMMDD\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "races");
    if (!rs) return 1;
    Grid grid(RaceListColumns());
    for (const RaceListRow& row : ListRacesOfDay(rs->session->folders(), date)) {
        const std::size_t r = grid.addRow();
        for (int c = 0; c < kRaceListColumns; ++c) grid.cell(r, static_cast<std::size_t>(c)).text = RaceListText(row, c);
    }
    PrintGrid(ctx.out, grid, format);
    return 0;
}

}  // namespace velbrook::cli
