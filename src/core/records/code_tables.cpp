/*
 * Turns fixed-width JV-Data codes into display texts by a linear scan of constant tables.
 * Single-text tables go through lookup, while the track and abnormality tables hold several texts
 * per row: a finder returns the row and each public function picks one column. KigoName splits one
 * code into three one-character lookups and joins the results. The race-condition functions first
 * read the code as a number: they format the 1..99 range as a money limit and look up other values
 * in a small fixed table.
 */
#include "core/records/code_tables.h"

#include <array>
#include <span>

#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

// One row of a single-text table: the stored code exactly as it appears in the record, and the
// text shown for it.
struct CodeText {
    std::string_view code;
    std::string_view text;
};

// Codes are compared exactly as stored, spaces included; an unlisted code gives "".
std::string lookup(std::span<const CodeText> table, std::string_view code) {
    // First match wins. A code of the wrong width never matches, so "1" finds nothing in a
    // two-character table such as kBaba.
    for (const CodeText& e : table) {
        if (e.code == code) return std::string(e.text);
    }
    // An unlisted code and a row whose text is empty give the same result, so callers cannot tell
    // them apart.
    return {};
}

// Two-character course codes. Row "00" exists with an empty text, so an unset course and an
// unknown one both show nothing.
constexpr CodeText kBaba[] = {
    {"00", ""},
    {"01", "札幌"},
    {"02", "函館"},
    {"03", "福島"},
    {"04", "新潟"},
    {"05", "東京"},
    {"06", "中山"},
    {"07", "中京"},
    {"08", "京都"},
    {"09", "阪神"},
    {"10", "小倉"},
    {"30", "門別"},
    {"31", "北見"},
    {"32", "岩見沢"},
    {"33", "帯広"},
    {"34", "旭川"},
    {"35", "盛岡"},
    {"36", "水沢"},
    {"37", "上山"},
    {"38", "三条"},
    {"39", "足利"},
    {"40", "宇都宮"},
    {"41", "高崎"},
    {"42", "浦和"},
    {"43", "船橋"},
    {"44", "大井"},
    {"45", "川崎"},
    {"46", "金沢"},
    {"47", "笠松"},
    {"48", "名古屋"},
    {"49", "紀三寺"},
    {"50", "園田"},
    {"51", "姫路"},
    {"52", "益田"},
    {"53", "福山"},
    {"54", "高知"},
    {"55", "佐賀"},
    {"56", "荒尾"},
    {"57", "中津"},
    {"58", "※札幌"},
    {"59", "※函館"},
    {"60", "※新潟"},
    {"61", "※中京"},
    // Overseas, by country; the texts are cut to three characters on purpose.
    {"A0", "他外国"},
    {"A2", "日本"},
    {"A4", "アメリ"},
    {"A6", "イギリ"},
    {"A8", "フラン"},
    {"B0", "インド"},
    {"B2", "アイル"},
    {"B4", "ニュー"},
    {"B6", "オース"},
    {"B8", "カナダ"},
    {"C0", "イタリ"},
    {"C2", "ドイツ"},
    {"C5", "オマー"},
    {"C6", "イラク"},
    {"C7", "アラブ"},
    {"C8", "シリア"},
    {"D0", "スウェ"},
    {"D2", "ハンガ"},
    {"D4", "ポルト"},
    {"D6", "ロシア"},
    {"D8", "ウルグ"},
    {"E0", "ペルー"},
    {"E2", "アルゼ"},
    {"E4", "ブラジ"},
    {"E6", "ベルギ"},
    {"E8", "トルコ"},
    {"F0", "韓国"},
    {"F1", "中国"},
    {"F2", "チリ"},
    {"F8", "パナマ"},
    {"G0", "香港"},
    {"G2", "スペイ"},
    {"H0", "西独"},
    {"H2", "南アフ"},
    {"H4", "スイス"},
    {"H6", "モナコ"},
    {"H8", "フィリ"},
    {"I0", "プエル"},
    {"I2", "コロン"},
    {"I4", "チェスロ"},
    {"I6", "チェコ"},
    {"I8", "スロバ"},
    {"J0", "エクア"},
    {"J2", "ギリシ"},
    {"J4", "マレー"},
    {"J6", "メキシ"},
    {"J8", "モロッ"},
    {"K0", "パキス"},
    {"K2", "ポーラ"},
    {"K4", "パラグ"},
    {"K6", "サウジ"},
    {"K8", "キプロ"},
    {"L0", "タイ"},
    {"L2", "ウクラ"},
    {"L4", "ベネゼ"},
    {"L6", "ユーゴ"},
    {"L8", "デンマ"},
    {"M0", "シンガ"},
    {"M2", "マカオ"},
    {"M4", "墺太利"},
};

