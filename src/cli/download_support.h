#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "commands.h"
#include "core/acquisition/download/download_flows.h"
#include "core/acquisition/download/download_owner.h"
#include "core/app/session.h"
#include "core/text/clock.h"
#include "feed/feed_jv_link.h"

namespace velbrook::cli {

// The owner window of a download on the command line: the panel texts as one progress line on
// a terminal (redrawn at most ten times a second, with a bar while a count is known), message
// texts on standard error. Off a terminal only the messages are written.
class TerminalObserver final : public DownloadObserver {
  public:
    TerminalObserver(std::ostream& err, bool terminal);
    ~TerminalObserver() override;

    void setPanel(int panel, const std::string& text) override;
    void showMessage(const std::string& text, MessageIcon icon) override;
    void progress(long long done, long long total) override;
    // Removes the progress line (before printing the summary).
    void clearLine();
    // The last text of status panel 1..3.
    const std::string& panel(int index) const { return m_panels[index >= 1 && index <= 3 ? index : 0]; }

  private:
    void draw(bool force);

    std::ostream& m_err;
    bool m_terminal;
    std::string m_panels[4];
    long long m_done = 0, m_total = 0;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_last{};
};

// "now" for the command line: the --now option (YYYYMMDD[hhmm[ss]]) or the system's local time.
std::optional<LocalDateTime> parseNow(const std::string& text);

// A session, the stand-in control and the download environment of one command run.
class DownloadRun {
  public:
    // Opens the session as the program does at start (creating the program folder and the
    // settings file when missing). On failure returns nullptr with the reason written to err.
    static std::unique_ptr<DownloadRun> open(Context& ctx, const std::optional<LocalDateTime>& now,
                                             const char* command);

    Session& session() { return *m_session; }
    const Clock& clock() const { return m_session->clock(); }
    FeedJvLink& link() { return *m_link; }
    TerminalObserver& observer() { return *m_observer; }
    DownloadEnvironment& environment() { return *m_env; }
    // Puts the meeting table a flow rebuilt in place of the session's.
    void keepMeetings(const FlowResult& result);

  private:
    DownloadRun() = default;

    std::unique_ptr<Session> m_session;
    std::unique_ptr<FeedJvLink> m_link;
    std::unique_ptr<TerminalObserver> m_observer;
    SystemSleeper m_sleeper;
    std::unique_ptr<DownloadEnvironment> m_env;
};

// The summary lines of a flow: records read, stored, skipped, files written, errors.
void printTally(std::ostream& out, const std::string& prefix, const FlowResult& result);
const char* endName(DownloadEnd end);

}  // namespace velbrook::cli
