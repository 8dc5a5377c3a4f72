/*
 * Reads the jockey (KS) and trainer (CH) masters through PersonMaster, whose accessors take every
 * position from the PersonLayout that each subclass constructor passes in. Graded-race wins and
 * the finish-count tables are located from layout bases plus fixed strides.
 */
#include "core/records/jv_kisi.h"

#include "core/records/code_tables.h"
#include "core/text/fixed_width.h"

namespace velbrook {

// The three finish tables lie 1052 bytes apart in both layouts: 1060, 2112 and 3164 here, and 749,
// 1801 and 2853 for the trainer.
const PersonLayout kKisiLayout{
    .length = 4173,
    .kanaMyoji = {110, 15},
    .kanaName = {125, 15},
    .ryaku = {140, 8},
    .tozai = {231, 1},
    .syotai = {232, 20},
    .chok = {257, 8},
    .jusyo = 527,
    .honnen = {1060, 6, 6, 6},
    .zennen = {2112, 6, 6, 6},
    .ruikei = {3164, 6, 6, 6},
};

// chok is {0, 0}, and raw gives an empty view for position 0.
const PersonLayout kChokLayout{
    .length = 3862,
    .kanaMyoji = {76, 15},
    .kanaName = {91, 15},
    .ryaku = {106, 8},
    .tozai = {195, 1},
    .syotai = {196, 20},
    .chok = {0, 0},
    .jusyo = 216,
    .honnen = {749, 6, 6, 6},
    .zennen = {1801, 6, 6, 6},
    .ruikei = {2853, 6, 6, 6},
};

namespace {

// Each graded-race win is a 163-byte block.
constexpr int kJusyoStride = 163;

}  // namespace

// The creation date is bytes 4-11, the same bytes Year, Month and Day read.
std::string PersonMaster::JvDate() const { return fieldDate(bytes(), 4); }

std::string PersonMaster::BirthDate() const { return fieldDate(bytes(), 34); }

std::string PersonMaster::BirthYear() const { return text(Field{34, 4}); }

std::string PersonMaster::Tozai() const { return TozaiName(raw(m_layout->tozai)); }

std::string PersonMaster::Syotai() const { return trimmed(m_layout->syotai); }

// Block i starts at jusyo + 163 * (i - 1); for a jockey, win 2's race name is at 527 + 163 + 76 =
// 766. An i outside 1..3 gives Field{}, so every Jusyo member returns empty text.
Field PersonMaster::jusyo(int i, int offset, int len) const {
    if (i < 1 || i > kJusyoCount) return {};
    return Field{m_layout->jusyo + kJusyoStride * (i - 1) + offset, len};
}

std::string PersonMaster::Jusyo_Year(int i) const { return text(jusyo(i, 0, 4)); }

std::string PersonMaster::Jusyo_Month(int i) const { return text(jusyo(i, 4, 2)); }

std::string PersonMaster::Jusyo_Day(int i) const { return text(jusyo(i, 6, 2)); }

std::string PersonMaster::Jusyo_Ryaku10(int i) const { return trimmed(jusyo(i, 76, 20)); }

std::string PersonMaster::Jusyo_Bamei(int i) const { return trimmed(jusyo(i, 127, 36)); }

// wholeField rejects a cut record and a place outside 1..6, so a partly stored count is never
// formatted.
std::string PersonMaster::finishes(const FieldArray& a, int c) const {
    auto f = wholeField(bytes(), a[c]);
    if (!f) return {};
    return FixNumber(*f, 6);
}

std::string PersonMaster::ChakuKaisuHeichi_Honnen(int c) const { return finishes(m_layout->honnen, c); }

std::string PersonMaster::ChakuKaisuHeichi_Zennen(int c) const { return finishes(m_layout->zennen, c); }

std::string PersonMaster::ChakuKaisuHeichi_Ruikei(int c) const { return finishes(m_layout->ruikei, c); }

std::string JvKisi::KisiKanaMyoji() const { return trimmed(layout().kanaMyoji); }

std::string JvKisi::KisiKanaName() const { return trimmed(layout().kanaName); }

std::string JvKisi::KisiRyaku() const { return trimmed(layout().ryaku); }

std::string JvKisi::Chok() const { return trimmed(layout().chok); }

std::string JvChok::ChokKanaMyoji() const { return trimmed(layout().kanaMyoji); }

std::string JvChok::ChokKanaName() const { return trimmed(layout().kanaName); }

std::string JvChok::ChokRyaku() const { return trimmed(layout().ryaku); }

}  // namespace velbrook
