/*
 * Implements the race command. It checks the race key and loads the race through LoadRace, as
 * picking it in the main window does. With --panels it prints the status panels and the race
 * window's caption and panels. It then prints the runner grid in the chosen format.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/store/store_layout.h"
#include "grid_printer.h"

namespace velbrook::cli {

struct RaceArgs {
    std::string key;
    GridFormat format = GridFormat::Tsv;
    bool panels = false;
};

// Loads a race as picking it in the main window does and prints the main window's runner grid.
int runRace(Context& ctx, const RaceArgs& args) {
    const std::string& key = args.key;
    const GridFormat format = args.format;
    const bool panels = args.panels;
    // A malformed key exits 2 before any session is opened; a race without a record exits 1.
    if (!IsRaceKey(key)) {
        ctx.err << "velbrook-cli race: give a race key YYYYMMDDJJRR\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "race");
    if (!rs) return 1;
    Session& session = *rs->session;
    const RaceState race = LoadRace(session.folders(), session.settings(), RaceDayDir(key), key);
    // LoadRace returns a state in every case; only CurDen.File() equal to kTrue counts as a found
    // record.
    if (race.CurDen.File() != kTrue) {
        ctx.err << "velbrook-cli race: no race record for " << key << " in " << session.folders().race << "\n";
        return 1;
    }
    // The panels are printed before the grid, so the grid is always the last block of the output.
    if (panels) {
        ctx.out << race.panel1 << "\n" << race.panel2 << "\n";
        // The race window's caption and status panels.
        const RaceWindowData window = ShowRace(session.folders(), session.settings(), race);
        ctx.out << window.caption << "\n";
        for (const std::string& panel : window.panels) ctx.out << panel << "\n";
    }
    PrintGrid(ctx.out, race.mainGrid, format);
    return 0;
}

void addRaceCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<RaceArgs>();
    CLI::App* sub = addSubcommand(app, "race",
                                  "load race YYYYMMDDJJRR as the main window does and print its runner grid (and the "
                                  "status panels, the race window's caption and panels)");
    sub->add_option("KEY", args->key, "the race key YYYYMMDDJJRR")->required()->type_name("");
    addGridFormatOption(*sub, args->format);
    sub->add_flag("--panels", args->panels,
                  "print the two status panels' texts, the race window's caption and its seven panels before the grid");
    // The closure keeps args alive and runs only after parsing has succeeded.
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runRace(ctx, *args); }; });
}

}  // namespace velbrook::cli
