/*
 * Turns bet text into bet list rows. ParseBetText splits the text into lines and each line into
 * fields; each field is mapped to its normal name by NormaliseBetField, then takeField files it
 * into a ParseState that outlives the line, so the venue, race, type and date parts set on one
 * line apply to the lines after it. After a line's last field the date and weekday are worked out,
 * and addBets hands the type and number group to ExpandNumberGroup and appends one BetLine per
 * generated bet. ReadBetFile picks the separator from the extension, decodes the CP932 bytes and
 * runs the same parser.
 */
#include "core/betting/bet_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

// One normal name and the field texts that stand for it; a field matches only when it equals a
// spelling exactly.
struct Alias {
    std::string_view name;
    std::vector<std::string_view> spellings;
};

// Spellings in their narrow, upper-case form.
const std::vector<Alias>& aliases() {
    // Built once, on first use; NormaliseBetField scans it in this order and the first spelling
    // that matches wins.
    static const std::vector<Alias> table{
        {"札幌", {"札幌", "札", "S", "SP"}},
        {"函館", {"函館", "函", "H", "HK"}},
        {"福島", {"福島", "福", "FK"}},
        {"新潟", {"新潟", "新", "N", "NG"}},
        {"東京", {"東京", "東", "TK"}},
        {"中山", {"中山", "中", "NK"}},
        {"中京", {"中京", "名", "C", "CK"}},
        {"京都", {"京都", "京", "K", "KT"}},
        {"阪神", {"阪神", "阪", "HN"}},
        {"小倉", {"小倉", "小", "KK", "KR", "CR"}},
        {"単勝", {"単勝", "単", "T"}},
        {"複勝", {"複勝", "複", "F"}},
        {"枠連", {"枠連", "枠", "W"}},
        {"馬連", {"馬連", "馬", "U"}},
        {"ワイド", {"拡馬", "拡", "ﾜｲﾄﾞ", "ﾜ", "WA", "WIDE", "WD", "WI"}},
        {"馬単", {"馬単", "UT"}},
        {"３連複", {"3連複", "三連複", "ﾄﾘﾌﾟﾙ", "ﾄ", "TRIPLE", "TR", "SF"}},
        {"３連単", {"3連単", "三連単", "ｽﾄﾚｰﾄ", "ｽ", "STRAIGHT", "ST"}},
        {"人気別", {"人気別", "NO"}},
        {"単勝別", {"単勝別", "TO"}},
        {"複勝L別", {"複勝L別", "FL"}},
        {"複勝H別", {"複勝H別", "FH"}},
    };
    return table;
}

constexpr std::array<std::string_view, 10> kVenues{"札幌", "函館", "福島", "新潟", "東京",
                                                   "中山", "中京", "京都", "阪神", "小倉"};
// Fields takeField drops with no effect, before any date or number test; the four list kinds
// arrive here already turned into these names by NormaliseBetField.
constexpr std::array<std::string_view, 6> kIgnored{"人気別", "単勝別", "複勝L別", "複勝H別", "自動", "AUTO"};
constexpr std::array<std::string_view, 7> kWeekdays{"月", "火", "水", "木", "金", "土", "日"};

// More numbers than this in one group stand for no real bet (18 horses at most); the cap keeps
// a garbled line from generating without end.
constexpr std::size_t kMaxGroupNumbers = 36;
// A "stake" this large is no stake.
constexpr double kMaxStake = 1e10;

