// Every record reader through the dumpers of `velbrook-cli record KIND FILE`: the first two bytes of the input
// (the record's own id) pick the kind, the whole input is the file, and the last byte picks the
// options of a second dump (a record number, or for the odds kinds a snapshot time and rankings).

#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "cli/record_dump.h"
#include "fuzz_support.h"

namespace {

using velbrook::cli::DumpOptions;

constexpr std::array<const char*, 23> kKinds{"RA", "SE", "HR", "O1", "O2", "O3", "O4", "O5", "O6", "UM", "KS", "CH",
                                             "BN", "RC", "HC", "TK", "WH", "DM", "WE", "AV", "JC", "TC", "CC"};

std::string kindOf(const std::uint8_t* data, std::size_t size) {
    if (size >= 2) {
        std::string id{static_cast<char>(std::toupper(data[0])), static_cast<char>(std::toupper(data[1]))};
        for (const char* k : kKinds)
            if (id == k) return id;
    }
    return kKinds[size ? data[0] % kKinds.size() : 0];
}

// The dumpers `velbrook-cli record` chooses from, once.
const std::vector<velbrook::cli::KindDumper>& dumpers() {
    static const std::vector<velbrook::cli::KindDumper> all = [] {
        std::vector<velbrook::cli::KindDumper> v = velbrook::cli::raceDumpers();
        for (auto* group : {velbrook::cli::oddsDumpers, velbrook::cli::masterDumpers, velbrook::cli::changeDumpers}) {
            auto more = group();
            v.insert(v.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
        return v;
    }();
    return all;
}

// Dumps the file as `velbrook-cli record KIND FILE` with these options does after parsing them.
void dump(const std::string& kind, const std::string& file, const DumpOptions& options) {
    for (const auto& d : dumpers()) {
        if (d.kind != kind) continue;
        std::ostringstream out;
        velbrook::cli::DumpWriter writer(out);
        // Options that do not apply to a kind are refused; anything else must dump.
        if (d.dump(file, options, writer) && out.str().rfind("File=", 0) != 0)
            velbrook::fuzz::fail("dump does not start with File=", out.str());
        return;
    }
    velbrook::fuzz::fail("no dumper for a kind", kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string kind = kindOf(data, size);
    const std::string file = (velbrook::fuzz::scratch() / "record.txt").string();
    if (!velbrook::fuzz::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        velbrook::fuzz::fail("cannot write a scratch file");
    dump(kind, file, DumpOptions{});
    if (size == 0) return 0;

    const unsigned b = data[size - 1];
    if (kind[0] != 'O') {
        DumpOptions options;
        options.index = static_cast<int>(b % 4 + 1);
        dump(kind, file, options);
    } else {
        // A snapshot time taken from the file's own first key, so it falls inside the series.
        std::string time = "202406081530";
        if (size >= 35) {
            const std::string key = std::string(reinterpret_cast<const char*>(data) + 11, 4) +
                                    std::string(reinterpret_cast<const char*>(data) + 27, 8);
            bool digits = true;
            for (unsigned char c : key) digits = digits && std::isdigit(c);
            if (digits) time = key;
        }
        DumpOptions options;
        options.time = time;
        options.axis = static_cast<int>(b % 18 + 1);
        options.tosu = static_cast<int>(b / 18 % 18 + 1);
        dump(kind, file, options);
    }
    return 0;
}
