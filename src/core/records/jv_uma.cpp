/*
 * Reads UM horse-master records in two layouts that differ in record length and field positions.
 * Each open first finds the file's first CR LF, picks the layout whose length matches that line,
 * and sets the record length before the JvRecord base loads anything. Accessors reach their fields
 * through layout(), which picks the layout again from the size of the bytes held. As a result, a
 * record read in either layout is addressed by its own positions.
 */
#include "core/records/jv_uma.h"

#include <array>
#include <cstdio>

#include "core/records/atomic_file.h"
#include "core/records/bracket.h"

namespace velbrook {

// Ancestor entries here are 8 bytes wide and 44 apart, and every field from the breeder on sits 30
// to 32 bytes before its place in the current layout.
const UmaLayout kUmaLayout1577{
    .length = 1577,
    .kettoNo = {12, 10},
    .birthDate = {39, 8},
    .kettoHansyokuNo = {205, 8, 44, 14},
    .kettoBamei = {213, 36, 44, 14},
    .breeder = {861, 70},
    .sanchi = {931, 20},
    .banusi = {957, 64},
    .ruikeiHonsyoHeiti = {1021, 9},
    .ruikeiHonsyoSyogai = {1030, 9},
    .ruikeiSyutokuHeichi = {1057, 9},
    .ruikeiSyutokuSyogai = {1066, 9},
    .chakuSogo = {1075, 3, 3, 6},
    .chakuBaba = {1111, 3, 18, 3, 7, 6},
    .chakuJotai = {1237, 3, 18, 3, 12, 6},
    .chakuKyori = {1453, 3, 18, 3, 6, 6},
    .kyakusitu = {1561, 3, 3, 4},
};

const UmaLayout kUmaLayout1609{
    .length = 1609,
    .kettoNo = {12, 10},
    .birthDate = {39, 8},
    .kettoHansyokuNo = {205, 10, 46, 14},
    .kettoBamei = {215, 36, 46, 14},
    .breeder = {891, 72},
    .sanchi = {963, 20},
    .banusi = {989, 64},
    .ruikeiHonsyoHeiti = {1053, 9},
    .ruikeiHonsyoSyogai = {1062, 9},
    .ruikeiSyutokuHeichi = {1089, 9},
    .ruikeiSyutokuSyogai = {1098, 9},
    .chakuSogo = {1107, 3, 3, 6},
    .chakuBaba = {1143, 3, 18, 3, 7, 6},
    .chakuJotai = {1269, 3, 18, 3, 12, 6},
    .chakuKyori = {1485, 3, 18, 3, 6, 6},
    .kyakusitu = {1593, 3, 3, 4},
};

const UmaLayout& umaLayoutFor(std::size_t lineLength) {
    // Only an exact match picks the current layout; 0 from a failed read falls back to the older
    // one.
    return lineLength == kUmaLayout1609.length ? kUmaLayout1609 : kUmaLayout1577;
}

namespace {

// Length of the first line of a file, CR LF included; 0 when no CR LF is found within the
// longest layout (a cut or foreign file), which then reads with the older layout.
std::size_t firstLineLength(const std::filesystem::path& path) {
    std::FILE* f = openRegularFile(path);
    if (!f) return 0;
    // 1700 bytes covers a 1609-byte first line, so the current layout's CR LF falls inside the
    // buffer.
    std::array<char, 1700> buf{};
    std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A CR at index 1607 and an LF at 1608 give 1609, the current layout's length.
        if (buf[i] == '\r' && buf[i + 1] == '\n') return i + 2;
    }
    return 0;
}

}  // namespace

bool JvUma::chooseLength(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A missing file sets File to false but leaves the held bytes untouched.
        setFileFlag(kFalse);
        return false;
    }
    // The length is set first, so the base load that follows uses the chosen layout's length.
    setRecordLength(umaLayoutFor(firstLineLength(path)).length);
    return true;
}

bool JvUma::Jv_Open(const std::filesystem::path& path) { return loadLast(path); }

// Jv_Open goes through this, so it picks the layout before reading.
bool JvUma::loadLast(const std::filesystem::path& path) { return chooseLength(path) && JvRecord::loadLast(path); }

// Goes through loadIndex, so the layout is chosen here too.
bool JvUma::loadFirst(const std::filesystem::path& path) { return loadIndex(path, 1); }

bool JvUma::loadIndex(const std::filesystem::path& path, int n) {
    return chooseLength(path) && JvRecord::loadIndex(path, n);
}

// Chosen by the held size: before any load, the constructor's 1577 selects the older layout.
const UmaLayout& JvUma::layout() const { return umaLayoutFor(bytes().size()); }

std::string JvUma::KettoNo() const { return text(layout().kettoNo); }

// The year is the first four bytes of the birth date field.
std::string JvUma::BirthDateYear() const { return text(Field{layout().birthDate.pos, 4}); }

std::string JvUma::BirthDay() const { return fieldDate(bytes(), layout().birthDate.pos); }

int JvUma::LuckeyNumber() const { return DateDigit(raw(layout().birthDate)); }

std::string JvUma::KettoHansyokuNo(int i) const { return text(layout().kettoHansyokuNo[i]); }

std::string JvUma::KettoBamei(int i) const { return text(layout().kettoBamei[i]); }

std::string JvUma::Breeder() const { return text(layout().breeder); }

std::string JvUma::Sanchi() const { return text(layout().sanchi); }

std::string JvUma::Banusi() const { return text(layout().banusi); }

// Prize money is stored in units of 100 yen; the first seven characters are units of 10,000 yen.
std::string JvUma::RuikeiHonsyoHeiti() const { return text(headOf(layout().ruikeiHonsyoHeiti, 7)); }

std::string JvUma::RuikeiHonsyoSyogai() const { return text(headOf(layout().ruikeiHonsyoSyogai, 7)); }

std::string JvUma::RuikeiSyutokuHeichi() const { return text(headOf(layout().ruikeiSyutokuHeichi, 7)); }

std::string JvUma::RuikeiSyutokuSyogai() const { return text(headOf(layout().ruikeiSyutokuSyogai, 7)); }

std::string JvUma::ChakuSogo(int c) const { return text(layout().chakuSogo[c]); }

std::string JvUma::ChakuBaba(int t, int c) const { return text(layout().chakuBaba(t, c)); }

std::string JvUma::ChakuJotai(int g, int c) const { return text(layout().chakuJotai(g, c)); }

std::string JvUma::ChakuKyori(int k, int c) const { return text(layout().chakuKyori(k, c)); }

std::string JvUma::Kyakusitu(int s) const { return text(layout().kyakusitu[s]); }

}  // namespace velbrook
