/*
 * Runs velbrook-cli in the background with fork and execv, its output and error streams sent to
 * files and its environment changed only in the child. The object keeps the child's pid and, once
 * the child is reaped, its status. running polls without blocking and wait blocks; both record the
 * status once, so later calls do not call waitpid again. The destructor kills and reaps a child
 * that is still running.
 */
#include "support/cli_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "support/cli_runner.h"

namespace velbrook::test {

CliChild::CliChild(const std::vector<std::string>& args, const CliChildOptions& options) {
    std::filesystem::create_directories(options.home);
    // Everything the child needs is made before the fork.
    std::vector<std::string> argText{cliPath()};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The argv pointers point into argText, which stays alive in the child's copy of memory until
    // execv.
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = options.out.string(), err = options.err.string(), home = options.home.string();
    // When fork fails, m_pid is -1: started is false, signal and running do nothing and wait
    // returns -1.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("VELBROOK_HOME");
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit 126 marks output files that could not be opened; 127 below marks an execv that
        // failed.
        if (o < 0 || e < 0) ::_exit(126);
        ::dup2(o, STDOUT_FILENO);
        ::dup2(e, STDERR_FILENO);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

CliChild::~CliChild() {
    if (m_pid > 0 && !m_done) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

void CliChild::signal(int sig) {
    if (m_pid > 0 && !m_done) ::kill(m_pid, sig);
}

bool CliChild::running() {
    if (m_pid <= 0 || m_done) return false;
    // With WNOHANG, waitpid returns 0 while the child still runs; once it returns the pid, the
    // status is stored and the child is marked done.
    if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_done = true;
    return !m_done;
}

int CliChild::wait() {
    if (m_pid <= 0) return -1;
    if (!m_done) {
        // Retried when a signal interrupts the wait; any other error still marks the child done.
        while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_done = true;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

}  // namespace velbrook::test
