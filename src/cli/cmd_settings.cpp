/*
 * Implements the settings sub-command. It opens a session with the program's own loader and prints
 * the resolved program folder, settings path, data folders, odds timing values, identity and
 * credential state as Key=value lines on standard output. The --create flag, held in a shared
 * bool, decides whether the loader may make the program folder or must find it already there.
 * Loader warnings go to standard error.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "commands.h"
#include "core/app/credentials.h"
#include "core/app/open_session.h"

namespace velbrook::cli {

// Loads the settings the way the program does at start and prints what was resolved; with
// `create`, a missing program folder and settings file are made first, without it they must be
// there. Credentials are reported as stored or not, never shown.
int runSettings(Context& ctx, bool create) {
    SessionOptions options;
    options.home = ctx.home;
    options.createProgramFolder = create;
    // The two flags are always opposites, so a run either creates what is missing or refuses a
    // missing folder, never both.
    options.requireProgramFolder = !create;
    options.warn = [&ctx](const std::string& w) { ctx.err << "velbrook-cli: warning: " << w << "\n"; };
    OpenedSession opened = OpenSession(options);
    if (!opened.session) {
        ctx.err << "velbrook-cli: " << opened.error << "\n";
        // The hint is printed only without --create, because with it the folder was allowed to be
        // made and opening still failed.
        if (!create) ctx.err << "(velbrook-cli --home DIR settings --create makes one)\n";
        return 1;
    }
    Session& session = *opened.session;
    const LoadReport& report = opened.report;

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
        // A credential counts as "set" when its loaded value is non-empty. An empty value counts
        // as "not set" only if the credential store was reached; otherwise absence cannot be told
        // apart from an unread store.
        const char* state = !s.Private[i].empty()           ? "set"
                            : report.credentialStoreReached ? "not set"
                                                            : "unknown (store not reached)";
        o << "Credential(" << kCredentialKeys[i] << ")=" << state << "\n";
    }
    // This line is printed only when the load moved at least one credential.
    if (report.migratedCredentials > 0) {
        o << "MovedCredentials=" << report.migratedCredentials << "\n";
    }
    return 0;
}

void addSettingsCommand(CLI::App& app, CommandBody& chosen) {
    CLI::App* sub = addSubcommand(app, "settings", "print the settings loaded and the folders resolved");
    auto create = std::make_shared<bool>(false);
    sub->add_flag("--create", *create, "make the program folder and its settings file when they are missing");
    sub->callback([&chosen, create] { chosen = [create](Context& ctx) { return runSettings(ctx, *create); }; });
}

}  // namespace velbrook::cli
