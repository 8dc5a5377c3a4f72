#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/jv_record.h"

namespace velbrook::cli {

// Options of `velbrook-cli record KIND FILE`.
struct DumpOptions {
    std::optional<int> index;         // --index N: load record N instead of the default record
    std::optional<std::string> time;  // --time YYYYMMDDhhmm: odds snapshot at that time
    int axis = 1;                     // --axis N: axis horse of the O5/O6 rankings
    int tosu = 18;                    // --tosu N: runner count for DataMiningRank after Time_Ninki
};

// Writes `Member=value` lines exactly (no trimming), one per call.
class DumpWriter {
  public:
    explicit DumpWriter(std::ostream& out) : m_out(out) { m_line.reserve(256); }
    void put(std::string_view member, std::string_view value);
    void put(std::string_view member, int i, std::string_view value);
    void put(std::string_view member, int i, int j, std::string_view value);
    void put(std::string_view member, int i, int j, int k, std::string_view value);
    void putInt(std::string_view member, long long value);
    void putInt(std::string_view member, int i, long long value) { put(member, i, std::to_string(value)); }
    void putFlag(std::string_view member, bool value) { putInt(member, value ? -1 : 0); }

  private:
    std::ostream& m_out;
    std::string m_line;
};

// File= and Count= of the last open.
void putFileCount(const JvRecord& r, DumpWriter& out);
// id, DataKubun and MakeDate, which every kind has.
void putCommon(const JvRecord& r, DumpWriter& out);

// The race-key members; a kind whose key has no race number (WE) leaves out Race and DateBabaRace.
template <class R>
void putRaceKey(const R& r, DumpWriter& out) {
    out.put("Year", r.Year());
    out.put("Month", r.Month());
    out.put("Day", r.Day());
    out.put("BabaNo", r.BabaNo());
    out.put("Kaiji", r.Kaiji());
    out.put("Nichi", r.Nichi());
    if constexpr (requires { r.Race(); }) out.put("Race", r.Race());
    out.put("Baba", r.Baba());
    out.put("xDate", r.xDate());
    out.put("JvDate", r.JvDate());
    if constexpr (requires { r.DateBabaRace(); }) out.put("DateBabaRace", r.DateBabaRace());
    out.put("Week", r.Week());
}

// Dumps FILE as one record kind. Prints File= and Count= first, then the members.
// Returns false when the options do not apply to the kind (the caller reports bad arguments).
using DumpFn = std::function<bool(const std::string& file, const DumpOptions& options, DumpWriter& out)>;

struct KindDumper {
    std::string kind;  // two-letter record kind
    DumpFn dump;
};

// Each group lives in its own file.
std::vector<KindDumper> raceDumpers();    // RA SE HR
std::vector<KindDumper> oddsDumpers();    // O1..O6
std::vector<KindDumper> masterDumpers();  // UM KS CH BN RC HC TK
std::vector<KindDumper> changeDumpers();  // WH DM WE AV JC TC CC

}  // namespace velbrook::cli
