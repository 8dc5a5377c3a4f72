/*
 * Implements the tables sub-command with two actions. compile gathers the stored races with
 * results between the optional --from and --to days and writes the compiled tables into the
 * program folder. It then prints the race count, the day range, each table's key count and the
 * files written. status loads the tables the prediction would use and prints their description.
 * runTables checks the option combination and then dispatches to one of the two.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/prediction/table_compile.h"
#include "prediction_support.h"

namespace velbrook::cli {

struct TablesArgs {
    std::string action;
    std::optional<std::string> from, to;
};

namespace {

int compile(Context& ctx, const TablesArgs& args) {
    auto rs = OpenReadSession(ctx, "tables");
    if (!rs) return 1;
    const Session& session = *rs->session;
    CompileOptions options;
    // An empty string stands for an open end; the range text below turns it into "the first day"
    // or "the last day" for the error message.
    options.from = args.from.value_or("");
    options.to = args.to.value_or("");
    const CompileResult result = CompileTables(session.folders(), options);
    const std::string range = (options.from.empty() ? "the first day" : options.from) + " to " +
                              (options.to.empty() ? "the last day" : options.to);
    // With no race counted, the function stops before WriteCompiledTables, so tables already in
    // the program folder stay as they were.
    if (result.races == 0) {
        ctx.err << "velbrook-cli tables compile: no stored race with results from " << range << " in "
                << session.folders().race << "; nothing written\n";
        return 1;
    }
    const std::string error = WriteCompiledTables(session.programFolder(), result.tables);
    if (!error.empty()) {
        ctx.err << "velbrook-cli tables compile: " << error << "\n";
        return 1;
    }
    ctx.out << "races=" << result.races << "\n"
            << "from=" << result.first << "\n"
            << "to=" << result.last << "\n";
    // Odds-pattern tables are numbered 1 to 3 and date-number tables 2 to 7; each line reports how
    // many keys that table holds.
    for (int t = 1; t <= 3; ++t) {
        ctx.out << TableName(TableFamily::OddsPattern, t) << "_keys=" << result.tables.oddsPatternRows(t).size()
                << "\n";
    }
    for (int t = 2; t <= 7; ++t) {
        ctx.out << TableName(TableFamily::DateNumber, t) << "_keys=" << result.tables.dateNumberRows(t).size() << "\n";
    }
    const auto folder = CompiledTablesFolder(session.programFolder());
    for (TableFamily f : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        ctx.out << "written=" << (folder / TableFileName(f)).string() << "\n";
    }
    return 0;
}

int status(Context& ctx) {
    std::ostringstream notes;
    // The quiet context shares the output stream but sends error text into a local buffer that is
    // dropped, so only the description reaches the user.
    Context quiet{ctx.home, ctx.out, notes};
    const StatTables tables = LoadProgramTables(quiet, "tables");
    for (const std::string& line : DescribeTables(tables)) ctx.out << line << "\n";
    return 0;
}

}  // namespace

int runTables(Context& ctx, const TablesArgs& args) {
    // The parser restricts ACTION to compile or status, so anything that is not status is compile.
    if (args.action == "status") {
        if (args.from || args.to) {
            ctx.err << "velbrook-cli tables status: --from and --to are for compile\n";
            return 2;
        }
        return status(ctx);
    }
    // Comparing the strings orders eight-digit YYYYMMDD values by date, e.g. 20240301 before
    // 20240315; an equal pair is allowed.
    if (args.from && args.to && *args.to < *args.from) {
        ctx.err << "velbrook-cli tables compile: --to " << *args.to << " comes before --from " << *args.from << "\n";
        return 2;
    }
    return compile(ctx, args);
}

void addTablesCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<TablesArgs>();
    CLI::App* sub = addSubcommand(app, "tables",
                                  "compile the prediction's statistical tables from the stored results into the "
                                  "program folder (used from then on instead of the shipped ones), or show which "
                                  "tables are in use");
    sub->add_option("ACTION", args->action, "compile or status")
        ->required()
        ->type_name("compile|status")
        ->check(CLI::IsMember({"compile", "status"}).description(""));
    addCheckedOption(*sub, "--from", args->from, "YYYYMMDD", IsDateArg, "a date YYYYMMDD",
                     "the first race day counted (default: the store's first)");
    addCheckedOption(*sub, "--to", args->to, "YYYYMMDD", IsDateArg, "a date YYYYMMDD",
                     "the last race day counted (default: the store's last)");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runTables(ctx, *args); }; });
}

}  // namespace velbrook::cli
