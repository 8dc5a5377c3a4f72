/*
 * Opens a session for commands that only read the store, passing the CLI's home, in-memory
 * credentials, a required program folder and a warning sink to OpenSession. On failure it writes
 * the error and a hint on making settings or a demo store, and returns nullptr.
 */
#include "cli_session.h"

#include <ostream>

#include "core/app/open_session.h"

namespace velbrook::cli {

std::unique_ptr<ReadSession> OpenReadSession(Context& ctx, const char* command) {
    SessionOptions options;
    options.home = ctx.home;
    options.credentialsInMemory = true;
    options.requireProgramFolder = true;
    options.warn = [&ctx](const std::string& w) { ctx.err << "velbrook-cli: warning: " << w << "\n"; };
    OpenedSession opened = OpenSession(options);
    if (!opened.session) {
        ctx.err << "velbrook-cli " << command << ": " << opened.error << "\n"
                << "(velbrook-cli --home DIR settings --create makes one; velbrook-cli --home DIR demo a demo store)\n";
        return nullptr;
    }
    auto rs = std::make_unique<ReadSession>();
    rs->session = std::move(opened.session);
    return rs;
}

}  // namespace velbrook::cli
