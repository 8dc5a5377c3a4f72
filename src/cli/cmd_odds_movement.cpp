#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/odds/odds_movement.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {
namespace {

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
int runOddsMovement(Context& ctx) {
    std::string key;
    MovementType type = MovementType::Win;
    bool json = false;
    int top = 10;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        const bool hasValue = i + 1 < ctx.args.size();
        if (a == "--type" && hasValue) {
            auto t = ParseMovementType(ctx.args[++i]);
            if (!t) {
                ctx.err << "velbrook-cli odds-movement: --type takes win, place, wakren, umaren, wide, umatan, "
                           "sanrenpuku or sanrentan\n";
                return 2;
            }
            type = *t;
        } else if (a == "--format" && hasValue) {
            const std::string& f = ctx.args[++i];
            if (f != "tsv" && f != "json") {
                ctx.err << "velbrook-cli odds-movement: --format takes tsv or json\n";
                return 2;
            }
            json = f == "json";
        } else if (a == "--top" && hasValue) {
            const std::string& t = ctx.args[++i];
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), top);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || top < 0) {
                ctx.err << "velbrook-cli odds-movement: --top takes a count (0: every combination)\n";
                return 2;
            }
        } else if (key.empty() && a.rfind("--", 0) != 0) {
            key = a;
        } else {
            ctx.err << "velbrook-cli odds-movement: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (!IsRaceKey(key)) {
        ctx.err << "velbrook-cli odds-movement: give a race key YYYYMMDDJJRR\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "odds-movement");
    if (!rs) return 1;
    const OddsMovement m = BuildOddsMovement(rs->session->folders(), key, type, top);
    if (m.times.empty()) {
        ctx.err << "velbrook-cli odds-movement: no stored " << MovementTypeName(type) << " odds snapshots for " << key
                << "\n";
        return 1;
    }
    if (json) {
        ctx.out << "{\"type\":";
        jsonText(ctx.out, std::string(MovementTypeName(type)));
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
        for (const auto& s : m.series) ctx.out << '\t' << oddsText(s.odds[t]);
        ctx.out << '\n';
    }
    return 0;
}

}  // namespace velbrook::cli
