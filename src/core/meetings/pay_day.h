#pragma once

#include <string>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

class JvPay;

// The payouts window's grid: 22 columns, the header row only.
Grid PayDayLayout();

// The refunded horses of a payout record's texts: "3番　11番　" for horses 3 and 11, horses 1..18
// whose refund flag is "1", only when the win bet's refund flag has the value 1.
std::string RefundText(const JvPay& pay);

// Every race's payouts of one racing day (yyyymmdd), three rows a race in the order of the HR
// files' names (course, then race), even races striped light cyan. The files come from the race
// folder, or from the odds folder (live results) only when the race folder holds none for the
// day. A file that cannot be read keeps its three rows empty.
Grid FillPayDay(const Folders& folders, const std::string& day);

inline constexpr Rgb kPayStripe = 0xC0FFFF;

}  // namespace velbrook
