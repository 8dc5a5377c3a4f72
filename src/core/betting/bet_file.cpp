#include "core/betting/bet_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>

#include "core/records/atomic_file.h"
#include "core/store/meeting_table.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "core/text/utf8.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

const std::string kRule(42, '=');
constexpr std::string_view kEol = "\r\n";

// The first `count` characters of a UTF-8 text.
std::string firstChars(std::string_view text, int count) {
    std::size_t at = 0;
    for (int n = 0; n < count && at < text.size(); ++n) at += utf8::decodeAt(text, at).size;
    return std::string(text.substr(0, at));
}

std::string twoDigits(std::string_view number) { return VbFormat(LeadingNumber(number), "00"); }
std::string plain(std::string_view number) { return VbFormat(LeadingNumber(number), "0"); }

// The numbers in eight columns, as the bet type writes them.
std::string numbersText(const BetLine& l) {
    std::string s;
    switch (BetTypeNumber(l.type)) {
        case 1:
        case 2:
            s = twoDigits(l.uma1);
            break;
        case 3:
            s = " " + plain(l.uma1) + "-" + plain(l.uma2);
            break;
        case 4:
        case 5:
        case 6:
            s = twoDigits(l.uma1) + "-" + twoDigits(l.uma2);
            break;
        case 7:
        case 8:
            s = twoDigits(l.uma1) + "-" + twoDigits(l.uma2) + "-" + twoDigits(l.uma3);
            break;
        default:
            break;
    }
    // Numbers beyond two digits make the text longer rather than lose a digit.
    if (s.size() < 8) s.append(8 - s.size(), ' ');
    return s;
}

// Right-aligned in `width` bytes. A number that fills the width is kept whole behind one space:
// cutting it would change the bet, and running it into the column before would make one field
// of two (an 8-digit stake after the odds).
std::string rightAligned(const std::string& number, int width) {
    return static_cast<int>(number.size()) >= width ? " " + number : FixRight(number, width);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string BetFileHeading(const BetLine& line) {
    std::string heading = firstChars(line.place, 2) + " ";
    const std::string day = Trim(line.day);
    if (!day.empty()) {
        // A race date that is no date is written as it stands.
        const auto d = parseDate(day);
        heading += "　";
        heading +=
            d ? VbFormat(d->year % 100, "00") + "年 " + VbFormat(d->month, "00") + "月 " + VbFormat(d->day, "00") + "日"
              : day;
    }
    return heading;
}

std::string BetFileLine(const BetLine& l) {
    const std::string race = plain(l.race);
    return (race.size() >= 2 ? race : FixRight(race, 2)) + "R  " + FixLeft(l.type, 8) + numbersText(l) +
           rightAligned(VbFormat(LeadingNumber(l.odds), "0.0"), 8) + rightAligned(plain(l.stake), 8);
}

std::string BetFileText(const BetList& list) {
    std::string out;
    std::string previous;
    bool first = true;
    for (const BetLine& l : list.lines()) {
        const std::string heading = BetFileHeading(l);
        if (first || heading != previous) {
            out += kRule;
            out += kEol;
            out += heading;
            out += kEol;
            out += kRule;
            out += kEol;
            previous = heading;
            first = false;
        }
        out += BetFileLine(l);
        out += kEol;
    }
    return out;
}

std::string NextBetFileName(const std::string& betDir, std::string_view yymmdd) {
    if (!IsDigits(yymmdd, 6)) return {};
    // File names compare without case, as on the system the files are shared with.
    std::set<std::string> taken;
    int count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(betDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = lower(it->path().filename().string());
        taken.insert(name);
        std::size_t chars = 0;
        for (std::size_t at = 0; at < name.size(); ++chars) at += utf8::decodeAt(name, at).size;
        if (chars == 12 && name.starts_with(yymmdd) && name.ends_with(".bet")) ++count;
    }
    for (int n = count + 1; n <= 99; ++n) {
        const std::string name = std::string(yymmdd) + VbFormat(n, "00") + ".bet";
        if (!taken.contains(name)) return name;
    }
    return {};
}

BetSaveResult SaveBetFile(const BetList& list, const std::string& betDir, std::string_view firstMeetingDate) {
    BetSaveResult result;
    if (list.empty() || firstMeetingDate.empty()) return result;
    if (firstMeetingDate.size() < 6 || !IsDigits(firstMeetingDate.substr(firstMeetingDate.size() - 6), 6)) {
        result.error = "the racing day " + std::string(firstMeetingDate) + " is not a date";
        return result;
    }
    const std::string_view day = firstMeetingDate.substr(firstMeetingDate.size() - 6);
    MakeDirectory(betDir);
    const std::string bytes = encodeCp932(BetFileText(list));
    // The name is taken by creating the file: another program saving at the same moment may take
    // the same number first, and this save then goes on with the next free one.
    for (int attempt = 0;; ++attempt) {
        const std::string name = attempt < 200 ? NextBetFileName(betDir, day) : std::string();
        if (name.empty()) {
            result.error =
                "bet files " + std::string(day) + "01.bet to " + std::string(day) + "99.bet are all taken in " + betDir;
            return result;
        }
        const std::string path = betDir + name;
        std::string error;
        int err = 0;
        if (writeFileExclusive(path, bytes, &error, &err)) {
            result.name = name;
            result.path = path;
            return result;
        }
        if (err != EEXIST) {
            result.error = error;
            return result;
        }
    }
}

std::string BetFileDay(const MeetingTable& meetings, const Clock& clock) {
    std::string date = meetings.empty() ? std::string() : meetings.meeting(1).xDate;
    if (!IsStoreDate(date)) date = TodayText(clock);
    return date.substr(2);
}

std::string BetOpenFilter(std::string_view yymmdd, std::string_view yymm) {
    const std::string d(yymmdd), m(yymm);
    return "当日ﾌｧｲﾙ (" + d + "*.bet)|" + d + "*.bet|当月ﾌｧｲﾙ (" + m + "*.bet)|" + m + "*.bet|全てのﾌｧｲﾙ (*.*)|*.*";
}

}  // namespace velbrook
