/*
 * Opens a run's session. The program folder comes from the options or the environment, and is
 * checked or created when the options ask for it. A clock and a credential store are then chosen,
 * the Session is built and loaded, and this week's meeting table is set on it. Load warnings and
 * any meeting-file problem go into the report, and also to options.warn when one is given. On a
 * folder error the returned session stays null and error says why.
 */
#include "core/app/open_session.h"

#include <filesystem>
#include <system_error>

#include "core/app/credentials.h"
#include "core/store/meeting_table.h"

namespace velbrook {
namespace {

// The reference points at either options.env or fallback, so fallback must outlive its use; both
// callers keep it as a local for that reason.
const EnvLookup& environmentOf(const SessionOptions& options, EnvLookup& fallback) {
    if (options.env) return options.env;
    fallback = systemEnvironment();
    return fallback;
}

}  // namespace

std::string ProgramFolderOf(const SessionOptions& options) {
    EnvLookup fallback;
    return ResolveProgramFolder(options.home, environmentOf(options, fallback));
}

OpenedSession OpenSession(const SessionOptions& options) {
    OpenedSession opened;
    EnvLookup fallback;
    const EnvLookup& env = environmentOf(options, fallback);
    const std::string programFolder = ResolveProgramFolder(options.home, env);
    if (programFolder.empty()) {
        opened.error = kNoProgramFolder;
        return opened;
    }
    // This check runs before creation, so with both flags set a missing folder is reported as an
    // error, not created.
    if (options.requireProgramFolder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(programFolder, ec)) {
            opened.error = "the program folder " + programFolder + " does not exist";
            return opened;
        }
        if (!std::filesystem::exists(IniPathFor(programFolder), ec)) {
            opened.error = programFolder + " is not a program folder (it holds no " +
                           std::filesystem::path(IniPathFor(programFolder)).filename().string() + ")";
            return opened;
        }
    }
    if (options.createProgramFolder) {
        std::error_code ec;
        std::filesystem::create_directories(programFolder, ec);
        if (ec) {
            opened.error = "cannot create " + programFolder + ": " + ec.message();
            return opened;
        }
    }
    std::unique_ptr<Clock> clock;
    if (options.now) {
        clock = std::make_unique<FixedClock>(*options.now);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    // credentialsInMemory overrides the environment; with neither set, an empty kind goes to
    // makeCredentialStore.
    const std::string storeKind =
        options.credentialsInMemory ? std::string("memory") : env("VELBROOK_CREDENTIAL_STORE").value_or("");
    opened.session = std::make_unique<Session>(programFolder, ResolveHomeDirectory(env), makeCredentialStore(storeKind),
                                               std::move(clock));
    opened.report = opened.session->load();
    if (options.warn) {
        for (const std::string& w : opened.report.warnings) options.warn(w);
    }
    opened.session->setMeetings(BuildMeetingTable(programFolder, opened.session->clock()));
    // The meeting-file problem is appended after the load warnings were already passed to warn, so
    // warn sees it last.
    if (const std::string problem = MeetingFileProblem(programFolder); !problem.empty()) {
        opened.report.warnings.push_back(problem);
        if (options.warn) options.warn(problem);
    }
    return opened;
}

}  // namespace velbrook
