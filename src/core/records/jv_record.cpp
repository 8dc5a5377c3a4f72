/*
 * Holds the shared record buffer: the loaders read one fixed-length record through a RecordFile
 * into m_buf and set File and Count. The protected helpers slice that buffer by 1-based position.
 * The kept RecordFile allows one open and many indexed reads, and it shares the File flag with the
 * one-shot loads.
 */
#include "core/records/jv_record.h"

#include <algorithm>

#include "core/records/code_tables.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"

namespace velbrook {

void JvRecord::setBytes(std::string record) { m_buf = std::move(record); }

bool JvRecord::loadIndex(const std::filesystem::path& path, int n) {
    RecordFile f;
    if (!f.open(path, m_length)) {
        m_fileFlag = kFalse;
        return false;
    }
    // Count is set once the file opens, so a failed read still updates it, while a failed open
    // leaves it unchanged.
    m_count = f.count();
    if (!f.read(n, m_buf)) {
        m_fileFlag = kFalse;
        return false;
    }
    m_fileFlag = kTrue;
    return true;
}

bool JvRecord::loadLast(const std::filesystem::path& path) {
    RecordFile f;
    if (!f.open(path, m_length)) {
        m_fileFlag = kFalse;
        return false;
    }
    m_count = f.count();
    // A partial last record (an interrupted write) is skipped: the last complete one is used.
    if (!f.read(f.completeCount(), m_buf)) {
        m_fileFlag = kFalse;
        return false;
    }
    m_fileFlag = kTrue;
    return true;
}

bool JvRecord::loadFirst(const std::filesystem::path& path) { return loadIndex(path, 1); }

bool JvRecord::openKept(const std::filesystem::path& path) {
    if (!m_kept.open(path, m_length)) {
        m_fileFlag = kFalse;
        // Unlike the one-shot loads, a failed open here also resets Count.
        m_count = 0;
        return false;
    }
    m_count = m_kept.count();
    m_fileFlag = kTrue;
    return true;
}

bool JvRecord::readKept(int n) {
    // Because File is shared, a failed load after openKept also blocks reading until a later
    // successful open or load.
    if (m_fileFlag != kTrue || !m_kept.isOpen()) return false;
    return m_kept.read(n, m_buf);
}

void JvRecord::closeKept() { m_kept.close(); }

std::string_view JvRecord::raw(int pos, int len) const {
    // Position 0 from Field{} ends here, which is how an out-of-range index becomes empty. substr
    // clips at the end, so raw(718, 4) of a 719-byte buffer gives 2 bytes.
    if (pos < 1 || len <= 0) return {};
    auto start = static_cast<std::size_t>(pos - 1);
    if (start >= m_buf.size()) return {};
    return std::string_view(m_buf).substr(start, static_cast<std::size_t>(len));
}

std::string JvRecord::text(int pos, int len) const { return decodeCp932(raw(pos, len)); }

std::string JvRecord::trimmed(int pos, int len) const { return Trim(text(pos, len)); }

bool JvRecord::blank(int pos, int len) const {
    auto f = raw(pos, len);
    return std::all_of(f.begin(), f.end(), [](char c) { return c == ' '; });
}

// Leading spaces are skipped and digits are read up to the first other byte: " 12 3" gives 12,
// while "-5" or "AB" gives 0.
int JvRecord::number(int pos, int len) const {
    int v = 0;
    bool any = false;
    for (char c : raw(pos, len)) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
        } else if (c == ' ' && !any) {
            continue;
        } else {
            break;
        }
    }
    return v;
}

std::string RaceRecord::Baba() const { return BabaName(BabaNo()); }

std::string RaceRecord::xDate() const { return Year() + Month() + Day(); }

std::string RaceRecord::JvDate() const { return Year() + "/" + Month() + "/" + Day(); }

std::string RaceRecord::DateBabaRace() const { return xDate() + BabaNo() + Race(); }

std::string RaceRecord::Week() const {
    auto d = parseDate(xDate());
    return d ? weekdayName(*d) : std::string();
}

}  // namespace velbrook
