/*
 * Registers "odds-movement KEY". It builds the odds movement of a race for one bet type from its
 * stored snapshots, then prints it either as TSV or as one JSON object with type, favourite, times
 * and series. A missing odds value becomes an empty TSV cell or a JSON null. It returns status 2
 * for a bad key, and 1 when the session cannot be opened or no snapshot is stored.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/odds/odds_movement.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {
namespace {

// An empty optional gives empty text; otherwise one decimal, so 3.456 prints as "3.5".
std::string oddsText(const std::optional<double>& v) {
    if (!v) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", *v);
    return buf;
}

// Times, labels and types are digits, hyphens, names and "確定": nothing to escape.
void jsonText(std::ostream& out, const std::string& s) { out << '"' << s << '"'; }

}  // namespace

// How the odds of a race moved across its stored live snapshots: one row per snapshot time,
// one column per horse or combination.
struct OddsMovementArgs {
    std::string key;
    MovementType type = MovementType::Win;
    bool json = false;
    // The number of leading combinations to follow; 0 means every combination, as --top's help
    // says.
    int top = 10;
};

int runOddsMovement(Context& ctx, const OddsMovementArgs& args) {
    const std::string& key = args.key;
    const MovementType type = args.type;
    const bool json = args.json;
    const int top = args.top;
    if (!IsRaceKey(key)) {
        ctx.err << "velbrook-cli odds-movement: give a race key YYYYMMDDJJRR\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "odds-movement");
    if (!rs) return 1;
    const OddsMovement m = BuildOddsMovement(rs->session->folders(), key, type, top);
    // Snapshots with a bad time are only warned about; the rest are still printed.
    if (m.skipped > 0) {
        ctx.err << "velbrook-cli odds-movement: warning: " << m.skipped
                << " snapshots whose time is no time were left out\n";
    }
    // No usable time means nothing to print, and the status is 1.
    if (m.times.empty()) {
        ctx.err << "velbrook-cli odds-movement: no stored " << MovementTypeName(type) << " odds snapshots for " << key
                << "\n";
        return 1;
    }
    if (json) {
        ctx.out << "{\"type\":";
        jsonText(ctx.out, std::string(MovementTypeName(type)));
        // favourite is written as it is, with no quotes.
        ctx.out << ",\"favourite\":" << m.favourite << ",\"times\":[";
        for (std::size_t t = 0; t < m.times.size(); ++t) {
            if (t) ctx.out << ',';
            jsonText(ctx.out, m.times[t]);
        }
        ctx.out << "],\"series\":[";
        for (std::size_t s = 0; s < m.series.size(); ++s) {
            if (s) ctx.out << ',';
            ctx.out << "{\"label\":";
            jsonText(ctx.out, m.series[s].label);
            ctx.out << ",\"odds\":[";
            for (std::size_t t = 0; t < m.series[s].odds.size(); ++t) {
                if (t) ctx.out << ',';
                const std::string v = oddsText(m.series[s].odds[t]);
                // Empty text from oddsText becomes a JSON null.
                ctx.out << (v.empty() ? "null" : v);
            }
            ctx.out << "]}";
        }
        ctx.out << "]}\n";
        return 0;
    }
    ctx.out << "time";
    for (const auto& s : m.series) ctx.out << '\t' << s.label;
    ctx.out << '\n';
    for (std::size_t t = 0; t < m.times.size(); ++t) {
        ctx.out << m.times[t];
        // Each series is indexed by the time row, so this relies on every series holding one entry
        // per time.
        for (const auto& s : m.series) ctx.out << '\t' << oddsText(s.odds[t]);
        ctx.out << '\n';
    }
    return 0;
}

void addOddsMovementCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<OddsMovementArgs>();
    CLI::App* sub = addSubcommand(app, "odds-movement",
                                  "print how the race's odds moved across its stored snapshots: a row per time, a "
                                  "column per horse or combination");
    sub->add_option("KEY", args->key, "the race key YYYYMMDDJJRR")->required()->type_name("");
    // The check runs before the option function, so only names ParseMovementType accepts reach it;
    // Win is also the default when --type is absent.
    sub->add_option_function<std::string>(
           "--type", [args](const std::string& v) { args->type = ParseMovementType(v).value_or(MovementType::Win); },
           "win, place, wakren, umaren, wide, umatan, sanrenpuku or sanrentan (default win)")
        ->type_name("TYPE")
        ->check(CLI::Validator(
            [](std::string& v) {
                return ParseMovementType(v) ? std::string()
                                            : "expects win, place, wakren, umaren, wide, umatan, sanrenpuku or "
                                              "sanrentan, got '" +
                                                  v + "'";
            },
            ""));
    // IsMember allows only "tsv" and "json", and json is set only for "json".
    sub->add_option_function<std::string>(
           "--format", [args](const std::string& v) { args->json = v == "json"; }, "tsv (the default) or json")
        ->type_name("tsv|json")
        ->check(CLI::IsMember({"tsv", "json"}).description(""));
    // --top accepts 0 to 4896, with 10 as the default.
    addCountOption(
        *sub, "--top", [args](long long v) { args->top = static_cast<int>(v); }, 0, 4896,
        "the leading combinations to follow (default 10; 0: every combination)");
    // The body is stored only when the subcommand was parsed and runs later with the shared args.
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runOddsMovement(ctx, *args); }; });
}

}  // namespace velbrook::cli
