/*
 * Parses the odds grids' command words into an OddsGridRequest, then builds and prints the grid
 * that the request names. ParseOddsGridArgs sorts the words into options, the grid name, the race
 * key and the name's own parameters, and checks how many parameters each name takes. PrintOddsGrid
 * checks those parameters and the marks before it opens a read session. It then loads the race, at
 * a snapshot time when --time is given, builds the grid and passes it to EmitGrid. runOddsGrid
 * chains the two and maps a failed parse to exit status 2.
 */
#include "grid_odds.h"

#include <array>
#include <charconv>
#include <ostream>

#include "cli_session.h"
#include "core/odds/odds_combos.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_matrix.h"
#include "core/race/load_race.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {
namespace {

// These are the names IsOddsGridName accepts; ParseOddsGridArgs wants two parameters for matrix,
// one for multi, popular and onehorse, and none for the three list names.
constexpr std::array<std::string_view, 7> kNames{"oddslist", "oddsranks", "payoutlist", "matrix",
                                                 "multi",    "popular",   "onehorse"};

// Parses the whole string or nothing: "12" gives 12, while "12a" or "" gives nullopt because end
// must reach the string's end. A leading minus is accepted, so callers check ranges themselves.
std::optional<int> intArg(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// True only for a non-empty run of ASCII digits; used for the 12-digit --time check.
bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Accepts a mode's name or its position as text, so "formation" and "1" both give MultiMode 1; the
// cast maps array position i to enum value i.
std::optional<MultiMode> multiMode(std::string_view s) {
    constexpr std::array<std::string_view, 4> kModes{"box", "formation", "axis2", "axis1"};
    for (std::size_t i = 0; i < kModes.size(); ++i)
        if (s == kModes[i] || s == std::to_string(i)) return static_cast<MultiMode>(i);
    return std::nullopt;
}

// "1:◎,5:○,7:△" (or the kinds 1, 2, 3 in place of the marks).
std::optional<UmaMark> parseMarks(std::string_view text) {
    UmaMark marks;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // When no comma is left the remainder becomes empty, so the loop ends after this item.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Empty items from doubled or trailing commas, as in "1:◎,,5:○,", are skipped rather than
        // rejected.
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto horse = intArg(item.substr(0, colon));
        const std::string_view mark = item.substr(colon + 1);
        std::optional<int> kind = MarkKindOf(mark);
        // When MarkKindOf does not know the text, a digit 1 to 3 is taken as a zero-based kind:
        // "1" gives kind 0 and "3" gives kind 2.
        if (!kind && (mark == "1" || mark == "2" || mark == "3")) kind = mark[0] - '1';
        // One item with a bad horse (outside 1..kMaxHorses) or an unknown mark rejects the whole
        // text.
        if (!horse || *horse < 1 || *horse > kMaxHorses || !kind) return std::nullopt;
        marks.set(*kind, *horse, true);
    }
    return marks;
}

// Writes the reason on ctx.err and returns 2, the bad-arguments exit status.
int usage(Context& ctx, const std::string& what) {
    ctx.err << "velbrook-cli grid: " << what << "\n";
    return 2;
}

}  // namespace

