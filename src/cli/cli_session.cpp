#include "cli_session.h"

#include <ostream>

#include "core/app/credentials.h"
#include "core/app/settings.h"

namespace velbrook::cli {

std::unique_ptr<ReadSession> OpenReadSession(Context& ctx, const char* command) {
    const EnvLookup env = systemEnvironment();
    const std::string programFolder = ResolveProgramFolder(ctx.home, env);
    if (programFolder.empty()) {
        ctx.err << "velbrook-cli " << command << ": no program folder: give --home DIR or set VELBROOK_HOME or HOME\n";
        return nullptr;
    }
    auto rs = std::make_unique<ReadSession>();
    rs->clock = std::make_unique<SystemClock>();
    rs->session = std::make_unique<Session>(programFolder, ResolveHomeDirectory(env), makeCredentialStore("memory"),
                                            *rs->clock);
    for (const std::string& w : rs->session->load().warnings) ctx.err << "velbrook-cli: warning: " << w << "\n";
    return rs;
}

}  // namespace velbrook::cli
