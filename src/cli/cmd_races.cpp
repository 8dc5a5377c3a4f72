/*
 * Implements the races sub-command. Registration stores the parsed date and grid format in a
 * shared RacesArgs, and when CLI11 picks the sub-command it sets the chosen body to runRaces. That
 * body checks the date, opens a read session and fills a Grid with one row per race of the day
 * under the RaceListColumns() headings. It then prints the grid in the requested format.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/app/main_window_data.h"
#include "core/store/store_layout.h"
#include "grid_printer.h"

namespace velbrook::cli {

struct RacesArgs {
    std::string date;
    GridFormat format = GridFormat::Tsv;
};

// Lists the races of a meeting day as the main window's race list shows them.
int runRaces(Context& ctx, const RacesArgs& args) {
    const std::string& date = args.date;
    const GridFormat format = args.format;
    // Exit code 2 marks a usage error, which keeps it apart from exit 1 for a store that cannot be
    // opened.
    if (!IsStoreDate(date)) {
        ctx.err << "velbrook-cli races: give a date YYYYMMDD\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "races");
    if (!rs) return 1;
    Grid grid(RaceListColumns());
    for (const RaceListRow& row : ListRacesOfDay(rs->session->folders(), date)) {
        const std::size_t r = grid.addRow();
        for (int c = 0; c < kRaceListColumns; ++c)
            grid.cell(r, static_cast<std::size_t>(c)).text = RaceListText(row, c);
    }
    PrintGrid(ctx.out, grid, format);
    return 0;
}

void addRacesCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<RacesArgs>();
    CLI::App* sub = addSubcommand(app, "races", "list the races of a meeting day as the main window does");
    sub->add_option("YYYYMMDD", args->date, "the meeting day")->required()->type_name("");
    addGridFormatOption(*sub, args->format);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runRaces(ctx, *args); }; });
}

}  // namespace velbrook::cli