bool IsOddsGridName(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

std::optional<OddsGridRequest> ParseOddsGridArgs(Context& ctx, const std::vector<std::string>& args) {
    OddsGridRequest r;
    // fail prints the reason and yields nullopt, so each check can return it directly.
    auto fail = [&](const std::string& what) {
        usage(ctx, what);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last fails hasValue, falls to the "--" branch and
        // is reported as unexpected.
        const bool hasValue = i + 1 < args.size();
        if (a == "--time" && hasValue) {
            r.time = args[++i];
            // Exactly 12 digits are needed, e.g. 202405261530.
            if (r.time->size() != 12 || !allDigits(*r.time)) return fail("--time takes YYYYMMDDhhmm");
        } else if (a == "--axis" && hasValue) {
            r.axis = intArg(args[++i]);
            if (!r.axis) return fail("--axis takes a horse number");
        } else if (a == "--marks" && hasValue) {
            r.marks = args[++i];
        } else if (a == "--format" && hasValue) {
            auto f = ParseGridFormat(args[++i]);
            if (!f) return fail("--format takes tsv or json");
            r.format = *f;
        } else if (a == "--triples") {
            r.triples = true;
        } else if (a.rfind("--", 0) == 0) {
            return fail("unexpected argument '" + a + "'");
        } else if (r.name.empty()) {
            r.name = a;
        } else if (r.key.empty() && IsRaceKey(a)) {
            r.key = a;
        } else {
            r.params.push_back(a);
        }
    }
    // With no bare words the name is empty and fails here as an unknown grid ''.
    if (!IsOddsGridName(r.name)) return fail("unknown grid '" + r.name + "'");
    if (r.key.empty()) return fail("give a race key YYYYMMDDJJRR");
    std::size_t wanted = 0;
    if (r.name == "matrix")
        wanted = 2;
    else if (r.name == "multi" || r.name == "popular" || r.name == "onehorse")
        wanted = 1;
    if (r.params.size() != wanted)
        return fail(r.name + " takes " + std::to_string(wanted) + " argument(s) after its name");
    return r;
}

// Reads params[0] and params[1] without bounds checks, relying on the counts that
// ParseOddsGridArgs enforces per name.
int PrintOddsGrid(Context& ctx, const OddsGridRequest& req) {
    // Check the name's own arguments before anything is read.
    std::optional<BetType> type;
    int mode = 0;
    std::optional<MultiMode> multi;
    UmaMark marks;
    int horse = 0;
    // Marks are parsed for every name, but only the OddsShow and MultiSelect calls below use them.
    if (!req.marks.empty()) {
        auto m = parseMarks(req.marks);
        if (!m) return usage(ctx, "--marks takes HORSE:MARK items such as \"1:◎,5:○,7:△\"");
        marks = *m;
    }
    if (req.name == "matrix" || req.name == "popular") {
        type = ParseBetType(req.params[0]);
        if (!type) return usage(ctx, "TYPE is wakren, umaren, wide, umatan, sanrenpuku or sanrentan");
        // popular rejects Wakren and Wide even though ParseBetType accepts them.
        if (req.name == "popular" && (*type == BetType::Wakren || *type == BetType::Wide)) {
            return usage(ctx, "popular takes umaren, umatan, sanrenpuku or sanrentan");
        }
        if (req.name == "matrix") {
            auto m = intArg(req.params[1]);
            // The mode range depends on the type: Wakren uses kBracketMatrixModes and the other
            // types use kMatrixModes. With 3 modes, 0..2 are accepted.
            const int modes = *type == BetType::Wakren ? kBracketMatrixModes : kMatrixModes;
            if (!m || *m < 0 || *m >= modes) return usage(ctx, "MODE is 0 to " + std::to_string(modes - 1));
            mode = *m;
        }
    } else if (req.name == "multi") {
        multi = multiMode(req.params[0]);
        if (!multi) return usage(ctx, "MODE is box, formation, axis2 or axis1 (0 to 3)");
    } else if (req.name == "onehorse") {
        auto h = intArg(req.params[0]);
        // onehorse accepts 0 to kMaxHorses, while a --marks horse must be at least 1.
        if (!h || *h < 0 || *h > kMaxHorses) return usage(ctx, "onehorse takes a horse number");
        horse = *h;
    }

    auto rs = OpenReadSession(ctx, "grid");
    if (!rs) return 1;
    Session& session = *rs->session;
    const std::string dayDir = RaceDayDir(req.key);
    // With --time the odds are loaded as of that snapshot; otherwise LoadRace uses the settings.
    const RaceState race = req.time ? LoadRaceOddsAt(session.folders(), session.settings(), dayDir, req.key, *req.time)
                                    : LoadRace(session.folders(), session.settings(), dayDir, req.key);
    // A race counts as found only when its CurDen file reports kTrue; anything else gives status
    // 1.
    if (race.CurDen.File() != kTrue) {
        ctx.err << "velbrook-cli grid: no race record for " << req.key << " in " << session.folders().race << "\n";
        return 1;
    }
    // Reports a grid that has no data, adds the race key, and returns status 1.
    auto nothing = [&](const std::string& what) {
        ctx.err << "velbrook-cli grid: " << what << " for " << req.key << "\n";
        return 1;
    };

    std::optional<Grid> grid;
    if (req.name == "oddslist" || req.name == "oddsranks" || req.name == "payoutlist") {
        // The three list names share one OddsShow call, and each keeps only its own grid.
        OddsShowData d = OddsShow(race, marks);
        grid = req.name == "oddslist"    ? std::move(d.oddsList)
               : req.name == "oddsranks" ? std::move(d.popularity)
                                         : std::move(d.payouts);
    } else if (req.name == "matrix") {
        int axis = 0;
        // Only Sanrenpuku and Sanrentan matrices use an axis, by default race.CurWak.SrtTanUma(1);
        // other types pass 0.
        if (*type == BetType::Sanrenpuku || *type == BetType::Sanrentan)
            axis = req.axis ? *req.axis : race.CurWak.SrtTanUma(1);
        auto m = MatrixUma(race, mode, *type, axis);
        if (!m)
            return nothing("no " + std::string(BetTypeName(*type)) + " odds (or no axis horse " + std::to_string(axis) +
                           ")");
        grid = std::move(m->grid);
    } else if (req.name == "multi" || req.name == "onehorse") {
        // Both calls give a pair list and a triple list, and --triples chooses the triple list.
        auto lists = req.name == "multi" ? MultiSelect(race, *multi, marks) : MultiUma(race, horse);
        if (!lists) return nothing(req.name == "multi" ? "no odds, or too few marks," : "no odds, or no such runner,");
        grid = req.triples ? std::move(lists->triples) : std::move(lists->pairs);
    } else if (req.name == "popular") {
        // ordered is 1 for Umatan and Sanrentan; Umaren and Umatan go to NinkiList and the other
        // two types to NinkiList3.
        const bool ordered = *type == BetType::Umatan || *type == BetType::Sanrentan;
        grid = *type == BetType::Umaren || *type == BetType::Umatan ? NinkiList(race, ordered ? 1 : 0)
                                                                    : NinkiList3(race, ordered ? 1 : 0);
        if (!grid) return nothing("no " + std::string(BetTypeName(*type)) + " odds");
    }
    // Each of the seven names sets grid in one of the branches above.
    EmitGrid(ctx, *grid, req.format);
    return 0;
}

int runOddsGrid(Context& ctx, const std::vector<std::string>& args) {
    auto req = ParseOddsGridArgs(ctx, args);
    // A parse failure has already printed its reason, so only the status is left to return.
    if (!req) return 2;
    return PrintOddsGrid(ctx, *req);
}

}  // namespace velbrook::cli
