#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace velbrook::test {

// Ways a store file can be bad on a user's disk.
enum class Damage {
    Truncated,  // cut off inside a record
    Empty,      // zero bytes
    Garbled,    // random bytes of the same length
    WrongKind,  // the bytes of a file of another record kind (an SE file holding RA records)
    Oversized,  // its records repeated to well beyond any real file, the last one cut
    Mixed,      // each file one of the above, by the seed
};

const char* damageName(Damage how);

// Damages every regular file below root that `pick` accepts, in the same way (Mixed: each its
// own way), deterministically for a seed. Returns how many files it changed.
int damageFiles(const std::filesystem::path& root, Damage how,
                const std::function<bool(const std::filesystem::path&)>& pick, unsigned seed);

}  // namespace velbrook::test
