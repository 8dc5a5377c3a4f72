#pragma once

#include <atomic>
#include <csignal>

namespace velbrook::cli {

// For the life of the object, Ctrl-C (SIGINT) and SIGTERM set `flag()` so a long run can stop at
// its next safe point; a second signal ends the process at once, as without the handler.
class StopOnSignal {
  public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    static const std::atomic<bool>& flag();

  private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

// The exit status of a run stopped by the user, as a shell reports one ended by Ctrl-C.
constexpr int kStoppedStatus = 130;

}  // namespace velbrook::cli