// Single-character weekday codes; "0" gives an empty text.
constexpr CodeText kYoubi[] = {
    {"0", ""}, {"1", "土"}, {"2", "日"}, {"3", "祝"}, {"4", "月"}, {"5", "火"}, {"6", "水"}, {"7", "木"}, {"8", "金"},
};

// Has no "0" row, so a blank or zero grade code falls through to the empty result of lookup.
constexpr CodeText kGrade[] = {
    {"A", "G1"}, {"B", "G2"}, {"C", "G3"}, {"D", "重賞"}, {"E", "特別"}, {"F", "J1"}, {"G", "J2"}, {"H", "J3"},
};

// Two-character race-type codes.
constexpr CodeText kSyubetu[] = {
    {"00", ""},
    {"11", "サラ系２歳"},
    {"12", "サラ系３歳"},
    {"13", "サラ系３歳上"},
    {"14", "サラ系４歳上"},
    {"18", "障害３歳上"},
    {"19", "障害４歳上"},
    {"21", "アラ系２歳"},
    {"22", "アラ系３歳"},
    {"23", "アラ系３歳上"},
    {"24", "アラ系４歳上"},
};

// Read for the first character of KigoName's code.
constexpr CodeText kKigo1[] = {
    {"0", ""},
    {"A", "(混合)"},
    {"B", "(父)"},
    {"C", "(市)"},
    {"D", "(抽)"},
    {"E", "[抽]"},
    {"F", "(市)(抽)"},
    {"G", "(抽) 関西配付馬"},
    {"H", "(抽) 関東配付馬"},
    {"I", "[抽] 関西配付馬"},
    {"J", "[抽] 関東配付馬"},
    {"K", "(市)(抽) 関西配付馬"},
    {"L", "(市)(抽) 関東配付馬"},
    {"M", "九州産馬"},
    {"N", "(国際)"},
};

// Read for the second character of KigoName's code.
constexpr CodeText kKigo2[] = {
    {"0", ""}, {"1", "牡"}, {"2", "牝"}, {"3", "牡・ｾﾝ"}, {"4", "牡・牝"},
};

// Read for the third character of KigoName's code.
constexpr CodeText kKigo3[] = {
    {"0", ""}, {"1", "(指定)"}, {"2", "見習騎手"}, {"3", "[指定]"}, {"4", "(特指)"},
};

constexpr CodeText kJyuryo[] = {
    {"0", ""}, {"1", "ハンデ"}, {"2", "別定"}, {"3", "馬齢"}, {"4", "定量"},
};

// One track code with four texts: the full name, the short name, the direction and the inner/outer
// part. An empty column means the track has nothing to show for it.
struct TrackRow {
    std::string_view code;
    std::string_view name;
    std::string_view ryaku;
    std::string_view rl;
    std::string_view uchiSoto;
};

