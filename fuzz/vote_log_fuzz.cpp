// The vote log reader and the balance on any bytes: whole records only, the bytes left over
// counted, rows only for entries with a venue, and a balance that judges against a payout record
// made of fuzzed bytes without failing, with totals that add up.
//
// Input: 719 bytes of a payout record (HR), filed for the race of the log's first row, then the
// log's bytes.

#include <string>

#include "core/betting/vote_balance.h"
#include "core/betting/vote_log.h"
#include "core/records/code_tables.h"
#include "core/store/store_layout.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "fuzz_support.h"

using namespace velbrook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    std::string hr;
    for (int i = 0; i < 719 && !in.empty(); ++i) hr += static_cast<char>(in.byte());
    const std::string_view bytes = in.rest();

    const VoteLogRead log = ParseVoteLog(bytes);
    if (log.records.size() != bytes.size() / VoteRecord::kLength) fuzz::fail("not every whole record was read");
    if (log.leftover != bytes.size() % VoteRecord::kLength) fuzz::fail("the bytes left over are miscounted");
    std::vector<VoteRow> rows;
    const std::size_t added = AppendVoteRows(log, rows);
    if (added != rows.size() || rows.size() > log.records.size() * VoteRecord::kEntries)
        fuzz::fail("more rows than entries");
    for (const VoteRecord& r : log.records) {
        (void)r.DateTime();
        (void)r.Money();
        for (int i = 1; i <= VoteRecord::kEntries; ++i) (void)r.entry(i).UmaRen();
    }

    // The first row's race gets the fuzzed payouts.
    fuzz::clearScratch();
    Folders folders;
    folders.race = (fuzz::scratch() / "race").string() + "/";
    folders.odds = (fuzz::scratch() / "odds").string() + "/";
    if (!rows.empty()) {
        const auto day = parseDate(rows[0][11]);
        for (int c = 1; c <= 10 && day; ++c) {
            const std::string code = (c < 10 ? "0" : "") + std::to_string(c);
            if (BabaName(code) != rows[0][0]) continue;
            const StorePath p = RaceFilePath(folders, RaceArea::Race, "HR", yyyymmdd(*day) + code + rows[0][1]);
            if (p) fuzz::writeBytes(p.path, hr);
        }
    }
    const auto totals = RunBalance(rows, folders);
    if (rows.empty() != !totals) fuzz::fail("a balance of nothing, or none of something");
    if (!totals) return 0;
    if (totals->stakes < 0 || totals->payouts < 0) fuzz::fail("negative totals");
    for (const std::string& p : totals->panels) {
        if (SjisLen(p) != 14) fuzz::fail("a status panel of the wrong width", p);
    }
    for (const VoteRow& row : rows) {
        if (row[8] != "" && row[8] != "-" && row[8] != "○") fuzz::fail("an odd judgement", row[8]);
        if (row[8] == "○" && (row[9].empty() || row[10].empty())) fuzz::fail("a hit without its payout");
        if (row[8] == "○" && row[9] != PayoutCombination(row)) fuzz::fail("a hit on another combination", row[9]);
    }
    return 0;
}
