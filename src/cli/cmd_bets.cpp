/*
 * Implements the bets subcommand in two actions. Parse reads a bet or CSV file with ReadBetFile
 * and prints the first eight columns of each line as TSV. Write reads TSV rows into a BetList,
 * opens a read session for the settings and folders, and saves the list with SaveBetFile under a
 * day taken from --day or from the first meeting. addBetsCommand registers the options, and its
 * callback stores a closure over shared arguments that runs after parsing.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_session.h"
#include "commands.h"
#include "core/app/settings.h"
#include "core/betting/bet_file.h"
#include "core/betting/bet_text.h"
#include "core/records/atomic_file.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {

namespace {

struct BetsArgs {
    std::string action;
    std::string file;
    std::optional<std::string> day;
};

// Status 2 marks a misuse of the command line; failures while running return 1.
int usage(Context& ctx, const std::string& why) {
    ctx.err << "velbrook-cli bets: " << why << "\n(see velbrook-cli bets --help)\n";
    return 2;
}

// A cell of a TSV line: a tab or a line break inside would split it.
std::string cell(std::string text) {
    // Each tab, CR or LF becomes a space, so "a\tb" prints as "a b" and the row keeps its eight
    // cells.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

int runParse(Context& ctx, const std::string& file) {
    BetList list;
    const BetReadResult r = ReadBetFile(list, file);
    if (!r.ok()) {
        ctx.err << "velbrook-cli bets: " << r.error << "\n";
        return 1;
    }
    for (const BetLine& l : list.lines()) {
        // Only columns 0..7 are printed, joined by tabs with none before the first.
        for (int c = 0; c < 8; ++c) ctx.out << (c ? "\t" : "") << cell(l.column(c));
        ctx.out << "\n";
    }
    // A full list is not a failure: the rows read so far are printed, the exit is 0, and a note
    // goes to stderr.
    if (r.full) ctx.err << "velbrook-cli bets: " << kBetListFullMessage << " later bets were not read\n";
    return 0;
}

// The rows of a TSV file (UTF-8): columns 0..9 of the list, missing ones empty.
bool readRows(Context& ctx, const std::string& file, BetList& list) {
    std::string text;
    if (!readWholeFile(file, text)) {
        ctx.err << "velbrook-cli bets: cannot read " << file << "\n";
        return false;
    }
    int lineNo = 0;
    // A last line without LF ends at text.size(), and pos = end + 1 then passes the end, which
    // stops the loop.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // CRLF lines lose the CR so their last cell matches LF files; empty lines are skipped but
        // still counted in lineNo for messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        BetLine row;
        int column = 0;
        for (std::size_t at = 0;; ++column) {
            const std::size_t tab = line.find('\t', at);
            // The check comes before setColumn, so a line with kColumns tabs reaches column ==
            // kColumns and is refused, while kColumns cells pass.
            if (column >= BetLine::kColumns) {
                ctx.err << "velbrook-cli bets: " << file << " line " << lineNo << " has more than " << BetLine::kColumns
                        << " columns\n";
                return false;
            }
            // With no tab left, substr takes the rest of the line; "a\t\tb" gives the cells "a",
            // "" and "b".
            row.setColumn(column, line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        // A failed append means the list is at its limit, and the whole write fails rather than
        // saving part of it.
        if (!list.append(std::move(row))) {
            ctx.err << "velbrook-cli bets: " << file << " holds more than " << BetList::kMaxLines << " rows ("
                    << kBetListFullMessage << ")\n";
            return false;
        }
    }
    return true;
}

int runWrite(Context& ctx, const BetsArgs& args) {
    BetList list;
    if (!readRows(ctx, args.file, list)) return 1;
    // The session opens only after the rows parse, so a bad rows file is reported even without a
    // program folder.
    auto rs = OpenReadSession(ctx, "bets");
    if (!rs) return 1;
    Session& session = *rs->session;
    // Without a bet folder of their own the files go to the default one: say which.
    if (session.ini().ReadIni("Dir Directory", kDirKeys[3]).empty()) {
        // This goes to stderr, so stdout holds only the saved file's name.
        ctx.err << "velbrook-cli bets: the settings name no bet folder (" << kDirKeys[3] << "); writing to "
                << session.folders().bet << "\n";
    }
    std::string day;
    // When there is neither --day nor a meeting, day stays empty and SaveBetFile gets it empty.
    if (args.day) {
        day = *args.day;
    } else if (!session.meetings().empty()) {
        day = session.meetings().meeting(1).xDate;
    }
    const BetSaveResult saved = SaveBetFile(list, session.folders().bet, day);
    if (!saved.error.empty()) {
        ctx.err << "velbrook-cli bets: " << saved.error << "\n";
        return 1;
    }
    // Nothing is printed when no file was written, yet the exit is still 0.
    if (saved.written()) ctx.out << saved.name << "\n";
    return 0;
}

}  // namespace

// The bet list's files through the same code as "BET読込" and "BET保存".
int runBets(Context& ctx, const BetsArgs& args) {
    // --day is checked here rather than by CLI11, so parse can refuse it and write can check its
    // form.
    if (args.action == "parse") {
        if (args.day) return usage(ctx, "--day is for write only");
        return runParse(ctx, args.file);
    }
    if (args.day && !IsStoreDate(*args.day)) return usage(ctx, "--day takes a date YYYYMMDD, got '" + *args.day + "'");
    return runWrite(ctx, args);
}

void addBetsCommand(CLI::App& app, CommandBody& chosen) {
    // The shared_ptr lets the closure stored in chosen outlive this function and read the values
    // CLI11 parsed.
    auto args = std::make_shared<BetsArgs>();
    CLI::App* sub = addSubcommand(
        app, "bets",
        "parse: read a bet file (.bet, fields split at spaces) or bet CSV file (.csv) as \"BET読込\" does and print "
        "the rows it appends (list columns 0-7, TAB-separated); write: save list rows (columns 0-9, TAB-separated, "
        "UTF-8) as \"BET保存\" does into BetDir and print the file's name");
    sub->add_option("parse|write", args->action, "what to do")
        ->required()
        ->type_name("")
        ->check(CLI::IsMember({"parse", "write"}).description(""));
    sub->add_option("FILE", args->file, "the bet or CSV file (parse), the rows (write)")->required()->type_name("");
    sub->add_option("--day", args->day, "write: the first meeting's racing day (default: the meeting table's)")
        ->type_name("YYYYMMDD");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runBets(ctx, *args); }; });
}

}  // namespace velbrook::cli
