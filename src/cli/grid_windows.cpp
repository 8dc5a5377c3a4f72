/*
 * Serves the grids of the special registration, payouts, race-day change and owners' colours
 * windows. PrintWindowGrid checks the options, the parameter count and the key's shape for each
 * name before it opens a read session. It then builds the grid from the store folders and emits
 * it. toku has its own dispatcher, printToku, which picks a tab and, for the per-race tabs, finds
 * the race from a key or from a position in the day's list. IsWindowGridRequest decides from the
 * name and key whether a request belongs here at all.
 */
#include "grid_windows.h"

#include <charconv>
#include <ostream>

#include "cli_session.h"
#include "core/app/session.h"
#include "core/meetings/change_lists.h"
#include "core/meetings/owners_list.h"
#include "core/meetings/pay_day.h"
#include "core/meetings/store_days.h"
#include "core/registrations/toku.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"

namespace velbrook::cli {
namespace {

// A name's position is its tab index, which is compared with kTokuNomineeGrids, kTokuPedigree and
// kTokuHistory; "races" is not in the array and is handled by its name.
constexpr std::string_view kTokuTabNames[] = {"special", "total",    "turfdirt", "going", "distance", "jumps",
                                              "foal",    "pedigree", "history",  "slope", "trainer",  "registered"};

// Accepts only a whole-string number of at least 1, so "0", "-2" and "3x" all give nullopt.
std::optional<int> positiveNumber(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
    return n;
}

int bad(Context& ctx, const std::string& message) {
    ctx.err << "velbrook-cli grid: " << message << "\n";
    return 2;
}

int printToku(Context& ctx, const WindowGridRequest& rq, Session& session) {
    if (!IsStoreDate(rq.key)) return bad(ctx, "toku takes a day YYYYMMDD");
    // The default tab is "special" when --race is given, and otherwise the day's "races" list.
    std::string tab = rq.tab.value_or(rq.race ? "special" : "races");
    int tabIndex = -1;
    for (int i = 0; i < kTokuTabs; ++i) {
        if (kTokuTabNames[i] == tab) tabIndex = i;
    }
    if (tab != "races" && tabIndex < 0) {
        return bad(ctx, "unknown toku tab '" + tab +
                            "'; the tabs are races, special, total, turfdirt, going, distance, jumps, foal, pedigree, "
                            "history, slope, trainer, registered");
    }
    const Folders folders = session.folders();
    const TokuDay day = LoadTokuDay(folders, rq.key);
    // races, registered and trainer are day-wide tabs, so they need no race.
    if (tab == "races") {
        EmitGrid(ctx, day.races, rq.format);
        return 0;
    }
    if (tab == "registered") {
        EmitGrid(ctx, day.registered, rq.format);
        return 0;
    }
    if (tab == "trainer") {
        if (!rq.code) return bad(ctx, "the trainer tab needs --code C (a trainer's code)");
        EmitGrid(ctx, ShowTokuTrainer(day.rows, *rq.code).value_or(TokuTrainerLayout()), rq.format);
        return 0;
    }
    // From here on the tabs are per race and need --race.
    if (!rq.race) return bad(ctx, "the " + tab + " tab needs --race N (the N-th race of the day's list) or a race key");
    std::string key;
    if (IsRaceKey(*rq.race)) {
        key = *rq.race;
    } else if (const auto n = positiveNumber(*rq.race); n && static_cast<std::size_t>(*n) <= day.raceRows.size()) {
        key = day.raceRows[static_cast<std::size_t>(*n - 1)].DateBabaRace;
    } else {
        return bad(
            ctx, "day " + rq.key + " has no race '" + *rq.race + "' (1.." + std::to_string(day.raceRows.size()) + ")");
    }
    // The current year from the session clock is passed to ShowTokuRace.
    const TokuRace race = ShowTokuRace(folders, key, session.clock().now().year);
    int horse = 0;
    if (rq.horse) {
        const auto n = positiveNumber(*rq.horse);
        // --horse must be 1..TokuTosu; without it horse stays 0, which the nominee and history
        // tabs accept.
        if (!n || *n > race.TokuTosu) {
            return bad(
                ctx, "race " + key + " has no nominee '" + *rq.horse + "' (1.." + std::to_string(race.TokuTosu) + ")");
        }
        horse = *n;
    }
    // The tab indexes below kTokuNomineeGrids index race.nominees directly, whether or not a horse
    // was given.
    if (tabIndex < kTokuNomineeGrids) {
        EmitGrid(ctx, race.nominees[static_cast<std::size_t>(tabIndex)], rq.format);
        return 0;
    }
    if (tabIndex == kTokuPedigree) {
        if (horse == 0) return bad(ctx, "the pedigree tab needs --horse N");
        // One column 3000 twips wide, with one row for each pedigree label of the horse.
        Grid g({{"血統", 3000, Align::Left}});
        for (const std::string& label : race.PedigreeLabels(horse)) g.addRow({label});
        EmitGrid(ctx, g, rq.format);
        return 0;
    }
    if (tabIndex == kTokuHistory) {
        // One nominee's runs, or every nominee's ("過去全走").
        EmitGrid(ctx,
                 horse > 0 ? FillAllRuns(folders, race.uma(horse)->KettoNo, race.raceDate)
                           : FillGroupRuns(folders, race.TokuZensoFiles, race.raceDate),
                 rq.format);
        return 0;
    }
    // The slope tab.
    if (horse == 0) return bad(ctx, "the slope tab needs --horse N");
    EmitGrid(ctx, FillSlopeTraining(folders, race.uma(horse)->KettoNo), rq.format);
    return 0;
}

}  // namespace

bool IsWindowGridRequest(std::string_view name, std::string_view key) {
    if (name == "toku" || name == "tokudays" || name == "changes") return true;
    // A 12-character payouts key belongs to the race window's grid; any other length comes here
    // and is then checked with IsStoreDate.
    if (name == "payouts") return key.size() != 12;
    // owners comes here only without a key.
    if (name == "owners") return key.empty();
    return false;
}

std::string WindowGridHelp() {
    return "the special registrations (toku DAY [--race N|KEY] [--tab NAME] [--horse N] [--code C], tokudays YEAR), "
           "a day's payouts (payouts DAY: an 8-digit day; a 12-digit race key gives the race window's payouts), the "
           "race-day changes (changes KIND DAY, KIND: WE, AV, JC, TC, CC) and the owners' colours (owners, without a "
           "key)";
}

int PrintWindowGrid(Context& ctx, const WindowGridRequest& rq) {
    const std::string& name = rq.name;
    if (name != "toku" && (rq.race || rq.tab)) return bad(ctx, "--race and --tab are for toku only");
    if (name != "toku" && (rq.horse || rq.code)) return bad(ctx, "--horse and --code of " + name + ": not taken");
    // Only changes takes a word after the key: its key is the KIND and params[0] the DAY, as in
    // "changes WE 20240526".
    const std::size_t params = name == "changes" ? 1 : 0;
    if (rq.params.size() != params) {
        // Too many words names the first extra one; too few can only happen for changes.
        if (rq.params.size() > params) return bad(ctx, "unexpected argument '" + rq.params[params] + "'");
        return bad(ctx, "changes takes KIND DAY");
    }
    ChangeKind kind = ChangeKind::WE;
    // The WE default is never used, since kind is read only for changes, where ParseChangeKind
    // must succeed.
    if (name == "changes" && !ParseChangeKind(rq.key, kind)) {
        return bad(ctx, "'" + rq.key + "' is not a change kind: WE, AV, JC, TC or CC");
    }
    if (name == "changes" && !IsStoreDate(rq.params[0])) return bad(ctx, "changes takes a day YYYYMMDD");
    if (name == "payouts" && !IsStoreDate(rq.key)) {
        return bad(ctx, "payouts takes a day YYYYMMDD (a day's payouts) or a race key YYYYMMDDJJRR");
    }
    if (name == "tokudays" && !IsDigits(rq.key, 4)) return bad(ctx, "tokudays takes a year YYYY");

    auto rs = OpenReadSession(ctx, "grid");
    if (!rs) return 1;
    Session& session = *rs->session;
    const Folders folders = session.folders();
    // toku checks its day key inside printToku, after the session is open.
    if (name == "toku") return printToku(ctx, rq, session);
    if (name == "tokudays") {
        EmitGrid(ctx, TokuDayGrid(ListTokuDays(folders, rq.key).value_or(std::vector<std::string>{})), rq.format);
        return 0;
    }
    if (name == "payouts") {
        EmitGrid(ctx, FillPayDay(folders, rq.key), rq.format);
        return 0;
    }
    if (name == "changes") {
        EmitGrid(ctx, FillChangeList(folders, kind, rq.params[0]), rq.format);
        return 0;
    }
    // Any name that reaches here is owners. Its profile is the two panels joined by a newline,
    // printed as '#' lines in TSV or as the "profile" member in JSON.
    const OwnersListing owners = ListOwners(folders);
    const std::string profile = owners.panel1 + "\n" + owners.panel2;
    EmitGrid(ctx, owners.grid, rq.format, &profile);
    return 0;
}

}  // namespace velbrook::cli
