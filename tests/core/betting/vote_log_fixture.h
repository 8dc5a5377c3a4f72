#pragma once

// Vote log records and payout records built byte by byte for the betting tests.

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "support/record_builder.h"

namespace velbrook::testing {

// One bet of a log record, as the betting software writes it.
struct LogBet {
    std::string baba = "東京";
    std::string week = "日";
    std::string race = "11R";
    std::string siki = "単勝";
    std::string numbers = "5";
    std::string stake = "100";
};

// `text` (UTF-8) as CP932 bytes, cut or padded with spaces to `width`.
inline std::string cp932Field(const std::string& text, std::size_t width) {
    std::string b = encodeCp932(text);
    b.resize(width, ' ');
    return b;
}

inline std::string logEntry(int no, const LogBet& b) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", no);
    std::string e = number;
    e += cp932Field(b.week.empty() ? b.baba : b.baba + "(" + b.week + ")", 8);
    e += cp932Field(b.race, 4);
    e += cp932Field(b.siki, 6);
    e += cp932Field(b.numbers, 10);
    e += std::string(10 - std::min<std::size_t>(10, b.stake.size()), ' ') + b.stake.substr(0, 10);
    return e;
}

// A whole record (2,142 bytes): date yyyymmdd, time hhmm, receipt numbers, the bets, then blank
// entries up to 50 and CR LF.
inline std::string logRecord(const std::string& date, const std::string& hhmm, const std::vector<LogBet>& bets,
                             char pat = '0', const std::string& no4 = "0123", const std::string& no8 = "00004567") {
    std::string r = date + hhmm + no4 + no8 + cp932Field(std::to_string(bets.size()), 4) + std::string(1, pat);
    long long total = 0;
    for (const LogBet& b : bets) total += std::stoll(b.stake);
    r += cp932Field(std::to_string(total), 11);
    for (std::size_t i = 0; i < 50; ++i)
        r += i < bets.size() ? logEntry(static_cast<int>(i) + 1, bets[i]) : std::string(42, ' ');
    return r + "\r\n";
}

// A payout record (HR, 719 bytes) of one race, with entries put by bet type.
class PayoutRecord {
  public:
    PayoutRecord(const std::string& date, const std::string& venue, const std::string& race) {
        m_b.put(3, "7").raceKey(date, venue, race);
    }
    // Entry i (1-based) of a bet type: the combination as stored ("05", "35", "0512", "010203"),
    // the payout per 100 yen and its popularity.
    PayoutRecord& win(int i, const std::string& kumi, long long pay) { return entry(103, 13, i, kumi, pay, 2); }
    PayoutRecord& place(int i, const std::string& kumi, long long pay) { return entry(142, 13, i, kumi, pay, 2); }
    PayoutRecord& bracket(int i, const std::string& kumi, long long pay) { return entry(207, 13, i, kumi, pay, 2); }
    PayoutRecord& quinella(int i, const std::string& kumi, long long pay) { return entry(246, 16, i, kumi, pay, 3); }
    PayoutRecord& wide(int i, const std::string& kumi, long long pay) { return entry(294, 16, i, kumi, pay, 3); }
    PayoutRecord& exacta(int i, const std::string& kumi, long long pay) { return entry(454, 16, i, kumi, pay, 3); }
    PayoutRecord& trio(int i, const std::string& kumi, long long pay) { return entry(550, 18, i, kumi, pay, 3); }
    PayoutRecord& trifecta(int i, const std::string& kumi, long long pay) { return entry(604, 19, i, kumi, pay, 4); }
    std::string str() const { return m_b.str(); }

  private:
    PayoutRecord& entry(int base, int stride, int i, const std::string& kumi, long long pay, int ninkiLen) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%09lld", pay);
        std::string n(static_cast<std::size_t>(ninkiLen - 1), '0');
        m_b.put(base + stride * (i - 1), kumi + buf + n + "1");
        return *this;
    }
    test::RecordBuilder m_b{"HR", 719};
};

}  // namespace velbrook::testing
