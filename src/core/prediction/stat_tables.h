#pragma once

// The statistical look-up tables of the odds and date-number methods.
//
// They are data, not code: two text files per set, "odds_pattern.tsv" (OddsPattern1..3) and
// "date_number.tsv" (DateNumber2..7). The program ships a set (data/prediction in the source
// tree; share/velbrook/prediction beside an installed program) and `velbrook-cli tables compile`
// writes a set computed from the user's own results into the program folder's "tables" folder.
// A compiled file is preferred to the shipped one, family by family.
//
// File format (ASCII, so the same bytes in CP932 and UTF-8), one item a line:
//   # comment
//   @source shipped|compiled
//   @from YYYYMMDD / @to YYYYMMDD / @races N     (compiled: the first and last race day counted)
//   @default<TAB>OddsPattern1<TAB>value           (odds-pattern defaults)
//   TABLE<TAB>KEY<TAB>VALUE                       (key and value exactly as looked up, blanks kept)
// A line that does not fit (unknown table, wrong key or value width, a byte outside printable
// ASCII) is skipped and counted.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

enum class TableFamily { OddsPattern = 0, DateNumber = 1 };

inline constexpr std::size_t kOddsPatternKeyLength = 6;
inline constexpr std::size_t kOddsPatternValueLength = 74;
inline constexpr std::size_t kDateNumberKeyLength = 5;
inline constexpr std::size_t kDateNumberValueLength = 47;

// Where a family's rows came from.
struct TableSource {
    bool compiled = false;
    std::string path;      // the file read; empty when none was found
    std::string from, to;  // compiled: the first and last race day counted
    long long races = 0;   // compiled: races counted
    int badLines = 0;      // lines skipped
    std::string problem;   // why a file was not used or not found (empty when fine)
};

class StatTables {
  public:
    StatTables();

    // OddsPattern1..3 (table 1..3): the row of key, or the table's default when not held.
    std::string OddsPattern(int table, std::string_view key) const;
    // DateNumber2..7 (table 2..7): the row of key, or "" when not held.
    std::string DateNumber(int table, std::string_view key) const;
    bool holdsOddsPattern(int table, std::string_view key) const;

    // The fixed default rows of the odds-pattern tables.
    static std::string DefaultOddsPattern(int table);

    void setOddsPattern(int table, std::string key, std::string value);
    void setOddsPatternDefault(int table, std::string value);
    void setDateNumber(int table, std::string key, std::string value);
    void clear(TableFamily family);

    const std::map<std::string, std::string, std::less<>>& oddsPatternRows(int table) const;
    const std::map<std::string, std::string, std::less<>>& dateNumberRows(int table) const;

    TableSource& source(TableFamily f) { return m_sources[static_cast<std::size_t>(f)]; }
    const TableSource& source(TableFamily f) const { return m_sources[static_cast<std::size_t>(f)]; }

  private:
    std::array<std::map<std::string, std::string, std::less<>>, 3> m_odds;
    std::array<std::string, 3> m_oddsDefault;
    std::array<std::map<std::string, std::string, std::less<>>, 6> m_date;
    std::array<TableSource, 2> m_sources;
};

// "OddsPattern1" .. / "DateNumber2" ..
std::string TableName(TableFamily family, int table);
// "odds_pattern.tsv", "date_number.tsv".
std::string TableFileName(TableFamily family);

// Reads one family's file text into tables (replacing that family's rows) and its source.
void ParseTableFile(std::string_view text, TableFamily family, StatTables& tables);
// One family of tables as file text; source gives the @ lines.
std::string FormatTableFile(const StatTables& tables, TableFamily family);

// The folder of compiled tables inside the program folder.
std::filesystem::path CompiledTablesFolder(const std::filesystem::path& programFolder);
// The shipped folders to try, in order, for a program in exeFolder: exeFolder/../share/velbrook/prediction,
// then, for a program of this build (or an empty exeFolder), the source tree's data/prediction
// (ShippedPaths).
std::vector<std::filesystem::path> ShippedTableFolders(const std::filesystem::path& exeFolder);

// Each family from the compiled file in the program folder when it is there and readable, else
// from the first shipped folder that holds it; a family found nowhere keeps only the defaults
// (its source's problem says so). Reads files only.
StatTables LoadStatTables(const std::filesystem::path& programFolder,
                          const std::vector<std::filesystem::path>& shippedFolders);

// One line per family naming what is in use: "odds-pattern tables: compiled 20260613-20261031
// (1,234 races), /home/x/tables/odds_pattern.tsv".
std::vector<std::string> DescribeTables(const StatTables& tables);
// The same for the prediction window, one line a family without paths: "オッズ表: 同梱",
// "日付表: コンパイル済み (2024/01/06～2024/12/28、3,456レース)" or "…: なし（既定値）".
std::vector<std::string> TableSourceLines(const StatTables& tables);

// The date digit of a date given as a 4-character year, a 2-character month and day.
int DateDigit(std::string_view year, std::string_view month, std::string_view day);

}  // namespace velbrook