// Lists codes 10..29 and 51..59 only. Any other code, including "00", gives an empty text from
// every Track* function.
constexpr TrackRow kTrack[] = {
    {"10", "芝 直線", "芝", "直", ""},
    {"11", "芝 左", "芝", "左", ""},
    {"12", "芝 左外", "芝", "左", "外"},
    {"13", "芝 左内 -> 外", "芝", "左", "内外"},
    {"14", "芝 左外 -> 内", "芝", "左", "外内"},
    {"15", "芝 左内２周", "芝", "左", "内"},
    {"16", "芝 左外２周", "芝", "左", "外"},
    {"17", "芝 右", "芝", "右", ""},
    {"18", "芝 右外回り", "芝", "右", "外"},
    {"19", "芝 右内 -> 外", "芝", "右", "内外"},
    {"20", "芝 右外 -> 内", "芝", "右", "外内"},
    {"21", "芝 右内２周", "芝", "右", "内"},
    {"22", "芝 右外２周", "芝", "右", "外"},
    {"23", "ダート 左", "ダ", "左", ""},
    {"24", "ダート 右", "ダ", "右", ""},
    {"25", "ダート 左内", "ダ", "左", "内"},
    {"26", "ダート 右外", "ダ", "右", "外"},
    {"27", "サンド 左", "サ", "左", ""},
    {"28", "サンド 右", "サ", "右", ""},
    {"29", "ダート 直線", "ダ", "直", ""},
    {"51", "障害 芝 襷", "障", "", ""},
    {"52", "障害 芝 -> ダート", "障", "", ""},
    {"53", "障害 芝 左", "障", "左", ""},
    {"54", "障害 芝", "障", "", ""},
    {"55", "障害 芝 外回り", "障", "", "外"},
    {"56", "障害 芝 外 -> 内", "障", "", "外内"},
    {"57", "障害 芝 内 -> 外", "障", "", "内外"},
    {"58", "障害 芝 内２周", "障", "", "内"},
    {"59", "障害 芝 外２周", "障", "", "外"},
};

