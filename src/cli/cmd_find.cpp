/*
 * Registers "find TEXT", which builds a NameIndex from the store's folders on each run, looks up
 * TEXT with a row limit and prints the matches as a grid. It returns 1 when the session cannot be
 * opened or when nothing matches.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/database/name_index.h"
#include "grid_printer.h"

namespace velbrook::cli {

namespace {

struct FindArgs {
    std::string text;
    // --limit accepts 1..100000, so the cast to size_t always gives a positive count.
    long long limit = 200;
    GridFormat format = GridFormat::Tsv;
};

int runFind(Context& ctx, const FindArgs& args) {
    auto rs = OpenReadSession(ctx, "find");
    if (!rs) return 1;
    const NameIndex index = NameIndex::Build(rs->session->folders());
    const auto found = index.Find(args.text, static_cast<std::size_t>(args.limit));
    // The grid is written before the empty check, so a search with no match still emits its output
    // and then fails with status 1.
    EmitGrid(ctx, NameSearchGrid(found), args.format);
    if (found.empty()) {
        ctx.err << "velbrook-cli find: no horse, jockey, trainer or owner holds '" << args.text << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace

void addFindCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<FindArgs>();
    CLI::App* sub = addSubcommand(app, "find",
                                  "horses, jockeys, trainers and owners whose name holds TEXT (full/half width and "
                                  "hiragana/katakana alike), with the latest race of each");
    sub->add_option("TEXT", args->text, "part of a name")->required();
    addCountOption(
        *sub, "--limit", [args](long long n) { args->limit = n; }, 1, 100000, "at most N rows (200)");
    addGridFormatOption(*sub, args->format);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runFind(ctx, *args); }; });
}

}  // namespace velbrook::cli
