/*
 * Loads the statistical tables for the prediction commands and checks date arguments. The program
 * folder comes from the --home option through the session rules, and the shipped tables are looked
 * up from the folder of the running executable. Each table note is written to the error stream
 * with the command's name.
 */
#include "prediction_support.h"

#include <ostream>
#include <system_error>

#include "core/app/open_session.h"
#include "core/store/store_layout.h"

namespace velbrook::cli {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    // The link under /proc exists only on Linux; when it cannot be read, ec is set and an empty
    // path is returned.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

StatTables LoadProgramTables(Context& ctx, const char* command) {
    SessionOptions options;
    options.home = ctx.home;
    const std::string program = ProgramFolderOf(options);
    StatTables tables = LoadStatTables(program, ShippedTableFolders(ExecutableFolder()));
    // Each note is prefixed with "velbrook-cli COMMAND: ", like the program's other messages.
    for (const std::string& line : DescribeTables(tables))
        ctx.err << "velbrook-cli " << command << ": " << line << "\n";
    return tables;
}

bool IsDateArg(const std::string& s) { return IsStoreDate(s); }

}  // namespace velbrook::cli
