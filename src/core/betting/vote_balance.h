#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/betting/vote_log.h"
#include "core/records/folders.h"

namespace velbrook {

class JvPay;
class MeetingTable;

// Judging logged bets against the payouts of the store, and the balance of the list.

// The combination of a row (columns 2..5) in the notation of the payout record: "3-5" for a
// bracket quinella, " 5-12" for a quinella or wide (smaller first), " 1- 2- 3" for a trio
// (ascending), " 5" for win and place; exacta and trifecta keep their order and join with ">",
// as the payouts write the order of finish (" 5>12", " 7> 1>12"). Empty when a number the bet
// type needs is missing or the type is unknown.
std::string PayoutCombination(const VoteRow& row);

// Judges one row against a payout record: column 8 "判定" becomes "-", or "○" at the first
// payout slot of its bet type whose combination is the row's, with that slot's combination in
// column 9 "成績" and its payout per 100 yen ("#,##0") in column 10 "配当"; without a hit
// columns 9 and 10 are emptied.
void JudgeVoteRow(VoteRow& row, const JvPay& pay);

struct BalanceTotals {
    long long stakes = 0;
    long long payouts = 0;
    long long balance = 0;
    int judged = 0;          // rows whose race had a payout record
    int withoutPayouts = 0;  // rows whose race had none; their judgement stays as it was
    // The status panels: "購入", "払戻", "収支", each followed by its total ("#,##0")
    // right-aligned in 10 bytes.
    std::array<std::string, 3> panels;
};

// "収支再計算" over the list: loads the payout record (HR) of each row's race from the store
// (RaceDir first, then OddsDir) when the day, venue or race changes from the row before, judges
// the row when there is one, and totals stakes, payouts and balance. Nothing (nullopt) for an
// empty list.
std::optional<BalanceTotals> RunBalance(std::vector<VoteRow>& rows, const Folders& folders);

// The window balances only with a meeting table and a list.
bool BalanceRuns(const MeetingTable& meetings, const std::vector<VoteRow>& rows);

// caption + total formatted "#,##0", right-aligned in 10 bytes.
std::string BalancePanel(std::string_view caption, long long total);

}  // namespace velbrook
