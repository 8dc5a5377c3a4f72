// Every record reader through `velbrook-cli record KIND FILE`: the first two bytes of the input
// (the record's own id) pick the kind, the whole input is the file, and the last byte picks the
// options of a second dump (a record number, or for the odds kinds a snapshot time and rankings).

#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "fuzz_support.h"

namespace velbrook::cli {
int runRecord(Context& ctx);
}

namespace {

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

void dump(const std::string& kind, const std::string& file, std::vector<std::string> options) {
    std::ostringstream out, err;
    std::vector<std::string> args{kind, file};
    args.insert(args.end(), options.begin(), options.end());
    velbrook::cli::Context ctx{"", std::move(args), out, err};
    const int code = velbrook::cli::runRecord(ctx);
    // Options that do not apply to a kind are refused (2); anything else must dump.
    if (code != 0 && code != 2) velbrook::fuzz::fail("record dump failed", err.str());
    if (code == 0 && out.str().rfind("File=", 0) != 0)
        velbrook::fuzz::fail("dump does not start with File=", out.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string kind = kindOf(data, size);
    const std::string file = (velbrook::fuzz::scratch() / "record.txt").string();
    if (!velbrook::fuzz::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        velbrook::fuzz::fail("cannot write a scratch file");
    dump(kind, file, {});
    if (size == 0) return 0;

    const unsigned b = data[size - 1];
    if (kind[0] != 'O') {
        dump(kind, file, {"--index", std::to_string(b % 4 + 1)});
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
        dump(kind, file,
             {"--time", time, "--axis", std::to_string(b % 18 + 1), "--tosu", std::to_string(b / 18 % 18 + 1)});
    }
    return 0;
}
