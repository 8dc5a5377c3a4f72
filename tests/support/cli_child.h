#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velbrook::test {

struct CliChildOptions {
    std::filesystem::path out;   // its standard output
    std::filesystem::path err;   // its standard error
    std::filesystem::path home;  // its HOME (created)
    // A cap on the size of every file it writes (a full disk), bytes; past it a write fails with
    // EFBIG instead of ending the process.
    std::optional<unsigned long long> fileSizeLimit;
};

// velbrook-cli (the one built beside the tests) started in the background, for tests that act on
// it while it runs: signal it, kill it, watch its output. As with runCli, XDG_DATA_HOME and
// VELBROOK_HOME are unset and the credential store is in memory. A child still running when the
// object goes is killed.
class CliChild {
  public:
    CliChild(const std::vector<std::string>& args, const CliChildOptions& options);
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int sig);
    // False once it has ended.
    bool running();
    // Waits for its end: the exit code, or -1 when a signal ended it.
    int wait();

  private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = 0;
};

}  // namespace velbrook::test
