/*
 * Supports the download commands. A TerminalObserver draws a one-line progress bar with panel text
 * on standard error and erases it before messages and on destruction. DownloadRun::open builds the
 * session, feed link, observer and download environment that a download flow runs against.
 * parseNow reads the --now time, and endName and printTally turn a flow's result into Key=value
 * lines.
 */
#include "download_support.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <ostream>

#include "core/app/open_session.h"
#include "core/text/dates.h"

namespace velbrook::cli {
namespace {

int terminalColumns() {
    struct winsize ws {};
    // When stderr is not a terminal the ioctl fails and 80 columns are assumed; a reported width
    // of 10 or fewer also falls back to 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 10) return ws.ws_col;
    return 80;
}

// Cuts UTF-8 text to `columns` display columns: ASCII and half-width katakana take one, every
// other character two.
std::string fitColumns(const std::string& text, int columns) {
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; a sequence cut short by the end of the string
        // is shortened, so the loop never reads past the end.
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + len > text.size()) len = text.size() - i;
        int width = 2;
        if (c < 0x80) {
            width = 1;
        } else if (len == 3) {
            const unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if (cp >= 0xFF61 && cp <= 0xFF9F) width = 1;
        }
        // The loop stops before any character that would overflow, so a two-column character is
        // never half kept. For example, with 5 columns, "AB" followed by two full-width characters
        // keeps only the first of them, at 4 columns used.
        if (used + width > columns) break;
        used += width;
        i += len;
    }
    return text.substr(0, i);
}

bool parseInt(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed, so "1a" is refused.
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

TerminalObserver::TerminalObserver(std::ostream& err, bool terminal) : m_err(err), m_terminal(terminal) {}

TerminalObserver::~TerminalObserver() { clearLine(); }

void TerminalObserver::setPanel(int panel, const std::string& text) {
    if (panel < 1 || panel > 3) return;
    m_panels[panel] = text;
    draw(false);
}

void TerminalObserver::progress(long long done, long long total) {
    m_done = done;
    m_total = total;
    draw(false);
}

void TerminalObserver::showMessage(const std::string& text, MessageIcon) {
    // The progress line is erased first so the message starts at column 0. m_drawn is then false,
    // so the next draw repaints at once without waiting for the throttle.
    clearLine();
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a lone CR is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    m_err << plain << "\n" << std::flush;
}

void TerminalObserver::clearLine() {
    if (m_terminal && m_drawn) {
        // "\r" returns to the start of the line, and the ESC [K sequence erases to its end.
        m_err << "\r\x1b[K" << std::flush;
        m_drawn = false;
    }
}

void TerminalObserver::draw(bool force) {
    if (!m_terminal) return;
    const auto now = std::chrono::steady_clock::now();
    // Redraws are throttled to one per 100 ms unless forced or nothing is on screen yet.
    if (!force && m_drawn && now - m_last < std::chrono::milliseconds(100)) return;
    m_last = now;
    std::string line;
    if (m_total > 0) {
        constexpr int kBar = 20;
        const long long done = std::min(m_done, m_total);
        // For example, 37 of 100 gives 37*20/100 = 7 '#' and 13 '.', shown as
        // "[#######.............] 37/100 ". done is clamped to total first, so the bar never
        // overruns.
        const int filled = static_cast<int>(done * kBar / m_total);
        line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(kBar - filled), '.') + "] " + std::to_string(done) + "/" +
               std::to_string(m_total) + " ";
    }
    line += m_panels[1];
    if (!m_panels[2].empty()) line += "  " + m_panels[2];
    // Only panels 1 and 2 are drawn, and the line is fitted one column short of the width so it
    // never reaches the terminal's last column.
    m_err << "\r" << fitColumns(line, terminalColumns() - 1) << "\x1b[K" << std::flush;
    m_drawn = true;
}

