/*
 * Implements the predict command: one subcommand per prediction method, plus the day and backtest
 * subcommands. A method subcommand reads a JSON case file, checks every input field and prints the
 * method's result members as one JSON line. runMethod parses the document, wraps its input object
 * in a CaseReader and hands it to the matching run…Case function. That function fills the method's
 * input struct, calls the method and copies the result into an ordered JSON object, so members
 * keep a fixed order. Any unusable field is thrown as a BadField and caught once in runMethod,
 * which prints its path and problem and exits 2.
 */
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_session.h"
#include "commands.h"
#include "core/prediction/backtest.h"
#include "core/prediction/day_prediction.h"
#include "core/prediction/methods.h"
#include "core/prediction/race_prediction.h"
#include "core/records/atomic_file.h"
#include "core/text/vb_format.h"
#include "grid_printer.h"
#include "prediction_support.h"

namespace velbrook::cli {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A field of the case file that cannot be used: where it is and what is wrong with it.
struct BadField {
    // Dotted path of the field within the case document, with list indices, e.g. input.prize[3].
    std::string field;
    std::string problem;
};

// Compact output (indent -1) that keeps non-ASCII text as UTF-8 and replaces invalid UTF-8 with
// U+FFFD instead of throwing, so a bad byte in a text never aborts the command.
std::string dump(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

// Reads the members of the case's "input" object, naming the field of every problem.
class CaseReader {
  public:
    // Keeps only a reference to the input object, so the parsed document must outlive the reader;
    // runMethod keeps both in one scope.
    explicit CaseReader(const Json& input) : m_input(input) {}

    const Json& member(const std::string& name) const {
        // Only absence is reported here; a member present with a null value passes and is then
        // refused by the typed reader that follows.
        if (!m_input.contains(name)) throw BadField{"input." + name, "missing"};
        return m_input.at(name);
    }
    static int integerOf(const Json& j, const std::string& field, int lo, int hi) {
        // Floating values such as 3.0 fail here, since nlohmann marks them as floating point
        // rather than integer.
        if (!j.is_number_integer()) throw BadField{field, "expected a whole number"};
        const long long v = j.get<long long>();
        // The bounds are checked in long long before narrowing, so a value beyond int is reported
        // rather than truncated; e.g. tosu 30 gives "expected 0 to 28, got 30".
        if (v < lo || v > hi) {
            throw BadField{
                field, "expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + std::to_string(v)};
        }
        return static_cast<int>(v);
    }
    int integer(const std::string& name, int lo, int hi) const {
        return integerOf(member(name), "input." + name, lo, hi);
    }
    static bool flagOf(const Json& j, const std::string& field) {
        if (j.is_boolean()) return j.get<bool>();
        // A 16-bit flag as the program keeps it: -1 true, 0 false.
        if (j.is_number_integer()) return j.get<long long>() != 0;
        throw BadField{field, "expected true or false"};
    }
    bool flag(const std::string& name) const { return flagOf(member(name), "input." + name); }
    static std::string textOf(const Json& j, const std::string& field) {
        if (!j.is_string()) throw BadField{field, "expected a text"};
        return j.get<std::string>();
    }
    std::string text(const std::string& name) const { return textOf(member(name), "input." + name); }
    // A list of exactly `count` elements.
    static const Json& listOf(const Json& j, const std::string& field, std::size_t count, const char* what) {
        if (!j.is_array()) throw BadField{field, "expected a list"};
        // The length must match the horse count exactly; e.g. tosu 12 with 11 prizes gives
        // "expected 12 numbers (one per horse), got 11".
        if (j.size() != count) {
            throw BadField{field,
                           "expected " + std::to_string(count) + " " + what + ", got " + std::to_string(j.size())};
        }
        return j;
    }
    std::vector<int> integers(const std::string& name, std::size_t count, int lo, int hi) const {
        const std::string field = "input." + name;
        const Json& list = listOf(member(name), field, count, "numbers (one per horse)");
        std::vector<int> v;
        for (std::size_t i = 0; i < list.size(); ++i)
            v.push_back(integerOf(list[i], field + "[" + std::to_string(i) + "]", lo, hi));
        return v;
    }
    std::vector<double> numbers(const std::string& name, std::size_t count) const {
        const std::string field = "input." + name;
        const Json& list = listOf(member(name), field, count, "numbers (one per horse)");
        std::vector<double> v;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Integer and floating values are both accepted, but negatives are not; e.g. -1 at
            // index 2 reports input.prize[2].
            if (!list[i].is_number() || list[i].get<double>() < 0) {
                throw BadField{field + "[" + std::to_string(i) + "]", "expected a number 0 or more"};
            }
            v.push_back(list[i].get<double>());
        }
        return v;
    }
    std::vector<std::string> texts(const std::string& name, std::size_t count) const {
        return textsOf(member(name), "input." + name, count);
    }
    static std::vector<std::string> textsOf(const Json& j, const std::string& field, std::size_t count) {
        const Json& list = listOf(j, field, count, "texts (one per horse)");
        std::vector<std::string> v;
        for (std::size_t i = 0; i < list.size(); ++i)
            v.push_back(textOf(list[i], field + "[" + std::to_string(i) + "]"));
        return v;
    }
    // A per-run list: one list per horse of at most five runs, newest first.
    template <typename Read>
    void perRun(const std::string& name, std::size_t count, Read read) const {
        const std::string field = "input." + name;
        const Json& list = listOf(member(name), field, count, "lists (one per horse)");
        // The outer list needs one entry per horse, and each entry may hold zero to five runs.
        // read is called once per run with horse index h, run index k and a path such as
        // input.placing[2][0].
        for (std::size_t h = 0; h < list.size(); ++h) {
            const std::string at = field + "[" + std::to_string(h) + "]";
            if (!list[h].is_array()) throw BadField{at, "expected a list of up to 5 runs"};
            if (list[h].size() > 5) throw BadField{at, "expected up to 5 runs, got " + std::to_string(list[h].size())};
            for (std::size_t k = 0; k < list[h].size(); ++k) read(h, k, list[h][k], at + "[" + std::to_string(k) + "]");
        }
    }

  private:
    const Json& m_input;
};

OrderedJson lines(const SuggestedLines& l) { return OrderedJson(l); }

// The members an odds or date-number pattern shares, in the order the output lists them.
template <class Pattern>
void putPattern(OrderedJson& q, const Pattern& p) {
    q["HyokaText"] = p.HyokaText;
    q["UmaNo"] = p.UmaNo;
    q["Mark"] = p.Mark;
    q["MarkByHorse"] = p.MarkByHorse;
    q["UmaRen"] = lines(p.UmaRen);
    q["WakRen"] = lines(p.WakRen);
    q["UmaTan"] = lines(p.UmaTan);
    q["UmaFuk3"] = lines(p.UmaFuk3);
    q["UmaTan3"] = lines(p.UmaTan3);
}

// The quinella, exacta and trio lines that end a method's output.
template <class Result>
void putPairAndTrioLines(OrderedJson& j, const Result& r) {
    j["UmaRen"] = lines(r.UmaRen);
    j["UmaTan"] = lines(r.UmaTan);
    j["UmaFuk3"] = lines(r.UmaFuk3);
}

// Returns an all-zero list of length n; a negative n is clamped to 0 so the size_t cast cannot
// wrap.
OrderedJson zeros(int n) { return OrderedJson(std::vector<int>(static_cast<std::size_t>(std::max(n, 0)), 0)); }

// Prize method: tosu is read first because it sets how many prize and start values must follow;
// the result is then copied member by member in output order.
OrderedJson runYosouCase(const CaseReader& in) {
    YosouInput y;
    y.tosu = in.integer("tosu", 0, 28);
    // tosu has already been checked to lie in 0..28, so the cast is non-negative; tosu 0 expects
    // empty lists.
    const auto n = static_cast<std::size_t>(y.tosu);
    y.prize = in.numbers("prize", n);
    y.starts = in.integers("starts", n, 0, 9999);
    const YosouResult r = RunYosou(y);
    OrderedJson j;
    j["Syokin_Check"] = r.Syokin_Check;
    j["UmaNo"] = r.UmaNo;
    j["Point"] = r.Point;
    j["Ninki"] = r.Ninki;
    j["Mark"] = r.Mark;
    putPairAndTrioLines(j, r);
    return j;
}

OrderedJson runHonCase(const CaseReader& in, const StatTables& tables) {
    YosouHonInput y;
    y.tosu = in.integer("tosu", 0, 28);
    const auto n = static_cast<std::size_t>(y.tosu);
    y.tanOdds = in.texts("tanOdds", n);
    // srtTanUma entries are bounded by tosu; e.g. with tosu 8, a 9 is refused.
    y.srtTanUma = in.integers("srtTanUma", n, 0, y.tosu);
    const YosouHonResult r = RunYosouHon(y, tables);
    OrderedJson j;
    j["Tan"] = r.Tan;
    j["HensachiTan"] = r.HensachiTan;
    j["Caption"] = r.Caption;
    j["odzFile"] = r.odzFile;
    // Ninki and NinkiOdds are written as zero lists of tosu length, not taken from the result.
    j["Ninki"] = zeros(y.tosu);
    j["NinkiOdds"] = zeros(y.tosu);
    j["patterns"] = OrderedJson::array();
    for (const HonPattern& p : r.patterns) {
        OrderedJson q;
        // Hyoka is set before the shared pattern members, so it opens each pattern object.
        q["Hyoka"] = p.Hyoka;
        putPattern(q, p);
        j["patterns"].push_back(std::move(q));
    }
    return j;
}

OrderedJson runAnaCase(const CaseReader& in) {
    YosouAnaInput y;
    // quinellaSold accepts true/false or a whole number, where any nonzero value counts as true,
    // as flagOf reads it.
    y.quinellaSold = in.flag("quinellaSold");
    y.tosu = in.integer("tosu", 0, 28);
    const auto n = static_cast<std::size_t>(y.tosu);
    y.tanOdds = in.texts("tanOdds", n);
    y.tanNinki = in.integers("tanNinki", n, 0, 28);
    y.fukNinki = in.integers("fukNinki", n, 0, 28);
    y.umaNinki = in.integers("umaNinki", n, 0, 28);
    y.wakNinki = in.integers("wakNinki", n, 0, 28);
    const YosouAnaResult r = RunYosouAna(y);
    OrderedJson j;
    j["UmaNo"] = r.UmaNo;
    j["Mark"] = r.Mark;
    j["MarkByHorse"] = r.MarkByHorse;
    j["Point"] = r.Point;
    j["NinkiFuk"] = r.NinkiFuk;
    j["NinkiRen"] = r.NinkiRen;
    j["Ninki"] = zeros(y.tosu);
    j["NinkiOdds"] = zeros(y.tosu);
    j["Hyoka"] = r.Hyoka;
    j["UmaRen"] = lines(r.UmaRen);
    j["WakRen"] = lines(r.WakRen);
    j["UmaTan"] = lines(r.UmaTan);
    j["UmaFuk3"] = lines(r.UmaFuk3);
    return j;
}

// Class method: each horse's past runs arrive as six parallel per-run lists, one per ClsRun field,
// and perRun reads each of them into y.past.
OrderedJson runClsCase(const CaseReader& in) {
    YosouClsInput y;
    y.tosu = in.integer("tosu", 0, 28);
    const auto n = static_cast<std::size_t>(y.tosu);
    y.todayClass = in.text("todayClass");
    y.ageCondition = in.text("ageCondition");
    y.runs = in.integers("runs", n, 0, 9999);
    // y.past is sized before any perRun call, because the readers index y.past[h][k] directly.
    y.past.assign(n, {});
    // Builds a reader for one integer field of ClsRun, chosen by pointer to member and bounded
    // 0..99; textRun does the same for text fields.
    auto intRun = [&](int ClsRun::*member) {
        return [&y, member](std::size_t h, std::size_t k, const Json& v, const std::string& field) {
            y.past[h][k].*member = CaseReader::integerOf(v, field, 0, 99);
        };
    };
    auto textRun = [&](std::string ClsRun::*member) {
        return [&y, member](std::size_t h, std::size_t k, const Json& v, const std::string& field) {
            y.past[h][k].*member = CaseReader::textOf(v, field);
        };
    };
    // The lists are read in this order, so when several are bad the first one here is the one
    // reported.
    in.perRun("placing", n, intRun(&ClsRun::placing));
    in.perRun("arrival", n, intRun(&ClsRun::arrival));
    in.perRun("popularity", n, intRun(&ClsRun::popularity));
    in.perRun("fieldSize", n, intRun(&ClsRun::fieldSize));
    in.perRun("runClass", n, textRun(&ClsRun::runClass));
    in.perRun("course", n, textRun(&ClsRun::course));
    y.interval = in.texts("interval", n);
    const YosouClsResult r = RunYosouCls(y);
    OrderedJson j;
    j["Ninki"] = r.Ninki;
    j["Point"] = r.Point;
    j["Mark"] = r.Mark;
    putPairAndTrioLines(j, r);
    return j;
}

// Distance method: its flag, rank and time sit in a nested dm object and are read with the static
// readers, so error paths name input.dm.* fields.
OrderedJson runDmCase(const CaseReader& in) {
    YosouDmInput y;
    y.tosu = in.integer("tosu", 0, 28);
    const auto n = static_cast<std::size_t>(y.tosu);
    const Json& dm = in.member("dm");
    if (!dm.is_object()) throw BadField{"input.dm", "expected an object {\"flag\", \"rank\", \"time\"}"};
    // All three members are checked for presence first, so a missing one is reported by name
    // before any type check runs.
    for (const char* m : {"flag", "rank", "time"}) {
        if (!dm.contains(m)) throw BadField{std::string("input.dm.") + m, "missing"};
    }
    y.flag = CaseReader::flagOf(dm.at("flag"), "input.dm.flag");
    y.rank = CaseReader::textsOf(dm.at("rank"), "input.dm.rank", n);
    y.time = CaseReader::textsOf(dm.at("time"), "input.dm.time", n);
    const YosouDmResult r = RunYosouDm(y);
    OrderedJson j;
    j["Axis"] = r.Axis;
    j["Mark"] = r.Mark;
    j["Ninki"] = r.Ninki;
    putPairAndTrioLines(j, r);
    return j;
}

OrderedJson runDrCase(const CaseReader& in, const StatTables& tables) {
    YosouDrInput y;
    y.dateDigit = in.integer("dateDigit", 0, 9);
    y.tosu = in.integer("tosu", 0, 28);
    // The upper bound of axis is tosu, but never less than 1; tosu 0 allows axis 0 or 1, and tosu
    // 14 allows 0..14.
    y.axis = in.integer("axis", 0, std::max(y.tosu, 1));
    const YosouDrResult r = RunYosouDr(y, tables);
    OrderedJson j;
    j["Ninki"] = zeros(y.tosu);
    j["patterns"] = OrderedJson::array();
    for (const DrPattern& p : r.patterns) {
        OrderedJson q;
        putPattern(q, p);
        // UmaJk follows the shared members and ends each date-number pattern.
        q["UmaJk"] = p.UmaJk;
        j["patterns"].push_back(std::move(q));
    }
    return j;
}

struct MethodArgs {
    std::string method;
    std::string input;
};

int runMethod(Context& ctx, const MethodArgs& args) {
    // Every message of a method subcommand starts with this prefix, e.g. "velbrook-cli predict
    // Yosou: ".
    const std::string prefix = "velbrook-cli predict " + args.method + ": ";
    std::string text;
    if (!readWholeFile(args.input, text)) {
        // errno is read right after readWholeFile fails, before any other call can change it.
        ctx.err << prefix << "cannot read " << args.input << ": " << FileErrorText(errno) << "\n";
        // Exit code 2 marks an unreadable or unusable case file; 0 means success.
        return 2;
    }
    // Non-throwing parse: malformed JSON yields a discarded value, which is checked next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        ctx.err << prefix << args.input << ": not a JSON document\n";
        return 2;
    }
    try {
        if (!doc.is_object()) throw BadField{"(document)", "expected an object {\"method\", \"input\"}"};
        // The method member is optional; when present, it must be a text equal to this
        // subcommand's name.
        if (doc.contains("method") && (!doc["method"].is_string() || doc["method"].get<std::string>() != args.method)) {
            throw BadField{"method", "names another method than " + args.method};
        }
        if (!doc.contains("input")) throw BadField{"input", "missing"};
        if (!doc["input"].is_object()) throw BadField{"input", "expected an object"};
        const CaseReader in(doc["input"]);
        OrderedJson out;
        // args.method is set from PredictionMethodName for each subcommand in addPredictCommand.
        const auto method = ParsePredictionMethod(args.method);
        switch (*method) {
            case PredictionMethod::Prize:
                out = runYosouCase(in);
                break;
            case PredictionMethod::Ana:
                out = runAnaCase(in);
                break;
            case PredictionMethod::Cls:
                out = runClsCase(in);
                break;
            case PredictionMethod::Dm:
                out = runDmCase(in);
                break;
            case PredictionMethod::Hon:
            case PredictionMethod::Dr: {
                // Only these two read the tables (checked first, so a bad case is told before them).
                in.integer("tosu", 0, 28);
                const StatTables tables = LoadProgramTables(ctx, "predict");
                out = *method == PredictionMethod::Hon ? runHonCase(in, tables) : runDrCase(in, tables);
                break;
            }
        }
        // Reached only when the method ran without a BadField; the output is a single compact JSON
        // line.
        ctx.out << dump(out) << "\n";
        return 0;
    } catch (const BadField& bad) {
        ctx.err << prefix << args.input << ": " << bad.field << ": " << bad.problem << "\n";
        return 2;
    }
}

// ---- the day window ----------------------------------------------------------------------------

struct DayArgs {
    std::string date;
    int popularity = 0;
    GridFormat format = GridFormat::Tsv;
};

// Checks the date, opens a session, builds the day's prediction grids and prints all kDayTabCount
// tabs, either as TSV blocks or as one JSON object.
int runDay(Context& ctx, const DayArgs& args) {
    if (!IsDateArg(args.date)) {
        ctx.err << "velbrook-cli predict day: '" << args.date << "' is not a date YYYYMMDD\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "predict day");
    // When no session can be opened, the command returns 1 without printing a message of its own.
    if (!rs) return 1;
    const StatTables tables = LoadProgramTables(ctx, "predict day");
    DayPredictionOptions options;
    options.drPopularity = args.popularity;
    // The date YYYYMMDD is split into year, month and day texts, e.g. 20240505 into 2024, 05 and
    // 05.
    const DayPrediction day = BuildDayPrediction(rs->session->folders(), tables, args.date.substr(0, 4),
                                                 args.date.substr(4, 2), args.date.substr(6, 2), options);
    if (!day.found) {
        ctx.err << "velbrook-cli predict day: no odds files of " << args.date << " in the store\n";
        return 1;
    }
    if (args.format == GridFormat::Tsv) {
        for (int t = 0; t < kDayTabCount; ++t) {
            // A blank line separates the tabs, and a "# caption" line heads each grid.
            if (t) ctx.out << "\n";
            ctx.out << "# " << kDayTabs[static_cast<std::size_t>(t)] << "\n";
            PrintGrid(ctx.out, day.grids[static_cast<std::size_t>(t)], GridFormat::Tsv);
        }
        return 0;
    }
    // The JSON is assembled by hand around each grid's own JSON text, in the shape
    // {"date":…,"tabs":[{"caption":…,"grid":…},…]}.
    ctx.out << "{\"date\":\"" << args.date << "\",\"tabs\":[";
    for (int t = 0; t < kDayTabCount; ++t) {
        std::ostringstream grid;
        PrintGrid(grid, day.grids[static_cast<std::size_t>(t)], GridFormat::Json);
        // Trailing newlines from PrintGrid are stripped so the grid text can sit inside the
        // enclosing object.
        std::string text = grid.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // The caption goes through dump, so quotes and other special characters come out escaped
        // as JSON.
        ctx.out << (t ? ",\n" : "\n") << "{\"caption\":" << dump(OrderedJson(kDayTabs[static_cast<std::size_t>(t)]))
                << ",\"grid\":" << text << "}";
    }
    ctx.out << "]}\n";
    return 0;
}

// ---- the backtest ------------------------------------------------------------------------------

struct BacktestArgs {
    std::optional<std::string> from, to;
    GridFormat format = GridFormat::Tsv;
};

// Formats a rate with the pattern "0.0" (one decimal place), the same way in both output formats.
std::string percent(double v) { return VbFormat(v, "0.0"); }

int runBacktestCommand(Context& ctx, const BacktestArgs& args) {
    const std::string prefix = "velbrook-cli predict backtest: ";
    // Both ends of the range are required; addCheckedOption already rejects a malformed date, so
    // only absence is checked here.
    if (!args.from || !args.to) {
        ctx.err << prefix << "give the range: --from YYYYMMDD --to YYYYMMDD\n";
        return 2;
    }
    auto rs = OpenReadSession(ctx, "predict backtest");
    if (!rs) return 1;
    const StatTables tables = LoadProgramTables(ctx, "predict backtest");
    BacktestOptions options;
    options.from = *args.from;
    options.to = *args.to;
    const BacktestResult r = RunBacktest(rs->session->folders(), tables, options);
    // A non-empty refused text means RunBacktest declined the range; the text is printed as given
    // and the command exits 2.
    if (!r.refused.empty()) {
        ctx.err << prefix << r.refused << "\n";
        return 2;
    }
    if (args.format == GridFormat::Json) {
        OrderedJson j;
        j["from"] = options.from;
        j["to"] = options.to;
        j["races"] = r.races;
        j["unpaid"] = r.unpaid;
        j["earlier"] = r.earlier;
        j["drUnheld"] = r.drUnheld;
        j["tables"] = DescribeTables(tables);
        j["rows"] = OrderedJson::array();
        for (const BacktestRow& row : r.rows) {
            OrderedJson o;
            o["method"] = row.method;
            o["type"] = row.betType;
            o["races"] = row.races;
            o["bets"] = row.bets;
            o["hits"] = row.hits;
            // The rate is parsed back from its formatted text, so the JSON carries the same
            // one-decimal value that the TSV column prints.
            o["hitRate"] = std::stod(percent(row.hitRate()));
            o["stake"] = row.stake;
            o["return"] = row.payout;
            o["returnRate"] = std::stod(percent(row.returnRate()));
            j["rows"].push_back(std::move(o));
        }
        ctx.out << dump(j) << "\n";
        return 0;
    }
    // A "#" line with the totals and the range comes first, then a header and one tab-separated
    // row per method and bet type.
    ctx.out << "# races=" << r.races << " unpaid=" << r.unpaid << " earlier=" << r.earlier << " range=" << options.from
            << "-" << options.to << " drUnheld=" << r.drUnheld << "\n";
    ctx.out << "method\ttype\traces\tbets\thits\thit%\tstake\treturn\treturn%\n";
    for (const BacktestRow& row : r.rows) {
        ctx.out << row.method << '\t' << row.betType << '\t' << row.races << '\t' << row.bets << '\t' << row.hits
                << '\t' << percent(row.hitRate()) << '\t' << row.stake << '\t' << row.payout << '\t'
                << percent(row.returnRate()) << '\n';
    }
    return 0;
}

}  // namespace

// Registers predict and requires exactly one nested subcommand. Each subcommand owns its arguments
// through a shared_ptr captured by its callback. The callback only stores a closure in chosen, and
// that closure runs later with a Context, so chosen must outlive parsing.
void addPredictCommand(CLI::App& app, CommandBody& chosen) {
    CLI::App* sub = addSubcommand(app, "predict",
                                  "run a prediction method on a case file (Yosou, YosouHon, YosouAna, YosouCls, "
                                  "YosouDm, YosouDr --input CASE.json), print the prediction window's grids of a day "
                                  "(day YYYYMMDD) or backtest every method over the stored races of a range "
                                  "(backtest --from YYYYMMDD --to YYYYMMDD)");
    sub->require_subcommand(1);
    for (int m = 0; m < kPredictionMethodCount; ++m) {
        // One subcommand per method, named by PredictionMethodName, with the enum cast from each
        // index 0..kPredictionMethodCount-1.
        const std::string name(PredictionMethodName(static_cast<PredictionMethod>(m)));
        auto args = std::make_shared<MethodArgs>();
        args->method = name;
        CLI::App* one = addSubcommand(*sub, name, "print the method's members for the inputs of a case file as JSON");
        one->add_option("--input", args->input,
                        "CASE.json: {\"method\": \"" + name + "\", \"input\": {the method's arguments}}")
            ->required()
            ->type_name("CASE.json");
        one->callback([&chosen, args] { chosen = [args](Context& ctx) { return runMethod(ctx, *args); }; });
    }
    {
        auto args = std::make_shared<DayArgs>();
        CLI::App* day = addSubcommand(*sub, "day", "print the prediction window's twelve grids of a meeting day");
        day->add_option("DATE", args->date, "the day YYYYMMDD")->required()->type_name("YYYYMMDD");
        // Popularity is limited to 0..18 by the option and narrowed to int only after that range
        // check.
        addCountOption(
            *day, "--popularity", [args](long long v) { args->popularity = static_cast<int>(v); }, 0, 18,
            "the win popularity of the ＤＲ axis (0: the favourite)");
        addGridFormatOption(*day, args->format);
        day->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDay(ctx, *args); }; });
    }
    {
        auto args = std::make_shared<BacktestArgs>();
        CLI::App* bt = addSubcommand(*sub, "backtest",
                                     "every method over every stored race with payouts in the range: races, bets, "
                                     "hits, hit rate, stake, return and return rate per method and bet type");
        addCheckedOption(*bt, "--from", args->from, "YYYYMMDD", IsDateArg, "a date YYYYMMDD", "the first race day");
        addCheckedOption(*bt, "--to", args->to, "YYYYMMDD", IsDateArg, "a date YYYYMMDD", "the last race day");
        addGridFormatOption(*bt, args->format);
        bt->callback([&chosen, args] { chosen = [args](Context& ctx) { return runBacktestCommand(ctx, *args); }; });
    }
}

}  // namespace velbrook::cli
