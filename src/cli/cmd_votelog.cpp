/*
 * Implements the votelog sub-command. Each named log is read in order and its rows are appended to
 * one list. The rows are then printed as TAB-separated lines, or with --totals only the three
 * status panel texts are printed. The balance step needs a read session for the store's folders
 * and runs whenever --balance or --totals is given.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli_session.h"
#include "commands.h"
#include "core/betting/vote_balance.h"
#include "core/betting/vote_log.h"

namespace velbrook::cli {

namespace {

struct VoteLogArgs {
    std::vector<std::string> files;
    bool balance = false;
    bool totals = false;
};

std::string cell(std::string text) {
    // Tabs and line breaks inside a value become spaces, so every row stays on one line and its
    // column count holds.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

// The vote log window's list: "LOG読込" of each file in turn, then "収支再計算" when asked.
int runVoteLog(Context& ctx, const VoteLogArgs& args) {
    int status = 0;
    std::vector<VoteRow> rows;
    for (const std::string& file : args.files) {
        const VoteLogRead log = ReadVoteLog(file);
        if (!log.ok()) {
            ctx.err << "velbrook-cli votelog: " << log.error << "\n";
            // A bad file sets exit 1, but the loop goes on, so the other logs are still read and
            // printed.
            status = 1;
            continue;
        }
        if (!log.exists) {
            ctx.err << "velbrook-cli votelog: " << file << " does not exist\n";
            status = 1;
            continue;
        }
        // Leftover bytes and skipped records only raise warnings; the rows that were read are
        // still appended and the exit status is unchanged.
        if (log.leftover != 0) {
            ctx.err << "velbrook-cli votelog: warning: " << file << ": " << log.leftover
                    << " bytes after the last whole record were not read\n";
        }
        if (log.skipped != 0) {
            ctx.err << "velbrook-cli votelog: warning: " << file << ": " << SkippedRecordsText(log.skipped) << "\n";
        }
        AppendVoteRows(log, rows);
    }

    std::array<std::string, 3> panels;
    if (args.balance || args.totals) {
        auto rs = OpenReadSession(ctx, "votelog");
        // A session that cannot be opened ends the run with exit 1 and prints nothing, even when
        // logs were read.
        if (!rs) return 1;
        // When RunBalance returns nothing, the panels stay empty strings and --totals prints three
        // empty lines.
        if (const auto t = RunBalance(rows, rs->session->folders())) panels = t->panels;
    }
    if (args.totals) {
        for (const std::string& p : panels) ctx.out << p << "\n";
        return status;
    }
    for (const VoteRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) ctx.out << (c ? "\t" : "") << cell(row[c]);
        ctx.out << "\n";
    }
    return status;
}

void addVoteLogCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<VoteLogArgs>();
    CLI::App* sub = addSubcommand(app, "votelog",
                                  "read vote logs into one list as \"LOG読込\" does and print its rows (columns 0-15, "
                                  "TAB-separated); --balance judges them against the store's payouts first");
    sub->add_option("FILE", args->files, "the logs, read in this order")->required()->type_name("...");
    sub->add_flag("--balance", args->balance, "run \"収支再計算\" after reading and print the rows after it");
    sub->add_flag("--totals", args->totals,
                  "print only the status panels' totals (購入, 払戻, 収支) after the balance, one a line");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runVoteLog(ctx, *args); }; });
}

}  // namespace velbrook::cli
