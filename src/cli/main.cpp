#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

namespace {

void printHelp(std::ostream& os) {
    os << "velbrook-cli " << VELBROOK_VERSION << " - headless access to the Velbrook racing data store\n\n"
       << "usage: velbrook-cli [--home DIR] COMMAND [ARGS...]\n\n"
       << "global options:\n"
       << "  --home DIR   program folder (default $VELBROOK_HOME, else $XDG_DATA_HOME/velbrook)\n"
       << "  --help       this text\n"
       << "  --version    the program's version\n\n"
       << "commands:\n";
    for (const auto& c : velbrook::cli::commands()) {
        os << "  " << c.usage << "\n      " << c.summary << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string home;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printHelp(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "velbrook-cli " << VELBROOK_VERSION << "\n";
            return 0;
        }
        if (a == "--home") {
            if (i + 1 >= argc) {
                std::cerr << "velbrook-cli: --home needs a folder\n";
                return 2;
            }
            home = argv[++i];
            continue;
        }
        if (a.rfind("--home=", 0) == 0) {
            home = a.substr(7);
            continue;
        }
        break;
    }
    if (i >= argc) {
        printHelp(std::cerr);
        return 2;
    }
    std::string name = argv[i++];
    for (const auto& c : velbrook::cli::commands()) {
        if (name == c.name) {
            velbrook::cli::Context ctx{home, std::vector<std::string>(argv + i, argv + argc), std::cout, std::cerr};
            try {
                return c.run(ctx);
            } catch (const std::exception& e) {
                std::cerr << "velbrook-cli: " << e.what() << "\n";
                return 1;
            }
        }
    }
    std::cerr << "velbrook-cli: unknown command '" << name << "' (see --help)\n";
    return 2;
}
