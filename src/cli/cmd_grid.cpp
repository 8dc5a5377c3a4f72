/*
 * Registers "grid" and sends each request to one of four printers, tried in a fixed order: window
 * grids, prediction grids, odds grids, and race-window grids loaded here. Each branch first
 * refuses options that belong to other branches, with status 2. Status 1 means the session could
 * not be opened or the race card was built with an error. addGridArguments puts every option on a
 * subcommand, and oddsWords rebuilds the odds printer's word list from the same GridArgs.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_session.h"
#include "commands.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/store/store_layout.h"
#include "grid_command.h"
#include "grid_odds.h"
#include "grid_prediction.h"
#include "grid_printer.h"
#include "grid_windows.h"

namespace velbrook::cli {

namespace {

std::string gridNameList() {
    std::string names;
    // Joins the race grid names with ", " for the help text and the unknown-grid message.
    for (std::string_view n : RaceGridNames()) {
        if (!names.empty()) names += ", ";
        names += n;
    }
    return names;
}

// The pedigree grid cut to the row of one horse.
Grid onlyHorse(const Grid& grid, int horse) {
    // The copy keeps the columns, font and row height, then takes row horse-1 because horse
    // numbers start at 1. horse must be between 1 and the grid's row count; runGrid checks it
    // against RaceTosu first.
    Grid one(grid.columns());
    one.setFontName(grid.fontName());
    one.setFontSize(grid.fontSize());
    one.setRowHeightTwips(grid.rowHeightTwips());
    const std::size_t r = one.addRow();
    for (std::size_t c = 0; c < grid.columnCount(); ++c) {
        one.cell(r, c) = grid.cell(static_cast<std::size_t>(horse - 1), c);
    }
    return one;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (name == n) return true;
    }
    return false;
}

// Grids of one horse picked with --horse, of one person picked with --code, and of the day.
bool horseGrid(std::string_view name) { return isOneOf(name, {"allruns", "slope"}); }
bool personGrid(std::string_view name) { return isOneOf(name, {"jockey", "trainer"}); }
bool dayGrid(std::string_view name) { return isOneOf(name, {"jockeys", "trainers", "jockey", "trainer"}); }

}  // namespace

// The words of an odds grid request, as its own parser reads them.
std::vector<std::string> oddsWords(const GridArgs& args) {
    // The order is name, key, params, then each given valued option, then --triples, and --format
    // last. For example, name "matrix" with params TYPE and MODE and --axis 3 becomes {matrix,
    // KEY, TYPE, MODE, --axis, 3, --format, tsv}.
    std::vector<std::string> words{args.name, args.key};
    words.insert(words.end(), args.params.begin(), args.params.end());
    if (args.time) words.insert(words.end(), {"--time", *args.time});
    if (args.axis) words.insert(words.end(), {"--axis", *args.axis});
    if (args.marks) words.insert(words.end(), {"--marks", *args.marks});
    if (args.triples) words.push_back("--triples");
    words.insert(words.end(), {"--format", args.format == GridFormat::Json ? "json" : "tsv"});
    return words;
}

// Loads a race as the race window does and prints one of its grids.
int runGrid(Context& ctx, const GridArgs& args) {
    // Window grids read params, race, tab, horse and code themselves, so only the race-grid
    // options are refused here.
    if (IsWindowGridRequest(args.name, args.key)) {
        if (args.time || args.axis || args.marks || args.method || args.pattern || args.triples) {
            ctx.err << "velbrook-cli grid: " << args.name << " takes none of the race grids' options\n";
            return 2;
        }
        return PrintWindowGrid(
            ctx, {args.name, args.key, args.params, args.race, args.tab, args.horse, args.code, args.format});
    }
    // Past the window branch, a --race or --tab can only be a misuse.
    if (args.race || args.tab) {
        ctx.err << "velbrook-cli grid: --race and --tab are for toku only\n";
        return 2;
    }
    // Only the owners' colours grid goes without a key.
    if (args.key.empty()) {
        ctx.err << "velbrook-cli grid: KEY is required\n";
        return 2;
    }
    // Prediction grids take no extra positional words; method, pattern and axis go to their
    // printer.
    if (IsPredictionGridName(args.name)) {
        if (!args.params.empty()) {
            ctx.err << "velbrook-cli grid: unexpected argument '" << args.params.front() << "'\n";
            return 2;
        }
        return PrintPredictionGrid(ctx, {args.name, args.key, args.method, args.pattern, args.axis, args.format});
    }
    if (args.method || args.pattern) {
        ctx.err << "velbrook-cli grid: --method and --pattern are for predlines and predtotals\n";
        return 2;
    }
    // Odds grids go before the params check because they read params themselves.
    if (IsOddsGridName(args.name)) return runOddsGrid(ctx, oddsWords(args));
    if (!args.params.empty()) {
        ctx.err << "velbrook-cli grid: unexpected argument '" << args.params.front() << "'\n";
        return 2;
    }
    const std::string& name = args.name;
    const std::string& key = args.key;
    const std::string horseArg = args.horse.value_or("");
    const std::string code = args.code.value_or("");
    const GridFormat format = args.format;
    // A null grid from an empty race window means the name is no race-window grid.
    if (EmptyRaceWindow().grid(name) == nullptr) {
        ctx.err << "velbrook-cli grid: unknown grid '" << name << "'; the grids are " << gridNameList() << "\n";
        return 2;
    }
    // All argument checks run before the session is opened, so bad input never touches the store.
    if (!IsRaceKey(key)) {
        ctx.err << "velbrook-cli grid: '" << key << "' is not a race key YYYYMMDDJJRR\n";
        return 2;
    }
    int horse = 0;
    if (!horseArg.empty()) {
        // from_chars must use the whole text and give at least 1: "12" gives 12, while "3x", "0"
        // and a number too large for int are refused.
        auto [end, ec] = std::from_chars(horseArg.data(), horseArg.data() + horseArg.size(), horse);
        if (ec != std::errc() || end != horseArg.data() + horseArg.size() || horse < 1) {
            ctx.err << "velbrook-cli grid: --horse takes a horse number\n";
            return 2;
        }
        // pedigree takes --horse as an option, while allruns and slope require it.
        if (name != "pedigree" && !horseGrid(name)) {
            ctx.err << "velbrook-cli grid: --horse is for the pedigree, allruns and slope grids only\n";
            return 2;
        }
    } else if (horseGrid(name)) {
        ctx.err << "velbrook-cli grid: " << name << " needs --horse N\n";
        return 2;
    }
    // Together with the next check, --code is required for jockey and trainer and refused for
    // every other grid.
    if (!code.empty() && !personGrid(name)) {
        ctx.err << "velbrook-cli grid: --code is for the jockey and trainer grids only\n";
        return 2;
    }
    if (code.empty() && personGrid(name)) {
        ctx.err << "velbrook-cli grid: " << name << " needs --code C (the " << name << "'s code)\n";
        return 2;
    }

    auto rs = OpenReadSession(ctx, "grid");
    if (!rs) return 1;
    Session& session = *rs->session;
    const RaceState race = LoadRace(session.folders(), session.settings(), RaceDayDir(key), key);
    // A race whose file is not found ends with status 2, not 1.
    if (race.CurDen.File() != kTrue) {
        ctx.err << "velbrook-cli grid: no race " << key << " in " << session.folders().race << "\n";
        return 2;
    }
    RaceWindowData data = ShowRace(session.folders(), session.settings(), race);
    // The race card could not be built whole: the grid is still shown, as the window shows it
    // beside its message, and the command fails.
    const int status = data.error.empty() ? 0 : 1;
    if (status != 0) ctx.err << "velbrook-cli grid: " << data.error << "\n";
    // horse 0, meaning --horse was not given, always passes. A horse beyond the race's count is
    // refused even after a card error was printed.
    if (horse > data.RaceTosu) {
        ctx.err << "velbrook-cli grid: race " << key << " has no horse " << horse << " (1.." << data.RaceTosu << ")\n";
        return 2;
    }
    if (name == "allruns") {
        // horse is at least 1 here because allruns required --horse above.
        EmitGrid(ctx, FillAllRuns(session.folders(), data.uma(horse)->KettoNo, race.CurDen.JvDate()), format);
        return status;
    }
    if (name == "slope") {
        EmitGrid(ctx, FillSlopeTraining(session.folders(), data.uma(horse)->KettoNo), format);
        return status;
    }
    // For jockeys and trainers the day's runners are set into data, and control falls through to
    // data.grid(name). The jockey and trainer grids return their own view, with its profile,
    // instead.
    if (dayGrid(name)) {
        const DayUma day = LoadDayRunners(session.folders(), data.raceDate);
        SetDayRunners(data, day);
        if (personGrid(name)) {
            const StaffView v = name == "jockey" ? ShowJockey(session.folders(), day, code, session.clock())
                                                 : ShowTrainer(session.folders(), day, code, session.clock());
            EmitGrid(ctx, v.grid, format, &v.profile);
            return status;
        }
    }
    // The name was matched against the empty race window at the start, which is what this
    // dereference relies on.
    const Grid& grid = *data.grid(name);
    // A horse number here can only come with pedigree, which is cut to that horse's row.
    if (horse > 0) {
        EmitGrid(ctx, onlyHorse(grid, horse), format);
        return status;
    }
    EmitGrid(ctx, grid, format);
    return status;
}

// withFormat lets a caller leave out the format option; addGridCommand passes true.
void addGridArguments(CLI::App& sub, GridArgs& args, bool withFormat) {
    sub.add_option("NAME", args.name, "the grid")->required()->type_name("");
    sub.add_option("KEY", args.key,
                   "the race key YYYYMMDDJJRR (toku, payouts: a day YYYYMMDD; tokudays: a year; changes: KIND; "
                   "owners: none)")
        ->type_name("");
    sub.add_option("PARAMS", args.params, "an odds grid's TYPE, MODE or horse number")->type_name("");
    if (withFormat) addGridFormatOption(sub, args.format);
    sub.add_option("--horse", args.horse,
                   "only the row of horse N (pedigree); the horse of allruns and slope; toku: the nominee")
        ->type_name("N");
    sub.add_option("--code", args.code,
                   "the jockey's or trainer's code (jockey, trainer, toku --tab trainer: the profile follows the "
                   "grid, as '#' lines or the JSON member \"profile\")")
        ->type_name("C");
    sub.add_option("--time", args.time, "the odds snapshot (odds grids; default: the settings')")
        ->type_name("YYYYMMDDhhmm");
    sub.add_option("--axis", args.axis,
                   "the axis horse of a trio or trifecta matrix; the ＤＲ axis of a prediction grid")
        ->type_name("N");
    sub.add_option("--method", args.method,
                   "the method of predlines and predtotals: YosouHon, YosouAna, Yosou, YosouCls, YosouDm, YosouDr")
        ->type_name("M");
    sub.add_option("--pattern", args.pattern, "the pattern (1..3) of YosouHon and YosouDr lines (default 1)")
        ->type_name("P");
    sub.add_option("--marks", args.marks, "the marked horses of a multi grid, as \"1:◎,5:○\"")->type_name("M");
    sub.add_option("--race", args.race, "toku: the N-th race of the day's list, or its race key")->type_name("N");
    sub.add_option("--tab", args.tab,
                   "toku: races (default without --race), special (default with it), total, turfdirt, going, "
                   "distance, jumps, foal, pedigree, history, slope, trainer, registered")
        ->type_name("NAME");
    sub.add_flag("--triples", args.triples, "the triple list of multi and onehorse");
}

void addGridCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<GridArgs>();
    CLI::App* sub = addSubcommand(
        app, "grid",
        "print a race-window grid of race KEY (" + gridNameList() +
            ") or an odds-window grid (oddslist, oddsranks, payoutlist, matrix TYPE MODE [--axis N], multi MODE "
            "--marks \"1:◎,5:○\" [--triples], popular TYPE, onehorse N [--triples]; TYPE: wakren, umaren, wide, "
            "umatan, sanrenpuku, sanrentan) or a prediction grid (prediction [--axis N], predlines|predtotals "
            "--method M [--pattern P] [--axis N]), or " +
            WindowGridHelp());
    addGridArguments(*sub, *args, true);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runGrid(ctx, *args); }; });
}

}  // namespace velbrook::cli
