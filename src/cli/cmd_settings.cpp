#include <ostream>

#include "core/text/clock.h"
#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/app/settings.h"
#include "commands.h"

namespace velbrook::cli {

// Loads the settings the way the program does at start (creating the settings file when it is
// missing) and prints what was resolved. Credentials are reported as stored or not, never shown.
int runSettings(Context& ctx) {
    if (!ctx.args.empty()) {
        ctx.err << "velbrook-cli: settings takes no arguments\n";
        return 2;
    }
    EnvLookup env = systemEnvironment();
    std::string programFolder = ResolveProgramFolder(ctx.home, env);
    if (programFolder.empty()) {
        ctx.err << "velbrook-cli: no program folder: give --home DIR or set VELBROOK_HOME or HOME\n";
        return 1;
    }
    // VELBROOK_CREDENTIAL_STORE=memory keeps the run away from the user's keyring.
    std::string storeKind = env("VELBROOK_CREDENTIAL_STORE").value_or("");
    SystemClock clock;
    Session session(programFolder, ResolveHomeDirectory(env), makeCredentialStore(storeKind), clock);
    LoadReport report = session.load();
    for (const std::string& w : report.warnings) ctx.err << "velbrook-cli: warning: " << w << "\n";

    const Settings& s = session.settings();
    const Folders& f = session.folders();
    const AppIdentity& id = session.identity();
    std::ostream& o = ctx.out;
    o << "ProgramFolder=" << session.programFolder() << "\n";
    o << "IniPath=" << session.IniPath() << "\n";
    o << "Created=" << (report.created ? "yes" : "no") << "\n";
    o << "RaceDir=" << f.race << "\n";
    o << "MasterDir=" << f.master << "\n";
    o << "OddsDir=" << f.odds << "\n";
    o << "BetDir=" << f.bet << "\n";
    o << "LogDir=" << f.log << "\n";
    o << "OdzTime=" << s.OdzTime << "\n";
    o << "OdzHour=" << s.OdzHour << "\n";
    o << "OdzMinute=" << s.OdzMinute << "\n";
    o << "OdzStart=" << s.OdzStart << "\n";
    o << "AppTitle=" << id.AppTitle << "\n";
    o << "AppVersion=" << id.AppVersion << "\n";
    o << "SoftwareId=" << id.SoftwareId << "\n";
    o << "CredentialStore=" << session.credentials().name()
      << (session.credentials().persistent() ? "" : " (not kept after exit)") << "\n";
    if (const std::string notice = CredentialStoreNotice(session.credentials()); !notice.empty()) {
        o << "CredentialNotice=" << notice << "\n";
    }
    for (std::size_t i = 0; i < kCredentialKeys.size(); ++i) {
        const char* state = !s.Private[i].empty()           ? "set"
                            : report.credentialStoreReached ? "not set"
                                                            : "unknown (store not reached)";
        o << "Credential(" << kCredentialKeys[i] << ")=" << state << "\n";
    }
    if (report.migratedCredentials > 0) {
        o << "MovedCredentials=" << report.migratedCredentials << "\n";
    }
    return 0;
}

}  // namespace velbrook::cli
