/*
 * Holds, reads and writes the two families of statistical look-up tables: three odds-pattern
 * tables (1..3) and six date-number tables (2..7), each a map from a fixed-width key to a
 * fixed-width value. LoadStatTables finds one file per family and hands its text to
 * ParseTableFile, which clears that family and then fills the rows, the odds defaults and a
 * TableSource. FormatTableFile writes the same line format back. DescribeTables and
 * TableSourceLines report each TableSource for the command line and the prediction window.
 */
#include "core/prediction/stat_tables.h"

#include <system_error>

#include "core/records/atomic_file.h"
#include "core/records/bracket.h"
#include "core/records/shipped_data.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// Indexed by the TableFamily value, so the order must follow the enum: OddsPattern is 0,
// DateNumber is 1.
constexpr std::array<const char*, 2> kFamilyNames{"odds-pattern", "date-number"};

bool printableAscii(std::string_view s) {
    for (char c : s) {
        // Bytes of 0x80 and up fail this test whether char is signed (they compare below 0x20) or
        // unsigned (they compare above 0x7E).
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Table number of a name of the family, 0 when it is none.
int tableOf(TableFamily family, std::string_view name) {
    // The odds family accepts only OddsPattern1..3 and the date family only DateNumber2..7. For
    // example, "DateNumber4" gives 4, while "DateNumber1" or "OddsPattern4" give 0.
    const int first = family == TableFamily::OddsPattern ? 1 : 2;
    const int last = family == TableFamily::OddsPattern ? 3 : 7;
    for (int t = first; t <= last; ++t) {
        if (name == TableName(family, t)) return t;
    }
    return 0;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept: "T\tK\tV\t" splits into four parts, so a trailing tab makes the
        // line fail the three-part check.
        parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return parts;
}

bool fileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

StatTables::StatTables() {
    // The odds tables start with their built-in default rows, so OddsPattern has a fallback value
    // even before any file is read.
    for (int t = 1; t <= 3; ++t) m_oddsDefault[static_cast<std::size_t>(t - 1)] = DefaultOddsPattern(t);
}

std::string StatTables::DefaultOddsPattern(int table) {
    static constexpr std::array<const char*, 3> kRanks{" 01 02 03", " 03 04 05", " 05 06 07"};
    static constexpr std::array<const char*, 3> kPercent{"   5.0", "   3.0", "   1.0"};
    if (table < 1 || table > 3) return {};
    const auto i = static_cast<std::size_t>(table - 1);
    std::string v = kRanks[i];
    // Layout for table 1: " 01 02 03" (9 characters), 15 blanks, "   5.0" three times (18), 30
    // blanks, then " G" (2). That is 74 characters, the same as kOddsPatternValueLength, so a
    // default row has the width of a parsed row.
    v += std::string(15, ' ');
    for (int k = 0; k < 3; ++k) v += kPercent[i];
    v += std::string(30, ' ');
    v += " G";
    return v;
}

std::string StatTables::OddsPattern(int table, std::string_view key) const {
    if (table < 1 || table > 3) return {};
    const auto& rows = m_odds[static_cast<std::size_t>(table - 1)];
    // The maps use std::less<>, so a string_view key is looked up without building a std::string.
    auto it = rows.find(key);
    return it != rows.end() ? it->second : m_oddsDefault[static_cast<std::size_t>(table - 1)];
}

bool StatTables::holdsOddsPattern(int table, std::string_view key) const {
    if (table < 1 || table > 3) return false;
    const auto& rows = m_odds[static_cast<std::size_t>(table - 1)];
    return rows.find(key) != rows.end();
}

std::string StatTables::DateNumber(int table, std::string_view key) const {
    // The date tables are numbered 2..7 but stored at indexes 0..5. A number outside that range,
    // or a key that is not held, gives an empty string, not a default.
    if (table < 2 || table > 7) return {};
    const auto& rows = m_date[static_cast<std::size_t>(table - 2)];
    auto it = rows.find(key);
    return it != rows.end() ? it->second : std::string();
}

void StatTables::setOddsPattern(int table, std::string key, std::string value) {
    if (table < 1 || table > 3) return;
    m_odds[static_cast<std::size_t>(table - 1)][std::move(key)] = std::move(value);
}

void StatTables::setOddsPatternDefault(int table, std::string value) {
    if (table < 1 || table > 3) return;
    m_oddsDefault[static_cast<std::size_t>(table - 1)] = std::move(value);
}

void StatTables::setDateNumber(int table, std::string key, std::string value) {
    if (table < 2 || table > 7) return;
    m_date[static_cast<std::size_t>(table - 2)][std::move(key)] = std::move(value);
}

void StatTables::clear(TableFamily family) {
    if (family == TableFamily::OddsPattern) {
        for (auto& rows : m_odds) rows.clear();
        // Restores the built-in defaults as well, so @default lines from an earlier file do not
        // survive a clear.
        for (int t = 1; t <= 3; ++t) m_oddsDefault[static_cast<std::size_t>(t - 1)] = DefaultOddsPattern(t);
    } else {
        for (auto& rows : m_date) rows.clear();
    }
    // Also resets the source, which drops the path, the dates, the race count, the bad-line count
    // and any problem.
    source(family) = TableSource{};
}

const std::map<std::string, std::string, std::less<>>& StatTables::oddsPatternRows(int table) const {
    // at() throws std::out_of_range for a table outside 1..3; OddsPattern returns "" in that case
    // instead.
    return m_odds.at(static_cast<std::size_t>(table - 1));
}

const std::map<std::string, std::string, std::less<>>& StatTables::dateNumberRows(int table) const {
    return m_date.at(static_cast<std::size_t>(table - 2));
}

std::string TableName(TableFamily family, int table) {
    return (family == TableFamily::OddsPattern ? "OddsPattern" : "DateNumber") + std::to_string(table);
}

std::string TableFileName(TableFamily family) {
    return family == TableFamily::OddsPattern ? "odds_pattern.tsv" : "date_number.tsv";
}

void ParseTableFile(std::string_view text, TableFamily family, StatTables& tables) {
    // Clearing first means a file replaces the whole family, and badLines counts only this text.
    tables.clear(family);
    TableSource& src = tables.source(family);
    const bool odds = family == TableFamily::OddsPattern;
    const std::size_t keyLength = odds ? kOddsPatternKeyLength : kDateNumberKeyLength;
    const std::size_t valueLength = odds ? kOddsPatternValueLength : kDateNumberValueLength;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Strips a trailing CR so CRLF files parse the same as LF. A final line without a newline
        // is still read, because end falls back to text.size().
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> parts = splitTabs(line);
        if (line.front() == '@') {
            // @default is checked before the space split because its fields are tab-separated. In
            // a date-number file, such a line falls through and is counted as bad, since its name
            // matches none of the space-separated items.
            if (parts.size() == 3 && parts[0] == "@default" && odds) {
                const int t = tableOf(family, parts[1]);
                if (t && parts[2].size() == valueLength && printableAscii(parts[2])) {
                    tables.setOddsPatternDefault(t, std::string(parts[2]));
                    continue;
                }
                // A @default line with an unknown table, a value that is not exactly 74
                // characters, or a non-printable byte is counted and skipped; the existing default
                // stays.
                ++src.badLines;
                continue;
            }
            // The other @ items are "name value" separated by the first space. With no space,
            // value is empty, so @from, @to and @races fail their digit checks and the line is
            // counted.
            const std::size_t space = line.find(' ');
            const std::string_view name = line.substr(0, space);
            const std::string_view value =
                space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            if (name == "@source") {
                src.compiled = value == "compiled";
            } else if (name == "@from" && value.size() == 8 && digits(value)) {
                src.from = std::string(value);
            } else if (name == "@to" && value.size() == 8 && digits(value)) {
                src.to = std::string(value);
            } else if (name == "@races" && digits(value) && value.size() < 12) {
                src.races = std::stoll(std::string(value));
            } else {
                ++src.badLines;
            }
            continue;
        }
        const int t = parts.size() == 3 ? tableOf(family, parts[0]) : 0;
        // A row needs a known table, a key of exactly 6 (odds) or 5 (date) characters, and a value
        // of exactly 74 or 47 characters, all printable ASCII. A later row with the same table and
        // key overwrites an earlier one.
        if (!t || parts[1].size() != keyLength || parts[2].size() != valueLength || !printableAscii(parts[1]) ||
            !printableAscii(parts[2])) {
            ++src.badLines;
            continue;
        }
        if (odds) {
            tables.setOddsPattern(t, std::string(parts[1]), std::string(parts[2]));
        } else {
            tables.setDateNumber(t, std::string(parts[1]), std::string(parts[2]));
        }
    }
}

std::string FormatTableFile(const StatTables& tables, TableFamily family) {
    const TableSource& src = tables.source(family);
    const bool odds = family == TableFamily::OddsPattern;
    std::string out = odds ? "# Velbrook odds-pattern tables: per runner count and odds shape, the win-odds ranks "
                             "that finished first, second, third\n"
                           : "# Velbrook date-number tables: per date digit, runner count and axis, the horse "
                             "numbers that finished with the axis\n";
    out += "# TABLE<TAB>KEY<TAB>VALUE, key and value exactly as looked up\n";
    out += std::string("@source ") + (src.compiled ? "compiled" : "shipped") + "\n";
    if (!src.from.empty()) out += "@from " + src.from + "\n";
    if (!src.to.empty()) out += "@to " + src.to + "\n";
    // @races is written only for compiled tables. @from and @to are written only when set, and
    // ParseTableFile reads them back only when they are 8 digits.
    if (src.compiled) out += "@races " + std::to_string(src.races) + "\n";
    if (odds) {
        for (int t = 1; t <= 3; ++t)
            out += "@default\t" + TableName(family, t) + "\t" + tables.OddsPattern(t, "") + "\n";
        for (int t = 1; t <= 3; ++t) {
            for (const auto& [key, value] : tables.oddsPatternRows(t)) {
                out += TableName(family, t) + "\t" + key + "\t" + value + "\n";
            }
        }
    } else {
        for (int t = 2; t <= 7; ++t) {
            for (const auto& [key, value] : tables.dateNumberRows(t)) {
                out += TableName(family, t) + "\t" + key + "\t" + value + "\n";
            }
        }
    }
    return out;
}

std::filesystem::path CompiledTablesFolder(const std::filesystem::path& programFolder) {
    return programFolder / "tables";
}

std::vector<std::filesystem::path> ShippedTableFolders(const std::filesystem::path& exeFolder) {
    return ShippedPaths(exeFolder, std::filesystem::path("velbrook") / "prediction",
                        std::filesystem::path("data") / "prediction");
}

StatTables LoadStatTables(const std::filesystem::path& programFolder,
                          const std::vector<std::filesystem::path>& shippedFolders) {
    StatTables tables;
    for (TableFamily family : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        const std::string name = TableFileName(family);
        std::string problem;
        bool loaded = false;
        // An absent file returns false without setting problem. An unreadable file records problem
        // and lets the next folder be tried. After a successful read, the file's location
        // overrides whatever @source the text said.
        auto tryFile = [&](const std::filesystem::path& path, bool compiled) {
            if (!fileExists(path)) return false;
            std::string text;
            if (!readWholeFile(path, text)) {
                problem = "cannot read " + path.string();
                return false;
            }
            ParseTableFile(text, family, tables);
            TableSource& src = tables.source(family);
            src.compiled = compiled;
            src.path = path.string();
            // Carries over the read failure of an earlier candidate, so DescribeTables shows it
            // next to the path that was finally used.
            src.problem = problem;
            return true;
        };
        // The compiled file is tried first; the shipped folders are tried in order only until one
        // file loads.
        if (!programFolder.empty()) loaded = tryFile(CompiledTablesFolder(programFolder) / name, true);
        for (const auto& folder : shippedFolders) {
            if (loaded) break;
            loaded = tryFile(folder / name, false);
        }
        if (!loaded) {
            // Nothing was parsed, so the family keeps only the built-in defaults and an empty
            // path, which the describers report as "none" or "なし".
            tables.clear(family);
            tables.source(family).problem = problem.empty() ? "no " + name + " found; defaults only" : problem;
        }
    }
    return tables;
}

std::vector<std::string> DescribeTables(const StatTables& tables) {
    std::vector<std::string> lines;
    for (TableFamily family : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        const TableSource& src = tables.source(family);
        std::string line = std::string(kFamilyNames[static_cast<std::size_t>(family)]) + " tables: ";
        if (src.path.empty()) {
            line += "none (" + src.problem + ")";
        } else if (src.compiled) {
            // The race count is formatted with the "#,##0" pattern, as in "1,234 races".
            line += "compiled " + src.from + "-" + src.to + " (" + VbFormat(static_cast<double>(src.races), "#,##0") +
                    " races), " + src.path;
        } else {
            line += "shipped, " + src.path;
        }
        if (src.badLines > 0) line += "; " + std::to_string(src.badLines) + " lines not read";
        // A problem is added after the path only when a file was actually used. With no path, the
        // problem has already been shown in the parentheses.
        if (!src.path.empty() && !src.problem.empty()) line += "; " + src.problem;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> TableSourceLines(const StatTables& tables) {
    static constexpr std::array<const char*, 2> kNames{"オッズ表", "日付表"};
    auto slashed = [](const std::string& d) {
        // "20240106" becomes "2024/01/06". Any other length, including an empty date, is returned
        // unchanged.
        return d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : d;
    };
    std::vector<std::string> lines;
    for (TableFamily family : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        const TableSource& src = tables.source(family);
        std::string line = std::string(kNames[static_cast<std::size_t>(family)]) + ": ";
        if (src.path.empty()) {
            line += "なし（既定値）";
        } else if (src.compiled) {
            line += "コンパイル済み (" + slashed(src.from) + "～" + slashed(src.to) + "、" +
                    VbFormat(static_cast<double>(src.races), "#,##0") + "レース)";
        } else {
            line += "同梱";
        }
        if (src.badLines > 0) line += "、読めない行 " + std::to_string(src.badLines);
        lines.push_back(std::move(line));
    }
    return lines;
}

int DateDigit(std::string_view year, std::string_view month, std::string_view day) {
    std::string date(year);
    date += month;
    date += day;
    // The parts are joined, for example "2024" + "01" + "06" into "20240106", and passed to the
    // single-argument DateDigit.
    return DateDigit(std::string_view(date));
}

}  // namespace velbrook
