#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "commands.h"
#include "record_dump.h"

namespace velbrook::cli {
namespace {

constexpr const char* kUsage = "usage: velbrook-cli record KIND FILE [--index N] [--time YYYYMMDDhhmm] [--axis N] [--tosu N]";

int badArguments(Context& ctx, const std::string& message) {
    ctx.err << "velbrook-cli record: " << message << "\n" << kUsage << "\n";
    return 2;
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A decimal within [lo, hi]; nothing else (no sign, no trailing text).
bool parseInt(const std::string& s, int lo, int hi, int& out) {
    if (!allDigits(s) || s.size() > 9) return false;
    const int v = std::stoi(s);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

const KindDumper* findDumper(const std::string& kind, const std::vector<KindDumper>& all) {
    for (const KindDumper& d : all) {
        if (d.kind == kind) return &d;
    }
    return nullptr;
}

}  // namespace

int runRecord(Context& ctx) {
    std::vector<std::string> positional;
    DumpOptions options;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        std::string name = a;
        std::string value;
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        } else {
            if (i + 1 >= ctx.args.size()) return badArguments(ctx, name + " needs a value");
            value = ctx.args[++i];
        }
        int n = 0;
        if (name == "--index") {
            if (!parseInt(value, 1, 999999999, n)) return badArguments(ctx, "--index takes a record number from 1");
            options.index = n;
        } else if (name == "--time") {
            if (value.size() != 12 || !allDigits(value)) return badArguments(ctx, "--time takes YYYYMMDDhhmm");
            options.time = value;
        } else if (name == "--axis") {
            if (!parseInt(value, 1, 18, n)) return badArguments(ctx, "--axis takes a horse number 1 to 18");
            options.axis = n;
        } else if (name == "--tosu") {
            if (!parseInt(value, 1, 18, n)) return badArguments(ctx, "--tosu takes a runner count 1 to 18");
            options.tosu = n;
        } else {
            return badArguments(ctx, "unknown option " + name);
        }
    }
    if (positional.size() != 2) return badArguments(ctx, "expected KIND and FILE");

    std::string kind = positional[0];
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::toupper(c); });
    std::vector<KindDumper> all = raceDumpers();
    for (auto* group : {oddsDumpers, masterDumpers, changeDumpers}) {
        auto more = group();
        all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const KindDumper* dumper = findDumper(kind, all);
    if (!dumper) return badArguments(ctx, "unknown record kind " + positional[0]);

    const std::string& file = positional[1];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // A missing file is not an error: nothing was loaded.
        ctx.out << "File=0\nCount=0\n";
        return 0;
    }

    // The whole dump is built in memory and written once.
    std::ostringstream buffer;
    DumpWriter writer(buffer);
    if (!dumper->dump(file, options, writer)) {
        return badArguments(ctx, "an option given does not apply to " + kind + " records");
    }
    const std::string text = std::move(buffer).str();
    ctx.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ctx.out.flush();
    return ctx.out ? 0 : 1;
}

}  // namespace velbrook::cli
