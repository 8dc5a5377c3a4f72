#pragma once

#include <memory>

#include "commands.h"
#include "core/app/session.h"

namespace velbrook::cli {

// A session of a command that only reads the store: settings loaded as at start from a program
// folder that must be there with its settings file, the system clock, credentials kept out of
// reach.
struct ReadSession {
    std::unique_ptr<Session> session;
};

// nullptr, with the reason written to ctx.err, when there is no program folder.
std::unique_ptr<ReadSession> OpenReadSession(Context& ctx, const char* command);

}  // namespace velbrook::cli
