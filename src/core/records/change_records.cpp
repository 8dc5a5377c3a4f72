#include "records/change_records.h"

#include <algorithm>

#include "records/code_tables.h"
#include "records/record_file.h"
#include "text/cp932.h"
#include "text/fixed_width.h"

namespace velbrook {
namespace {

bool isDigits(std::string_view f) {
    return !f.empty() && std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isBlank(std::string_view f) {
    return std::all_of(f.begin(), f.end(), [](char c) { return c == ' '; });
}

// A field that is cut off by a short record, holds only spaces or is not plain ASCII has nothing
// to format.
bool usable(std::string_view f, std::size_t len) { return f.size() == len && !isBlank(f) && isAscii(f); }

std::string joined(std::string_view a, std::string_view sep, std::string_view b) {
    std::string s;
    s.reserve(a.size() + sep.size() + b.size());
    s.append(a).append(sep).append(b);
    return s;
}

// MMddhhmm -> "MM/dd hh:mm"
std::string monthDayTime(std::string_view f) {
    if (!usable(f, 8)) return {};
    std::string s;
    s.reserve(11);
    s.append(f.substr(0, 2)).append("/").append(f.substr(2, 2)).append(" ");
    s.append(f.substr(4, 2)).append(":").append(f.substr(6, 2));
    return s;
}

// hhmm -> "hh:mm"
std::string clock(std::string_view f) {
    if (!usable(f, 4)) return {};
    return joined(f.substr(0, 2), ":", f.substr(2, 2));
}

// The digits without leading zeros ("006" -> "6", "000" -> "0"); empty when not a number.
std::string plainNumber(std::string_view f) {
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    if (!isDigits(f)) return {};
    auto nz = f.find_first_not_of('0');
    return nz == std::string_view::npos ? std::string("0") : std::string(f.substr(nz));
}

bool inEntries(int i, int n) { return i >= 1 && i <= n; }

}  // namespace

// ---- vTkg ----------------------------------------------------------------------------------

std::string vTkg::Batai(int i) const {
    if (!inEntries(i, kEntries)) return {};
    auto f = raw(74 + 45 * (i - 1), 3);
    if (f == "000") return "ﾄﾘｹｼ";
    if (f == "999") return "不";
    return text(74 + 45 * (i - 1), 3);
}

std::string vTkg::Zogen(int i) const {
    if (!inEntries(i, kEntries)) return {};
    int pos = 77 + 45 * (i - 1);
    auto sign = raw(pos, 1);
    auto diff = raw(pos + 1, 3);
    std::string s = isBlank(sign) || !isAscii(sign) ? std::string() : std::string(sign);
    if (diff.size() != 3 || isBlank(diff)) return s;
    if (diff == "999") return s + "不";
    return s + plainNumber(diff);
}

// ---- vDmt ----------------------------------------------------------------------------------

std::string vDmt::DataMiningTime(int i) const {
    if (!inEntries(i, kEntries)) return {};
    auto f = raw(34 + 15 * (i - 1), 5);
    if (!usable(f, 5) || f == "99999") return {};
    std::string s;
    s.reserve(7);
    s.append(f.substr(0, 1)).append(".").append(f.substr(1, 2)).append(".").append(f.substr(3, 2));
    return s;
}

namespace {
// Error margin "0123" -> " 1.23": the whole part right-aligned in two places.
std::string gosa(std::string_view f) {
    if (!usable(f, 4)) return {};
    return FixNumber(f.substr(0, 2), 2) + "." + std::string(f.substr(2, 2));
}
}  // namespace

std::string vDmt::DataMiningGosaP(int i) const {
    if (!inEntries(i, kEntries)) return {};
    return gosa(raw(39 + 15 * (i - 1), 4));
}

std::string vDmt::DataMiningGosaM(int i) const {
    if (!inEntries(i, kEntries)) return {};
    return gosa(raw(43 + 15 * (i - 1), 4));
}

std::string vDmt::DataMiningRank(int i) const {
    if (!inEntries(i, kEntries)) return {};
    return m_rank[static_cast<std::size_t>(i)] == 0 ? std::string("  ")
                                                     : std::to_string(m_rank[static_cast<std::size_t>(i)]);
}

void vDmt::Time_Ninki(int tosu) {
    if (bytes().empty()) return;
    int n = std::clamp(tosu, 0, kEntries);
    std::array<int, kEntries + 1> t{};
    for (int i = 1; i <= n; ++i) t[static_cast<std::size_t>(i)] = number(34 + 15 * (i - 1), 5);
    m_rank.fill(0);
    for (int i = 1; i <= n; ++i) {
        int ti = t[static_cast<std::size_t>(i)];
        if (ti <= 0) {
            m_rank[static_cast<std::size_t>(i)] = n;
            continue;
        }
        int r = 1;
        for (int j = 1; j <= n; ++j) {
            int tj = t[static_cast<std::size_t>(j)];
            if (j != i && tj > 0 && tj < ti) ++r;
        }
        m_rank[static_cast<std::size_t>(i)] = r;
    }
}

// ---- vTenko --------------------------------------------------------------------------------

bool vTenko::Jv_Open(const std::filesystem::path& path) {
    RecordFile f;
    if (!f.open(path, kLength)) {
        setFileFlag(kFalse);
        return false;
    }
    setCount(f.count());
    int whole = f.completeCount();
    if (whole < 1) {
        setFileFlag(kFalse);
        return false;
    }
    std::string tenko, siba, dirt;
    std::string rec;
    for (int n = 1; n <= whole; ++n) {
        if (!f.read(n, rec)) break;
        setBytes(rec);
        // A code without a name (0, blank or garbled) does not wipe out what an earlier record set.
        if (auto s = Tenko(); !s.empty()) tenko = std::move(s);
        if (auto s = Siba(); !s.empty()) siba = std::move(s);
        if (auto s = Dirt(); !s.empty()) dirt = std::move(s);
    }
    m_label = tenko + " 芝：" + siba + " ダ：" + dirt;
    setFileFlag(kTrue);
    return true;
}

std::string vTenko::HappyoTime() const { return clock(raw(30, 4)); }

std::string vTenko::KEY() const { return text(20, 2) + text(26, 8); }

std::string vTenko::Henko() const {
    auto c = raw(34, 1);
    if (c == "1") return "天候馬場変更";
    if (c == "2") return "天候状態変更";
    if (c == "3") return "馬場状態変更";
    return {};
}

std::string vTenko::Tenko() const { return TenkoName(raw(35, 1)); }
std::string vTenko::Siba() const { return BabaJotaiName(raw(36, 1)); }
std::string vTenko::Dirt() const { return BabaJotaiName(raw(37, 1)); }
std::string vTenko::TenkoBefore() const { return TenkoName(raw(38, 1)); }
std::string vTenko::SibaBefore() const { return BabaJotaiName(raw(39, 1)); }
std::string vTenko::DirtBefore() const { return BabaJotaiName(raw(40, 1)); }

// ---- vIjo ----------------------------------------------------------------------------------

std::string vIjo::HappyoTime() const { return monthDayTime(raw(28, 8)); }
std::string vIjo::KEY() const { return text(20, 2) + text(26, 2) + text(36, 2) + text(28, 8); }
std::string vIjo::UmaNo() const { return text(36, 2); }
std::string vIjo::Bamei() const { return trimmed(38, 36); }

std::string vIjo::Ijyo() const {
    auto c = raw(3, 1);
    if (c == "1") return "出走取消";
    if (c == "2") return "競走除外";
    return {};
}

std::string vIjo::IjyoRyaku() const {
    auto c = raw(3, 1);
    if (c == "1") return "取";
    if (c == "2") return "除";
    return {};
}

// ---- vJokey --------------------------------------------------------------------------------

namespace {
// Carried weight "550" -> "55.0".
std::string futan(std::string_view f) {
    if (!usable(f, 3)) return {};
    return joined(f.substr(0, 2), ".", f.substr(2, 1));
}
}  // namespace

std::string vJokey::HappyoTime() const { return monthDayTime(raw(28, 8)); }
std::string vJokey::KEY() const { return text(20, 2) + text(26, 2) + text(28, 8); }
std::string vJokey::Bamei() const { return trimmed(38, 36); }
std::string vJokey::Futan() const { return futan(raw(74, 3)); }
std::string vJokey::FutanBefore() const { return futan(raw(117, 3)); }
std::string vJokey::KisiCode() const { return text(77, 5); }
std::string vJokey::Kisi() const { return trimmed(82, 34); }
std::string vJokey::KisiBefore() const { return trimmed(125, 34); }
std::string vJokey::Minarai() const { return MinaraiMark(raw(116, 1)); }
std::string vJokey::MinaraiBefore() const { return MinaraiMark(raw(159, 1)); }

// ---- vHasso --------------------------------------------------------------------------------

std::string vHasso::HappyoTime() const { return monthDayTime(raw(28, 8)); }
std::string vHasso::KEY() const { return text(20, 2) + text(26, 2) + text(28, 8); }
std::string vHasso::HassoTime() const { return clock(raw(36, 4)); }
std::string vHasso::HassoTimeBefore() const { return clock(raw(40, 4)); }

// ---- vTrack --------------------------------------------------------------------------------

std::string vTrack::HappyoTime() const { return monthDayTime(raw(28, 8)); }
std::string vTrack::KEY() const { return text(20, 2) + text(26, 2) + text(28, 8); }
std::string vTrack::Kyori() const { return text(36, 4); }
std::string vTrack::KyoriBefore() const { return text(42, 4); }
std::string vTrack::Track() const { return TrackName(raw(40, 2)); }
std::string vTrack::TrackRyaku() const { return TrackRyakuName(raw(40, 2)); }
std::string vTrack::TrackRyakuBefore() const { return TrackRyakuName(raw(46, 2)); }

std::string vTrack::Jiyu() const {
    auto c = raw(48, 1);
    if (c == "1") return "強風";
    if (c == "2") return "台風";
    if (c == "3") return "雪";
    if (c == "4") return "その他";
    return {};
}

}  // namespace velbrook
