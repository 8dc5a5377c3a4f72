#include "commands.h"

namespace velbrook::cli {

// Each command's entry point, defined in its own file.
int runSettings(Context& ctx);

const std::vector<Command>& commands() {
    static const std::vector<Command> kCommands{
        {"settings", "settings", "print the settings loaded and the folders resolved", runSettings},
    };
    return kCommands;
}

}  // namespace velbrook::cli
