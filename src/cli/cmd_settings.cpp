#include <ostream>

#include "commands.h"

namespace velbrook::cli {

int runSettings(Context& ctx) {
    ctx.out << "home=" << ctx.home << "\n";
    return 0;
}

}  // namespace velbrook::cli