template <std::size_t N>
bool isOneOf(std::string_view s, const std::array<std::string_view, N>& set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

// Strips blanks and tabs from both ends, then one pair of enclosing double quotes: ` "TK" `
// becomes `TK`, and quotes inside a field stay.
std::string trimField(std::string_view f) {
    std::size_t b = 0, e = f.size();
    while (b < e && (f[b] == ' ' || f[b] == '\t')) ++b;
    while (e > b && (f[e - 1] == ' ' || f[e - 1] == '\t')) --e;
    f = f.substr(b, e - b);
    // A spreadsheet may quote a field.
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    return std::string(f);
}

// Every separator makes a break, so "1--2" on '-' gives "1", "" and "2", and an empty text gives
// one empty piece; callers skip the empty pieces or read them as 0.
std::vector<std::string_view> splitAt(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

// Truncates the leading number toward zero; anything outside ±1e6, NaN included, gives 0, which
// callers read as no number.
int wholeValue(std::string_view s) {
    const double v = LeadingNumber(s);
    if (!(v > -1e6 && v < 1e6)) return 0;
    return static_cast<int>(v);
}

// The non-zero values of the pieces; false when there are too many to be a bet.
bool appendValues(std::string_view s, char sep, std::vector<int>& out) {
    // A piece with no number (value 0) is skipped, so "1--2" gives [1, 2]; a 37th non-zero value
    // makes the whole group unusable.
    for (std::string_view piece : splitAt(s, sep)) {
        const int v = wholeValue(piece);
        if (v == 0) continue;
        if (out.size() >= kMaxGroupNumbers) return false;
        out.push_back(v);
    }
    return true;
}

// Collects the generated bets that name real horses, up to a limit.
class Bets {
  public:
    // Only the first `horses` numbers are checked against 1..highest; without repeats a bet naming
    // one number twice is dropped. Once `limit` bets are held, add does nothing and done() lets
    // the generating loops stop early.
    Bets(int horses, int highest, bool repeats, std::size_t limit)
        : m_horses(horses), m_highest(highest), m_repeats(repeats), m_limit(limit) {}

    bool done() const { return m_out.size() >= m_limit; }
    void add(int a, int b = 0, int c = 0) {
        if (done()) return;
        const std::array<int, 3> n{a, b, c};
        for (int i = 0; i < m_horses; ++i) {
            if (n[static_cast<std::size_t>(i)] < 1 || n[static_cast<std::size_t>(i)] > m_highest) return;
        }
        if (!m_repeats) {
            if (m_horses >= 2 && a == b) return;
            if (m_horses == 3 && (a == c || b == c)) return;
        }
        m_out.push_back(n);
    }
    std::vector<std::array<int, 3>> take() { return std::move(m_out); }

  private:
    int m_horses, m_highest;
    bool m_repeats;
    std::size_t m_limit;
    std::vector<std::array<int, 3>> m_out;
};

std::array<int, 3> ascending(int a, int b, int c) {
    std::array<int, 3> v{a, b, c};
    std::sort(v.begin(), v.end());
    return v;
}

// Two-digit years are this century's up to 29 and the last one's from 30, as the systems the
// files come from read them.
int fullYear(int y) {
    // For example 24 gives 2024, 95 gives 1995, and 2024 stays as it is.
    if (y >= 100) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// What the reader keeps between fields and lines.
struct ParseState {
    // Venue, race, type and the date parts carry over between lines; group, odds and stake are
    // cleared by ParseBetText before each line.
    std::string venue, race, type;
    std::string group, odds, time, stake;
    int year = 0, month = 0, day = 0, kai = 0;
    std::string weekday;
    std::string date;  // "yyyy/mm/dd" of a whole, possible date
};

// A race field without its "R": digits naming race 1 or later, else empty.
std::string raceNumber(std::string_view field) {
    // "11R" gives "11" and "05R" keeps "05"; "0R", "123R" and "R" give empty, and addBets then
    // skips the line.
    std::string r(field);
    if (!r.empty() && r.back() == 'R') r.pop_back();
    if (r.empty() || r.size() > 2 || !std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return std::stoi(r) >= 1 ? r : std::string();
}

void takeField(ParseState& st, const std::string& f) {
    // A venue starts afresh: the race and type of the previous venue no longer apply.
    if (isOneOf(f, kVenues)) {
        st.venue = f;
        st.race.clear();
        st.type.clear();
        return;
    }
    if (BetTypeNumber(f) != 0) {
        st.type = f;
        return;
    }
    if (isOneOf(f, kIgnored)) return;

    // A date part or a race is that and nothing else.
    if (f.ends_with("年")) {
        st.year = wholeValue(f);
        st.month = st.day = st.kai = 0;
        return;
    }
    if (f.ends_with("月")) {
        st.month = wholeValue(f);
        return;
    }
    if (f.ends_with("回")) {
        st.kai = wholeValue(f);
        return;
    }
    if (f.ends_with("日")) {
        // A day counts only after a month, and once a 回 field and a day are both set, later 日
        // fields leave it: "3回", "5月", "26日", "8日" keeps 26.
        if (st.month != 0 && (st.day == 0 || st.kai == 0)) st.day = wholeValue(f);
        return;
    }
    // A new race clears the type, so the bet type has to follow the race, on its line or a later
    // one.
    if (f.ends_with("R")) {
        st.race = f;
        st.type.clear();
        return;
    }
    // Any other field counts only once venue, race and type are all known.
    if (st.venue.empty() || st.race.empty() || st.type.empty()) return;

    const double value = LeadingNumber(f);
    const int type = BetTypeNumber(st.type);
    auto inner = [&f](char c) { return f.find(c) != std::string::npos && f.front() != c && f.back() != c; };
    // The tests run in this order, so "23.5" is odds even on a win line, and on a win or place
    // line a lone 1..18 is the group while 1000 falls through to the stake.
    if (f.find('.') != std::string::npos && value != 0) {
        st.odds = f;
    } else if (f.find(':') != std::string::npos && value != 0) {
        st.time = f;
    } else if ((type == 1 || type == 2) && value >= 1 && value <= 18) {
        st.group = f;
    } else if (inner('-') || inner('=')) {
        st.group = f;
    } else if (value >= 100 && value < kMaxStake && !st.group.empty()) {
        // A stake needs the line's number group before it and is rounded down to hundreds: 1250
        // gives "1200".
        st.stake = std::to_string(static_cast<long long>(value / 100) * 100);
    }
}

// The line's bets into the list.
void addBets(BetList& list, const ParseState& st, BetParseResult& result) {
    const std::string race = raceNumber(st.race);
    if (st.venue.empty() || race.empty() || st.type.empty() || st.group.empty() || st.stake.empty()) return;
    // The min keeps the unsigned subtraction from wrapping. Asking for one bet more than fits lets
    // append refuse it and set result.full, so a line cut short is reported.
    const std::size_t room = BetList::kMaxLines - std::min(list.size(), BetList::kMaxLines);
    const auto bets = ExpandNumberGroup(st.type, st.group, room + 1);
    if (bets.empty()) return;

    // Rows get "(weekday)" after the venue and the race date only when the weekday text begins
    // with one of the seven day characters; otherwise the place is the venue alone and the date
    // stays empty.
    const bool dated =
        std::any_of(kWeekdays.begin(), kWeekdays.end(), [&](std::string_view w) { return st.weekday.starts_with(w); });
    const int horses = BetTypeHorses(st.type);
    // Counted once the group expands to any bet, even when the list fills on the line's first row.
    ++result.betLines;
    for (const auto& n : bets) {
        BetLine line;
        line.place = dated ? st.venue + "(" + st.weekday + ")" : st.venue;
        line.race = race;
        line.type = st.type;
        std::string* slots[3] = {&line.uma1, &line.uma2, &line.uma3};
        for (int i = 0; i < horses; ++i) *slots[i] = std::to_string(n[static_cast<std::size_t>(i)]);
        line.odds = st.odds;
        line.stake = st.stake;
        // The date stays with the rows, so saving them again writes the heading they came under.
        if (dated) line.day = st.date;
        if (!list.append(std::move(line))) {
            result.full = true;
            return;
        }
        ++result.added;
    }
}

}  // namespace

// A field that matches no spelling, such as "11R" or "1-2", comes back unchanged.
std::string NormaliseBetField(std::string_view field) {
    for (const Alias& a : aliases()) {
        for (std::string_view s : a.spellings) {
            if (field == s) return std::string(a.name);
        }
    }
    return std::string(field);
}

std::vector<std::array<int, 3>> ExpandNumberGroup(std::string_view type, std::string_view group, std::size_t limit) {
    const int kind = BetTypeNumber(type);
    // A group holding 'A', or mixing '=' with '-', cannot be expanded and gives no bets.
    if (kind == 0 || group.empty() || group.find('A') != std::string_view::npos) return {};
    const bool equals = group.find('=') != std::string_view::npos;
    if (equals && group.find('-') != std::string_view::npos) return {};
    const char sep = equals ? '=' : '-';
    // The part before the first comma splits on '-' or '=', the rest on commas: "1-2,3,4" gives
    // [1, 2, 3, 4].
    const std::size_t comma = group.find(',');
    const bool formation = comma != std::string_view::npos;

    std::vector<int> n;
    if (!appendValues(group.substr(0, comma), sep, n)) return {};
    if (formation && !appendValues(group.substr(comma + 1), ',', n)) return {};

    const int horses = BetTypeHorses(type);
    // Brackets (type 3) go up to 8 and may repeat, so "3=3" is a bracket bet; horses go up to 18.
    Bets out(horses, kind == 3 ? 8 : 18, kind == 3, limit);
    const std::size_t count = n.size();
    switch (kind) {
        case 1:
        case 2:
            // With '-' each number is a bet of its own ("3-7" gives 3 and 7); otherwise the
            // group's whole value is the one bet.
            if (group.find('-') != std::string_view::npos) {
                for (int v : n) out.add(v);
            } else {
                out.add(wholeValue(group));
            }
            break;
        case 3:
        case 4:
        case 6:
        case 5:
            // "1-2,3,4" on 馬連 gives 1-2, 1-3 and 1-4; for 馬単 with '=' each pair is added reversed
            // as well.
            if (formation) {
                // The first number is the axis.
                for (std::size_t k = 1; k < count && !out.done(); ++k) {
                    out.add(n[0], n[k]);
                    if (kind == 5 && equals) out.add(n[k], n[0]);
                }
            } else if (kind == 5 && equals) {
                // 馬単 "1=2=3" gives all six ordered pairs.
                for (std::size_t i = 0; i < count && !out.done(); ++i)
                    for (std::size_t j = 0; j < count && !out.done(); ++j)
                        if (i != j) out.add(n[i], n[j]);
            } else {
                // Each pair once, in the order written: "1-2-3" gives 1-2, 1-3, 2-3, which for 馬単
                // are first and second as written.
                for (std::size_t i = 0; i < count && !out.done(); ++i)
                    for (std::size_t j = i + 1; j < count && !out.done(); ++j) out.add(n[i], n[j]);
            }
            break;
        case 7:
            if (formation) {
                // The first two numbers are axes with each later one: "1-2,3,4" gives 1-2-3 and
                // 1-2-4, each sorted ascending.
                for (std::size_t k = 2; k < count && !out.done(); ++k) {
                    const auto v = ascending(n[0], n[1], n[k]);
                    out.add(v[0], v[1], v[2]);
                }
            } else {
                // Every three of the numbers once, each sorted ascending.
                for (std::size_t i = 0; i < count && !out.done(); ++i)
                    for (std::size_t j = i + 1; j < count && !out.done(); ++j)
                        for (std::size_t k = j + 1; k < count && !out.done(); ++k) {
                            const auto v = ascending(n[i], n[j], n[k]);
                            out.add(v[0], v[1], v[2]);
                        }
            }
            break;
        case 8:
            if (formation && !equals) {
                // "1-2,3,4" gives 1-2-3 and 1-2-4: first, second, then each other number third.
                for (std::size_t k = 2; k < count && !out.done(); ++k) out.add(n[0], n[1], n[k]);
            } else if (formation) {
                // The two axes first and second in both orders, then each other number first.
                for (std::size_t k = 2; k < count && !out.done(); ++k) out.add(n[0], n[1], n[k]);
                // With "1=2,3" the whole set is 1-2-3, 2-1-3, 3-1-2 and 3-2-1.
                for (std::size_t k = 2; k < count && !out.done(); ++k) out.add(n[1], n[0], n[k]);
                for (std::size_t k = 2; k < count && !out.done(); ++k) {
                    out.add(n[k], n[0], n[1]);
                    out.add(n[k], n[1], n[0]);
                }
            } else if (equals) {
                // Every ordered choice of three distinct positions: "1=2=3" gives all six orders.
                for (std::size_t i = 0; i < count && !out.done(); ++i)
                    for (std::size_t j = 0; j < count && !out.done(); ++j)
                        for (std::size_t k = 0; k < count && !out.done(); ++k)
                            if (i != j && i != k && j != k) out.add(n[i], n[j], n[k]);
            } else {
                // Each three once, first, second and third in the order written.
                for (std::size_t i = 0; i < count && !out.done(); ++i)
                    for (std::size_t j = i + 1; j < count && !out.done(); ++j)
                        for (std::size_t k = j + 1; k < count && !out.done(); ++k) out.add(n[i], n[j], n[k]);
            }
            break;
        default:
            break;
    }
    return out.take();
}

BetParseResult ParseBetText(BetList& list, std::string_view text, char separator) {
    BetParseResult result;
    ParseState st;
    std::size_t pos = 0;
    // Stops once the list is full, leaving later lines unread.
    while (pos < text.size() && !list.full()) {
        // Lines end in CR LF, CR or LF.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end;
        // A CR LF pair is consumed as one break, so it does not make an extra empty line.
        if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        ++result.lines;

        // Narrowing first makes full-width letters upper-case too.
        std::string line = ToNarrow(Trim(raw));
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Only these three start afresh; venue, race, type, date parts and weekday stay from
        // earlier lines.
        st.odds.clear();
        st.group.clear();
        st.stake.clear();
        // Any line holding an 'R' after upper-casing clears the time, not only a race field.
        if (line.find('R') != std::string::npos) st.time.clear();

        for (std::string_view piece : splitAt(line, separator)) {
            const std::string field = trimField(piece);
            if (field.empty()) continue;
            takeField(st, NormaliseBetField(field));
        }
        // Worked out after the line's fields and before addBets, so a line's own date fields
        // already apply to its rows.
        if (st.year != 0 && st.month != 0 && st.day != 0) {
            // An impossible date leaves the rows without a weekday.
            const auto d = parseDate(yyyymmdd(CivilDate{fullYear(st.year), st.month, st.day}));
            st.weekday = d ? weekdayName(*d) : std::string();
            const std::string ymd = d ? yyyymmdd(*d) : std::string();
            // "20240526" becomes "2024/05/26"; an empty ymd leaves the date empty.
            st.date =
                ymd.size() == 8 ? ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2) : std::string();
        }
        addBets(list, st, result);
    }
    // Text left over means the loop ended because the list was full.
    if (pos < text.size()) result.full = true;
    return result;
}

std::optional<char> BetFileSeparator(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension is lower-cased first, so ".CSV" and ".Bet" are accepted.
    if (ext == ".bet") return ' ';
    if (ext == ".csv") return ',';
    return std::nullopt;
}

BetReadResult ReadBetFile(BetList& list, const std::filesystem::path& path) {
    BetReadResult result;
    const auto sep = BetFileSeparator(path);
    if (!sep) {
        result.error = path.string() + " is neither a bet file (.bet) nor a CSV file (.csv)";
        return result;
    }
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        result.error = "cannot read " + path.string();
        return result;
    }
    // Assigning through the base part copies only the counts and leaves error empty, so ok() is
    // true.
    static_cast<BetParseResult&>(result) = ParseBetText(list, decodeCp932(bytes), *sep);
    return result;
}

}  // namespace velbrook
