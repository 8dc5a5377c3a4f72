/*
 * Implements the record sub-command, which prints one record of a record file as Member=value
 * lines. Registration parses KIND, FILE and the optional index, time, axis and tosu values into a
 * shared RecordArgs. runRecord then uppercases the kind and looks it up among the race, odds,
 * master and change dumpers. It hands the file and options to the matching dumper, which writes
 * through a DumpWriter into a string buffer that is printed in one write.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "commands.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

constexpr const char* kUsage =
    "usage: velbrook-cli record KIND FILE [--index N] [--time YYYYMMDDhhmm] [--axis N] [--tosu N]";

int badArguments(Context& ctx, const std::string& message) {
    ctx.err << "velbrook-cli record: " << message << "\n" << kUsage << "\n";
    return 2;
}

const KindDumper* findDumper(const std::string& kind, const std::vector<KindDumper>& all) {
    for (const KindDumper& d : all) {
        if (d.kind == kind) return &d;
    }
    return nullptr;
}

}  // namespace

struct RecordArgs {
    std::string kind;
    std::string file;
    DumpOptions options;
};

int runRecord(Context& ctx, const RecordArgs& args) {
    const DumpOptions& options = args.options;
    std::string kind = args.kind;
    // Upper-casing lets "ra" or "o1" match the kinds as they are listed; the error message still
    // quotes the kind as it was typed.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::toupper(c); });
    std::vector<KindDumper> all = raceDumpers();
    // The table is rebuilt on each run; findDumper returns the first entry whose kind matches, so
    // an earlier group wins over a later one.
    for (auto* group : {oddsDumpers, masterDumpers, changeDumpers}) {
        auto more = group();
        all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const KindDumper* dumper = findDumper(kind, all);
    if (!dumper) return badArguments(ctx, "unknown record kind " + args.kind);

    const std::string& file = args.file;
    std::error_code ec;
    // A path that exists but is not a regular file, or one whose status cannot be read, also takes
    // this branch and exits 0.
    if (!std::filesystem::is_regular_file(file, ec)) {
        // A missing file is not an error: nothing was loaded.
        ctx.out << "File=0\nCount=0\n";
        return 0;
    }

    // The whole dump is built in memory and written once.
    std::ostringstream buffer;
    DumpWriter writer(buffer);
    // A false return means the dumper rejected an option for this kind. That is reported as a
    // usage error with exit 2, not as a read failure.
    if (!dumper->dump(file, options, writer)) {
        return badArguments(ctx, "an option given does not apply to " + kind + " records");
    }
    const std::string text = std::move(buffer).str();
    ctx.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ctx.out.flush();
    // A failed write or flush leaves the stream failed, which gives exit 1.
    return ctx.out ? 0 : 1;
}

void addRecordCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<RecordArgs>();
    DumpOptions& o = args->options;
    CLI::App* sub =
        addSubcommand(app, "record", "print every member of a record file's record, one Member=value line each");
    sub->add_option("KIND", args->kind, "the record kind: RA SE HR O1..O6 UM KS CH BN RC HC TK WH DM WE AV JC TC CC")
        ->required()
        ->type_name("");
    sub->add_option("FILE", args->file, "the record file")->required()->type_name("");
    addCountOption(
        *sub, "--index", [&o](long long n) { o.index = static_cast<int>(n); }, 1, 999999999,
        "load record N of the file instead of the one the program would");
    sub->add_option_function<std::string>(
           "--time", [&o](const std::string& v) { o.time = v; }, "odds kinds: the snapshot current at that time")
        ->type_name("YYYYMMDDhhmm")
        ->check(CLI::Validator(
            [](std::string& v) {
                // Only the shape is checked: exactly twelve digits, which parseCount's range
                // always admits, e.g. 202403151230.
                return v.size() == 12 && parseCount(v, 0, 999999999999) ? std::string()
                                                                        : "expects YYYYMMDDhhmm, got '" + v + "'";
            },
            ""));
    addCountOption(
        *sub, "--axis", [&o](long long n) { o.axis = static_cast<int>(n); }, 1, 18,
        "O5 and O6: the axis horse of the rankings (default 1)");
    addCountOption(
        *sub, "--tosu", [&o](long long n) { o.tosu = static_cast<int>(n); }, 1, 18,
        "DM: the runner count of the ranking (default 18)");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runRecord(ctx, *args); }; });
}

}  // namespace velbrook::cli
