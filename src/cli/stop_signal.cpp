#include "stop_signal.h"

namespace velbrook::cli {

namespace {

// A lock-free atomic is the one thing a signal handler may touch.
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStop(int) { g_stop.store(true); }

}  // namespace

StopOnSignal::StopOnSignal() {
    g_stop.store(false);
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, &m_oldInt);
    ::sigaction(SIGTERM, &action, &m_oldTerm);
}

StopOnSignal::~StopOnSignal() {
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
}

const std::atomic<bool>& StopOnSignal::flag() { return g_stop; }

}  // namespace velbrook::cli
