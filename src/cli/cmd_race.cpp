#include <ostream>
#include <string>

#include "core/store/store_layout.h"
#include "cli_session.h"
#include "commands.h"
#include "grid_printer.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"

namespace velbrook::cli {

// Loads a race as picking it in the main window does and prints the main window's runner grid.
int runRace(Context& ctx) {
    std::string key;
    GridFormat format = GridFormat::Tsv;
    bool panels = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--format" && i + 1 < ctx.args.size()) {
            auto f = ParseGridFormat(ctx.args[++i]);
            if (!f) {
                ctx.err << "velbrook-cli race: --format takes tsv or json\n";
                return 2;
            }
            format = *f;
        } else if (a == "--panels") {
            panels = true;
        } else if (key.empty() && a.rfind("--", 0) != 0) {
            key = a;
        } else {
            ctx.err << "velbrook-cli race: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (!IsRaceKey(key)) {
        ctx.err << "velbrook-cli race: give a race key YYYYMMDDJJRR\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "race");
    if (!rs) return 1;
    Session& session = *rs->session;
    const RaceState race = LoadRace(session.folders(), session.settings(), RaceDayDir(key), key);
    if (race.CurDen.File() != kTrue) {
        ctx.err << "velbrook-cli race: no race record for " << key << " in " << session.folders().race << "\n";
        return 1;
    }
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

}  // namespace velbrook::cli
