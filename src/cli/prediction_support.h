#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "commands.h"
#include "core/prediction/stat_tables.h"

namespace velbrook::cli {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

// The statistical tables the program uses: compiled ones in the program folder (when it has
// one), else the shipped ones. Each family's source goes to ctx.err as a "tables:" note.
StatTables LoadProgramTables(Context& ctx, const char* command);

// A date YYYYMMDD that is a real calendar day.
bool IsDateArg(const std::string& s);

}  // namespace velbrook::cli
