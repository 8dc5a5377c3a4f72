/*
 * Converts UTF-8 text between half-width and full-width forms. Printable ASCII moves by a fixed
 * offset to U+FF01..U+FF5E, space becomes U+3000, and half-width katakana U+FF61..U+FF9F index
 * kWideKana. ToWide merges a kana and a following sound mark into one precomposed character when
 * that form exists. ToNarrow splits such characters back into kana plus mark through a 256-entry
 * table over U+3000..U+30FF, built once by walking kWideKana with voicedOf and semiVoicedOf.
 * Malformed byte sequences pass through unchanged in both directions.
 */
#include "core/text/width_conv.h"

#include <array>

#include "core/text/utf8.h"

namespace velbrook {
namespace {

constexpr char32_t kHalfFirst = 0xFF61;       // ｡
constexpr char32_t kHalfLast = 0xFF9F;        // ﾟ
constexpr char32_t kHalfVoiced = 0xFF9E;      // ﾞ
// Equal to kHalfLast, so the semi-voiced mark is the last entry of the half-width range.
constexpr char32_t kHalfSemiVoiced = 0xFF9F;  // ﾟ

// Full-width forms of U+FF61..U+FF9F, in order.
constexpr std::array<char32_t, 63> kWideKana{
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ', U'ョ', U'ッ', U'ー',
    U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ', U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ',
    U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ', U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ',
    U'ム', U'メ', U'モ', U'ヤ', U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜',
};

// Semi-voiced forms sit two code points after ハ ヒ フ ヘ ホ.
bool takesSemiVoiced(char32_t wide) { return wide >= U'ハ' && wide <= U'ホ' && (wide - U'ハ') % 3 == 0; }

// Voiced forms sit one code point after the plain kana: カ..チ at even offsets, ツ テ ト past ッ,
// ハ..ホ every third.
char32_t voicedOf(char32_t wide) {
    // ヴ is not one code point after ウ, so it is named directly.
    if (wide == U'ウ') return U'ヴ';
    // ッ sits just before ツ, which breaks the even-offset pattern, so these three are listed one by
    // one.
    if (wide == U'ツ' || wide == U'テ' || wide == U'ト') return wide + 1;
    // Only even offsets are plain kana (カ→ガ, キ→ギ); odd offsets are already voiced and give 0, so ガ
    // followed by ﾞ does not combine again.
    if (wide >= U'カ' && wide <= U'チ' && (wide - U'カ') % 2 == 0) return wide + 1;
    // ハ ヒ フ ヘ ホ lie at offsets 0, 3, 6, 9, 12, each followed by its voiced and then its
    // semi-voiced form.
    if (wide >= U'ハ' && wide <= U'ホ' && (wide - U'ハ') % 3 == 0) return wide + 1;
    return 0;
}

// For example, ハ gives パ; any kana outside the ハ row gives 0.
char32_t semiVoicedOf(char32_t wide) { return takesSemiVoiced(wide) ? wide + 2 : 0; }

// Narrow spelling of a full-width katakana (or kana punctuation): one or two half-width
// characters; {0, 0} when it has none.
struct Narrow {
    char32_t base = 0;
    char32_t mark = 0;
};

// Built on the first call as a function-local static; the index is the wide code point minus
// U+3000.
const std::array<Narrow, 0x100>& narrowTable() {
    static const std::array<Narrow, 0x100> table = [] {
        std::array<Narrow, 0x100> t{};
        auto put = [&](char32_t wide, Narrow n) {
            // Code points outside the table's block are dropped rather than written out of bounds.
            if (wide >= 0x3000 && wide < 0x3100) t[wide - 0x3000] = n;
        };
        for (std::size_t i = 0; i < kWideKana.size(); ++i) {
            const char32_t half = kHalfFirst + static_cast<char32_t>(i);
            const char32_t wide = kWideKana[i];
            // The plain kana maps to its own half-width form; its voiced and semi-voiced forms map
            // to the same base plus a mark, e.g. ガ → {ｶ, ﾞ}.
            put(wide, {half, 0});
            if (char32_t v = voicedOf(wide)) put(v, {half, kHalfVoiced});
            if (char32_t p = semiVoicedOf(wide)) put(p, {half, kHalfSemiVoiced});
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string ToWide(std::string_view text) {
    std::string out;
    // Each input byte yields at most three output bytes (ASCII becomes a three-byte full-width
    // character), so a single reserve covers the output.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Char c = utf8::decodeAt(text, i);
        // A decoded U+FFFD whose bytes are not EF BF BD came from malformed input; a genuine
        // U+FFFD goes on to be converted like any other character.
        if (c.cp == U'\uFFFD' && text.substr(i, c.size) != "\xEF\xBF\xBD") {
            out.append(text.substr(i, c.size));  // broken bytes pass through untouched
            i += c.size;
            continue;
        }
        i += c.size;
        if (c.cp == U' ') {
            utf8::append(out, U'\u3000');
        } else if (c.cp > 0x20 && c.cp < 0x7F) {
            // For example, '!' (0x21) becomes U+FF01 and 'A' (0x41) becomes U+FF21.
            utf8::append(out, c.cp - 0x21 + 0xFF01);
        } else if (c.cp >= kHalfFirst && c.cp <= kHalfLast) {
            char32_t wide = kWideKana[c.cp - kHalfFirst];
            // A following sound mark combines when the kana has that form.
            if (i < text.size()) {
                const utf8::Char next = utf8::decodeAt(text, i);
                char32_t combined = 0;
                // A mark that does not fit the kana is left unconsumed, so it is converted on the
                // next pass as a separate ゛ or ゜: ｶﾞ gives ガ, but ｱﾞ gives ア゛.
                if (next.cp == kHalfVoiced) combined = voicedOf(wide);
                if (next.cp == kHalfSemiVoiced) combined = semiVoicedOf(wide);
                if (combined != 0) {
                    wide = combined;
                    // Skips the mark so it does not appear a second time.
                    i += next.size;
                }
            }
            utf8::append(out, wide);
        } else {
            utf8::append(out, c.cp);
        }
    }
    return out;
}

std::string ToNarrow(std::string_view text) {
    const auto& table = narrowTable();
    std::string out;
    // Only a hint: a voiced kana grows from three bytes to six (base plus mark).
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Char c = utf8::decodeAt(text, i);
        if (c.cp == U'\uFFFD' && text.substr(i, c.size) != "\xEF\xBF\xBD") {
            out.append(text.substr(i, c.size));
            i += c.size;
            continue;
        }
        i += c.size;
        if (c.cp == U'\u3000') {
            out += ' ';
        } else if (c.cp >= 0xFF01 && c.cp <= 0xFF5E) {
            out += static_cast<char>(c.cp - 0xFF01 + 0x21);
        } else if (c.cp >= 0x3000 && c.cp < 0x3100 && table[c.cp - 0x3000].base != 0) {
            const Narrow& n = table[c.cp - 0x3000];
            utf8::append(out, n.base);
            if (n.mark != 0) utf8::append(out, n.mark);
        } else {
            utf8::append(out, c.cp);
        }
    }
    return out;
}

}  // namespace velbrook