// Returns a pointer into the constant table, so it stays valid for the whole run. Returns nullptr
// for an unlisted code, which the callers turn into "".
const TrackRow* findTrack(std::string_view code) {
    for (const TrackRow& r : kTrack) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

// Single-character going codes.
constexpr CodeText kBabaJotai[] = {
    {"0", ""}, {"1", "良"}, {"2", "稍"}, {"3", "重"}, {"4", "不"},
};

// Single-character weather codes.
constexpr CodeText kTenko[] = {
    {"0", ""}, {"1", "晴"}, {"2", "曇"}, {"3", "雨"}, {"4", "小雨"}, {"5", "雪"}, {"6", "小雪"},
};

// Three texts for one abnormality code: the short name, the one-character mark and the long name.
struct IjoRow {
    std::string_view code;
    std::string_view name;
    std::string_view mark;
    std::string_view longName;
};

constexpr IjoRow kIjo[] = {
    {"0", "", "", ""},
    {"1", "取消", "消", "出走取消"},
    {"2", "発除", "除", "発走除外"},
    {"3", "競除", "除", "競走除外"},
    {"4", "中止", "中", "競走中止"},
    {"5", "失格", "失", "失格"},
    {"6", "再騎", "再", "落馬再騎乗"},
    {"7", "降着", "降", "降着"},
};

// Same linear scan as findTrack. The row for "0" has all texts empty, so code "0" and an unknown
// code both produce "".
const IjoRow* findIjo(std::string_view code) {
    for (const IjoRow& r : kIjo) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

// Three-character margin codes padded with spaces on either side, as in " 12" and "1  ". A trimmed
// code such as "1" therefore matches nothing.
constexpr CodeText kChakusa[] = {
    {" 12", "1/2馬身"},   {" 34", "3/4馬身"}, {"1  ", "1馬身"},     {"112", "1 1/2馬身"}, {"114", "1 1/4馬身"},
    {"134", "1 3/4馬身"}, {"2  ", "2馬身"},   {"212", "2 1/2馬身"}, {"3  ", "3馬身"},     {"312", "3 1/2馬身"},
    {"4  ", "4馬身"},     {"5  ", "5馬身"},   {"6  ", "6馬身"},     {"7  ", "7馬身"},     {"8  ", "8馬身"},
    {"9  ", "9馬身"},     {"A  ", "アタマ"},  {"D  ", "同着"},      {"H  ", "ハナ"},      {"K  ", "クビ"},
    {"T  ", "大差"},      {"Z  ", "10馬身"},
};

// No "0" row here, so a zero breed code gives "".
constexpr CodeText kHinsyu[] = {
    {"1", "サラブレッド"},   {"2", "サラブレッド系種"}, {"3", "準サラブレッド"}, {"4", "軽半血種"},
    {"5", "アングロアラブ"}, {"6", "アラブ系種"},       {"7", "アラブ"},         {"8", "中半血種"},
};

constexpr CodeText kSex[] = {{"1", "牡"}, {"2", "牝"}, {"3", "ｾﾝ"}};

// Two-character coat-colour codes 01..11.
constexpr CodeText kKeiro[] = {
    {"01", "栗毛"}, {"02", "栃栗"}, {"03", "鹿毛"}, {"04", "黒鹿"}, {"05", "青鹿"}, {"06", "青毛"},
    {"07", "芦毛"}, {"08", "栗粕"}, {"09", "鹿粕"}, {"10", "青粕"}, {"11", "白毛"},
};

// Has gaps, for example 13, 14 and 28..30. A code in a gap gives "" just like any other unlisted
// code.
constexpr CodeText kUmaKigo[] = {
    {"00", ""},         {"01", "(抽)"},     {"02", "[抽]"},         {"03", "(父)"},         {"04", "(市)"},
    {"05", "(地)"},     {"06", "(外)"},     {"07", "(父)(抽)"},     {"08", "(父)(市)"},     {"09", "(父)(地)"},
    {"10", "(市)(地)"}, {"11", "(外)(地)"}, {"12", "(父)(市)(地)"}, {"15", "(招)"},         {"16", "(招)(外)"},
    {"17", "(招)(父)"}, {"18", "(招)(市)"}, {"19", "(招)(父)(市)"}, {"20", "(父)(外)"},     {"21", "[地]"},
    {"22", "(外)[地]"}, {"23", "(父)[地]"}, {"24", "(市)[地]"},     {"25", "(父)(市)[地]"}, {"26", "[外]"},
    {"27", "(父)[外]"}, {"31", "(持)"},     {"40", "(父)(外)(地)"}, {"41", "(父)(外)[地]"},
};

// Single-character stable-region codes.
constexpr CodeText kTozai[] = {{"0", ""}, {"1", "東"}, {"2", "西"}, {"3", "招"}, {"4", "外"}};

constexpr CodeText kSyozoku[] = {{"0", ""}, {"1", "美"}, {"2", "栗"}, {"3", "地"}, {"4", "外"}};

constexpr CodeText kMinarai[] = {{"0", ""}, {"1", "☆"}, {"2", "△"}, {"3", "▲"}};

// Condition codes with a fixed text (the 1..99 range is a money limit, formatted).
struct ConditionRow {
    // Compared for exact equality with the double that LeadingNumber returns.
    int value;
    std::string_view text;   // JokenText
    std::string_view klass;  // JokenClass
};

// Only five fixed values. Every other value outside 1..99 is handled by the callers: JokenText
// shows "不明" for it and JokenClass shows "".
constexpr ConditionRow kCondition[] = {
    {100, "１億円以下", "１億円"}, {701, "新馬", "新馬"},      {702, "未出走", "未出走"},
    {703, "未勝利", "未勝利"},     {999, "オープン", "ｵｰﾌﾟﾝ"},
};

// Compares for exact equality, so a fractional value such as 100.5 matches no row.
const ConditionRow* findCondition(double value) {
    for (const ConditionRow& r : kCondition) {
        if (value == r.value) return &r;
    }
    return nullptr;
}

// Both ends are inclusive, and a fractional value inside the range also counts as a money limit.
bool isMoneyLimit(double value) { return value >= 1 && value <= 99; }

}  // namespace

// These wrappers return the looked-up text unchanged, so the code must arrive at its stored width
// with its spaces kept.
std::string BabaName(std::string_view code) { return lookup(kBaba, code); }
std::string YoubiName(std::string_view code) { return lookup(kYoubi, code); }
std::string GradeName(std::string_view code) { return lookup(kGrade, code); }
std::string SyubetuName(std::string_view code) { return lookup(kSyubetu, code); }

// Concatenates up to three partial texts. For example, "A10" gives "(混合)" + "牡" + "" = "(混合)牡".
std::string KigoName(std::string_view code) {
    // A code shorter than three characters gives an empty part for each missing position. No row
    // in the three tables has an empty code, so that part adds nothing.
    auto part = [&](std::size_t i) { return i < code.size() ? code.substr(i, 1) : std::string_view{}; };
    std::string out = lookup(kKigo1, part(0));
    out += lookup(kKigo2, part(1));
    out += lookup(kKigo3, part(2));
    return out;
}

// The order matters. A blank code and a number of 0 both give "". A value of 1..99 is multiplied
// by 100 (5 becomes 500) before formatting with "#万円以下" and ToWide. A listed value then takes its
// fixed text, and any other nonzero value gives "不明".
std::string JokenText(std::string_view code) {
    if (Trim(code).empty()) return {};
    const double value = LeadingNumber(code);
    if (value == 0) return {};
    if (isMoneyLimit(value)) return ToWide(VbFormat(value * 100, "#万円以下"));
    if (const ConditionRow* r = findCondition(value)) return std::string(r->text);
    return "不明";
}

// Unlike JokenText, there is no blank check, no ToWide conversion and no "不明" fallback: a value
// outside 1..99 and off the table gives "".
std::string JokenClass(std::string_view code) {
    const double value = LeadingNumber(code);
    if (isMoneyLimit(value)) return VbFormat(value * 100, "#万");
    if (const ConditionRow* r = findCondition(value)) return std::string(r->klass);
    return {};
}

std::string JyuryoName(std::string_view code) { return lookup(kJyuryo, code); }

// The four Track* functions share findTrack and differ only in the column they return.
std::string TrackName(std::string_view code) {
    const TrackRow* r = findTrack(code);
    return r ? std::string(r->name) : std::string();
}
std::string TrackRyakuName(std::string_view code) {
    const TrackRow* r = findTrack(code);
    return r ? std::string(r->ryaku) : std::string();
}
std::string TrackRLName(std::string_view code) {
    const TrackRow* r = findTrack(code);
    return r ? std::string(r->rl) : std::string();
}
std::string TrackUchiSotoName(std::string_view code) {
    const TrackRow* r = findTrack(code);
    return r ? std::string(r->uchiSoto) : std::string();
}

std::string BabaJotaiName(std::string_view code) { return lookup(kBabaJotai, code); }
std::string TenkoName(std::string_view code) { return lookup(kTenko, code); }

// The three Ijo* functions share findIjo and differ only in the column they return.
std::string IjoName(std::string_view code) {
    const IjoRow* r = findIjo(code);
    return r ? std::string(r->name) : std::string();
}
std::string IjoMark(std::string_view code) {
    const IjoRow* r = findIjo(code);
    return r ? std::string(r->mark) : std::string();
}
std::string IjoLong(std::string_view code) {
    const IjoRow* r = findIjo(code);
    return r ? std::string(r->longName) : std::string();
}

// The code must keep its padding spaces, because the table keys include them.
std::string ChakusaName(std::string_view code) { return lookup(kChakusa, code); }
std::string HinsyuName(std::string_view code) { return lookup(kHinsyu, code); }
std::string SexName(std::string_view code) { return lookup(kSex, code); }
std::string KeiroName(std::string_view code) { return lookup(kKeiro, code); }
std::string UmaKigoName(std::string_view code) { return lookup(kUmaKigo, code); }
std::string TozaiName(std::string_view code) { return lookup(kTozai, code); }
std::string SyozokuName(std::string_view code) { return lookup(kSyozoku, code); }
std::string MinaraiMark(std::string_view code) { return lookup(kMinarai, code); }

}  // namespace velbrook
