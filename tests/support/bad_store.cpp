/*
 * Spoils test store files in chosen ways. damageFiles collects the picked files in sorted order
 * and reads one undamaged sample per record kind (the first two characters of a name). It then
 * rewrites each file with bytes from damaged(), drawn from one generator seeded once. A given seed
 * and folder therefore always give the same result. damageName gives a label for each Damage
 * value.
 */
#include "support/bad_store.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "support/temp_dir.h"

namespace velbrook::test {

namespace fs = std::filesystem;

// Every enumerator has a case, so "?" comes only from a value outside the enum.
const char* damageName(Damage how) {
    switch (how) {
        case Damage::Truncated:
            return "truncated";
        case Damage::Empty:
            return "empty";
        case Damage::Garbled:
            return "garbled";
        case Damage::WrongKind:
            return "wrong-kind";
        case Damage::Oversized:
            return "oversized";
        case Damage::Mixed:
            return "mixed";
    }
    return "?";
}

namespace {

// A store file's record kind is the start of its name ("SE2024...txt" → "SE").
std::string kindOf(const fs::path& p) { return p.filename().string().substr(0, 2); }

std::string damaged(Damage how, const std::string& bytes, const std::string& otherKind, std::mt19937& rng) {
    switch (how) {
        case Damage::Truncated: {
            // A file of 0 or 1 byte has no cut point inside it and becomes empty; otherwise a
            // 10-byte file keeps between 1 and 9 bytes.
            if (bytes.size() < 2) return {};
            std::uniform_int_distribution<std::size_t> cut(1, bytes.size() - 1);
            return bytes.substr(0, cut(rng));
        }
        case Damage::Empty:
            return {};
        case Damage::Garbled: {
            // The result is at least 64 bytes, so an empty or tiny file still gets random content;
            // a 10-byte file becomes 64 random bytes.
            std::string out(std::max<std::size_t>(bytes.size(), 64), '\0');
            std::uniform_int_distribution<int> byte(0, 255);
            for (char& c : out) c = static_cast<char>(byte(rng));
            return out;
        }
        case Damage::WrongKind:
            return otherKind;
        case Damage::Oversized: {
            // An empty file is filled from a unit of 1000 '9' characters. With that unit, 263
            // copies (263000 bytes) first reach 256 KiB (262144), and half a unit more gives
            // 263500 bytes, the last record cut.
            const std::string unit = bytes.empty() ? std::string(1000, '9') : bytes;
            std::string out;
            while (out.size() < (256u << 10)) out += unit;
            return out + unit.substr(0, unit.size() / 2);
        }
        case Damage::Mixed:
            // Mixed is replaced by the caller before this call, so it falls through and returns
            // the bytes unchanged.
            break;
    }
    return bytes;
}

}  // namespace

int damageFiles(const fs::path& root, Damage how, const std::function<bool(const fs::path&)>& pick, unsigned seed) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && pick(e.path())) files.push_back(e.path());
    }
    // The iterator's order is unspecified; sorting fixes which file is each kind's sample and
    // which generator draw each file gets.
    std::sort(files.begin(), files.end());
    // One sample of each kind, so a file can be given another kind's bytes.
    std::map<std::string, std::string> sample;
    for (const fs::path& p : files) {
        // Samples are read before any file is rewritten, so they are the undamaged bytes of the
        // first file of each kind.
        if (!sample.count(kindOf(p))) sample[kindOf(p)] = readBytes(p);
    }
    std::mt19937 rng(seed);
    for (const fs::path& p : files) {
        Damage way = how;
        // Draws 0 to 4, which by the enum's order picks Truncated through Oversized, never Mixed
        // itself.
        if (way == Damage::Mixed) way = static_cast<Damage>(std::uniform_int_distribution<int>(0, 4)(rng));
        // A built record used when no picked file has a different kind.
        std::string other = "RA1" + std::string(1270, '0') + "\r\n";
        // The sample of the first kind, in the map's alphabetical order, that differs from this
        // file's kind.
        for (const auto& [kind, bytes] : sample) {
            if (kind != kindOf(p)) {
                other = bytes;
                break;
            }
        }
        writeBytes(p, damaged(way, readBytes(p), other, rng));
    }
    return static_cast<int>(files.size());
}

}  // namespace velbrook::test
