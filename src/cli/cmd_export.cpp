/*
 * Registers "export sqlite FILE", which writes the store into a database file. runExport opens a
 * read session, copies the options into ExportOptions, runs ExportStore while a StopOnSignal
 * object is alive, then prints the counts and the elapsed seconds. It returns 1 on a failed open
 * or an export error, kStoppedStatus when the export reports it stopped, and 0 otherwise. The
 * "export" parent requires exactly one subcommand, so "sqlite" must be named.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/database/store_export.h"
#include "core/store/store_layout.h"
#include "stop_signal.h"

namespace velbrook::cli {

namespace {

struct ExportArgs {
    std::string file;
    std::optional<std::string> since;
    bool progress = false;
    bool allSnapshots = false;
    // --batch is registered with the range 1..100000, so the cast to int at the copy below cannot
    // overflow.
    long long batch = 400;
};

int runExport(Context& ctx, const ExportArgs& args) {
    auto rs = OpenReadSession(ctx, "export");
    if (!rs) return 1;
    ExportOptions options;
    options.folders = rs->session->folders();
    options.dbPath = args.file;
    options.since = args.since.value_or("");
    options.allComboSnapshots = args.allSnapshots;
    options.batchFiles = static_cast<int>(args.batch);
    // On a terminal each progress report starts with \r and overwrites the last one; otherwise
    // each report ends with a newline, so a log gets one line per report.
    const bool tty = ::isatty(STDERR_FILENO) == 1;
    if (args.progress) {
        options.progress = [&ctx, tty](const ExportProgress& p) {
            ctx.err << (tty ? "\r" : "") << "export: " << p.filesDone << "/" << p.filesToRead << " files, " << p.rows
                    << " rows" << (tty ? "" : "\n") << std::flush;
        };
    }
    // Timing starts before ExportStore and ends after the counts are written, so the seconds cover
    // the whole export.
    const auto started = std::chrono::steady_clock::now();
    // The lambda limits the StopOnSignal object's life to the ExportStore call, and options.stop
    // points at its static flag for that call.
    const ExportResult r = [&options] {
        StopOnSignal stopOnSignal;
        options.stop = &StopOnSignal::flag();
        return ExportStore(options);
    }();
    // Ends the last \r progress line so the summary starts on a fresh line.
    if (args.progress && tty) ctx.err << "\n";
    // On an error no counts are printed and the status is 1.
    if (!r.error.empty()) {
        ctx.err << "velbrook-cli export: " << r.error << "\n";
        return 1;
    }
    ctx.out << "database=" << args.file << "\n"
            << "files_seen=" << r.filesSeen << "\n"
            << "files_read=" << r.filesRead << "\n"
            << "files_unchanged=" << r.filesUnchanged << "\n"
            << "files_removed=" << r.filesRemoved << "\n"
            << "rows=" << r.rows << "\n";
    char secs[32];
    // One decimal place: 12.345 seconds prints as "12.3".
    std::snprintf(secs, sizeof secs, "%.1f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    ctx.out << "seconds=" << secs << "\n";
    // A stopped export still prints its counts and seconds above, then explains on stderr and
    // returns kStoppedStatus.
    if (r.stopped) {
        ctx.err << "velbrook-cli export: stopped; what was exported is kept: run the same command again to go on\n";
        return kStoppedStatus;
    }
    return 0;
}

}  // namespace

void addExportCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<ExportArgs>();
    CLI::App* exp = addSubcommand(app, "export", "the whole store as a file for analysis");
    exp->require_subcommand(1);
    CLI::App* sub = addSubcommand(*exp, "sqlite",
                                  "export the store into a SQLite database (docs/database.md); a second export reads "
                                  "only new and changed files");
    sub->add_option("FILE", args->file, "the database file (created when missing)")->required();
    addCheckedOption(
        *sub, "--since", args->since, "YYYYMMDD", [](const std::string& v) { return IsStoreDate(v); },
        "a date YYYYMMDD", "read only race days from this date on (master files always)");
    sub->add_flag("--progress", args->progress, "report files and rows on standard error as it goes");
    sub->add_flag("--all-snapshots", args->allSnapshots,
                  "every snapshot of the combination odds, not only each file's last (very large)");
    // Files per transaction, default 400, accepted from 1 to 100000.
    addCountOption(
        *sub, "--batch", [args](long long n) { args->batch = n; }, 1, 100000,
        "files per transaction (400): a stop or kill loses at most the batch it is in");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runExport(ctx, *args); }; });
}

}  // namespace velbrook::cli