std::optional<LocalDateTime> parseNow(const std::string& text) {
    // Missing time parts stay zero; for example, "202403151230" gives 12:30:00 on 2024-03-15,
    // while a 10-character text is refused.
    if (text.size() != 8 && text.size() != 12 && text.size() != 14) return std::nullopt;
    const auto date = parseDate(text.substr(0, 8));
    if (!date) return std::nullopt;
    LocalDateTime t{date->year, date->month, date->day, 0, 0, 0};
    if (text.size() >= 12 && (!parseInt(text.substr(8, 2), t.hour) || !parseInt(text.substr(10, 2), t.minute))) {
        return std::nullopt;
    }
    if (text.size() == 14 && !parseInt(text.substr(12, 2), t.second)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::unique_ptr<DownloadRun> DownloadRun::open(Context& ctx, const std::optional<LocalDateTime>& now,
                                               const char* command) {
    SessionOptions options;
    options.home = ctx.home;
    // Downloads never need the credentials: keep the desktop's secret store out of it.
    options.credentialsInMemory = true;
    options.now = now;
    // Data goes only into a program folder made before (settings --create, demo, the program's
    // first start), never into a new one a mistyped --home would make.
    options.requireProgramFolder = true;
    options.warn = [&ctx](const std::string& w) { ctx.err << "velbrook-cli: warning: " << w << "\n"; };
    OpenedSession opened = OpenSession(options);
    if (!opened.session) {
        ctx.err << "velbrook-cli " << command << ": " << opened.error << "\n"
                << "(velbrook-cli --home DIR settings --create makes one)\n";
        return nullptr;
    }
    // The run lives on the heap and is handed out by pointer, and the environment holds references
    // into its members and the objects they own, so the run must outlive any use of m_env.
    std::unique_ptr<DownloadRun> run(new DownloadRun());
    run->m_session = std::move(opened.session);
    const std::string& programFolder = run->m_session->programFolder();
    run->m_link = std::make_unique<FeedJvLink>(feedSettingsPath(programFolder));
    // The progress line is drawn only when stderr is a terminal; otherwise only messages are
    // written.
    run->m_observer = std::make_unique<TerminalObserver>(ctx.err, ::isatty(STDERR_FILENO) == 1);
    run->m_env = std::make_unique<DownloadEnvironment>(DownloadEnvironment{*run->m_link, *run->m_observer,
                                                                           run->m_sleeper, run->m_session->clock(),
                                                                           run->m_session->folders(), programFolder});
    run->m_env->readRetryCount = run->m_session->settings().ReadRetryCount;
    run->m_env->readRetrySeconds = run->m_session->settings().ReadRetrySeconds;
    return run;
}

void DownloadRun::keepMeetings(const FlowResult& result) {
    // Meetings are stored only when the flow produced some, so a run without them leaves the
    // session's meetings as they were.
    if (result.meetings) m_session->setMeetings(*result.meetings);
}

const char* endName(DownloadEnd end) {
    switch (end) {
        case DownloadEnd::Completed:
            return "completed";
        case DownloadEnd::Stopped:
            return "stopped";
        case DownloadEnd::OpenError:
            return "open-error";
        case DownloadEnd::StatusError:
            return "status-error";
        case DownloadEnd::DamagedFile:
            return "damaged-file";
        case DownloadEnd::ReadError:
            return "read-error";
        case DownloadEnd::RuntimeError:
            return "runtime-error";
        case DownloadEnd::WriteFailed:
            return "write-failed";
    }
    return "?";
}

// Each key carries the prefix, so the results of several flows can be printed one after another
// without their keys clashing.
void printTally(std::ostream& out, const std::string& prefix, const FlowResult& result) {
    const DownloadTally& t = result.tally;
    out << prefix << "records=" << t.records << "\n"
        << prefix << "stored=" << t.stored << "\n"
        << prefix << "skipped=" << t.skipped << "\n"
        << prefix << "files=" << t.files << "\n"
        << prefix << "streams=" << t.streams << "\n"
        << prefix << "errors=" << t.errors << "\n"
        << prefix << "end=" << endName(result.end) << "\n";
}

}  // namespace velbrook::cli
