/*
 * Runs velbrook-cli to its end with posix_spawn. runCli builds the environment as a name-sorted
 * map, sends both output streams to files in a temporary folder and reads them after waitpid
 * returns. lines splits the captured output, and shellWords splits a command line into arguments.
 */
#include "support/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "support/temp_dir.h"

extern char** environ;

namespace velbrook::test {

std::vector<std::string> CliRun::lines() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    // Text after the last '\n' is dropped: "a\nb" gives {"a"}, and "a\n\n" gives {"a", ""}.
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        result.push_back(out.substr(start, nl - start));
    }
    return result;
}

std::string cliPath() { return VELBROOK_CLI_PATH; }

CliRun runCli(const std::vector<std::string>& args, const CliEnv& env) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Entries without '=' are skipped; a repeated name keeps its last value.
        if (eq) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
    }
    vars.erase("XDG_DATA_HOME");
    vars.erase("VELBROOK_HOME");
    vars["VELBROOK_CREDENTIAL_STORE"] = "memory";
    // The test's variables are applied last, so they can even restore XDG_DATA_HOME or change the
    // credential store.
    for (const auto& [name, value] : env) vars[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);

    std::vector<std::string> argText{VELBROOK_CLI_PATH};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Both streams go to files, so neither can fill a pipe while the other is read.
    TempDir dir;
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a child that reads it gets end of file at once instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself; code stays -1 and err holds the reason.
    if (spawned != 0) {
        run.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    // Retried when a signal interrupts the wait, so the status read below is the child's.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    return run;
}

// Only a single space separates words, and repeated spaces make no empty word. A quote opens a
// word even when empty: "''" gives {""}, and "a'b c'd" gives {"ab cd"}. There are no escapes, and
// an unclosed quote keeps the rest of the line in one word.
std::vector<std::string> shellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '\'') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace velbrook::test
