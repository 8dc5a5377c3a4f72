#pragma once

#include <string>
#include <string_view>

#include "core/betting/bet_list.h"

namespace velbrook {

class Clock;
class MeetingTable;

// Bet files: the bet list saved as text in BetDir, named after the first meeting's racing day
// (YYMMDD) and a two-digit number, "24052601.bet". CP932, CR LF lines: a heading framed by lines
// of "=" for each venue (and race date), then one line of fixed columns per bet:
//
//   ==========================================
//   東京
//   ==========================================
//    5R  馬連    05-12       23.5    1000
//
// The bet text reader (bet_text.h) reads them back.

// The file's text (UTF-8): the rows in list order, every line ending in CR LF.
std::string BetFileText(const BetList& list);
// One bet line of it (no line end).
std::string BetFileLine(const BetLine& line);
// The group heading of a row: its venue's first two characters and a space, then for a race
// date a full-width space and "yy年 mm月 dd日".
std::string BetFileHeading(const BetLine& line);

// The name the next save of racing day `yymmdd` takes in betDir: one more than the number of
// that day's bet files (names of 12 characters starting with yymmdd and ending in ".bet"), moved
// on past any number already taken, so a gap in the numbering never replaces a saved file. Empty
// when 01..99 are all taken or yymmdd is not six digits.
std::string NextBetFileName(const std::string& betDir, std::string_view yymmdd);

struct BetSaveResult {
    std::string name;   // the file written ("24052601.bet"); empty when nothing was written
    std::string path;   // betDir + name
    std::string error;  // why a save failed; empty on success and when there was nothing to save
    bool written() const { return !name.empty(); }
};

// "BET保存": writes the list as the next bet file of the first meeting's racing day
// (`firstMeetingDate`, yyyymmdd) in betDir, creating the folder when missing; the write is
// atomic, so a failure leaves every existing file as it was. Nothing happens (an empty result)
// when the list is empty or there is no meeting day. The list itself is never changed.
BetSaveResult SaveBetFile(const BetList& list, const std::string& betDir, std::string_view firstMeetingDate);

// The day part of the bet file names "BET読込" offers first: the first meeting's racing day as
// YYMMDD, today's when the meeting table is empty.
std::string BetFileDay(const MeetingTable& meetings, const Clock& clock);
// The open dialog's filter: the day's bet files, the month's (yymm, the current year and month)
// and all files, as "text|pattern" pairs joined by "|".
std::string BetOpenFilter(std::string_view yymmdd, std::string_view yymm);
inline constexpr std::string_view kOpenDialogTitle = "ファイルを開く";

}  // namespace velbrook
