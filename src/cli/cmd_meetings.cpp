#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "commands.h"
#include "core/store/meeting_table.h"
#include "download_support.h"

namespace velbrook::cli {

// Prints this week's meeting table as the program builds it from "Jvinfo.txt": one line per
// meeting with its racing day, course and race keys.
int runMeetings(Context& ctx, const std::optional<LocalDateTime>& now) {
    auto run = DownloadRun::open(ctx, now, "meetings");
    if (!run) return 1;
    // The meeting file that is there but cannot be read is an error, not an empty week (the
    // session has told why).
    if (!MeetingFileProblem(run->session().programFolder()).empty()) return 1;
    const MeetingTable& table = run->session().meetings();
    ctx.out << "meetings=" << table.Count() << "\n";
    for (int n = 1; n <= table.Count(); ++n) {
        const Meeting& m = table.meeting(n);
        int races = 0;
        for (const auto& key : m.Race) races += key.empty() ? 0 : 1;
        ctx.out << n << " " << m.JvDate << " " << m.Baba << " races=" << races;
        for (std::size_t r = 0; r < m.Race.size(); ++r) {
            if (!m.Race[r].empty()) ctx.out << " " << m.Race[r];
        }
        ctx.out << "\n";
    }
    return 0;
}

void addMeetingsCommand(CLI::App& app, CommandBody& chosen) {
    auto now = std::make_shared<std::optional<LocalDateTime>>();
    CLI::App* sub = addSubcommand(app, "meetings", "print this week's meeting table");
    addNowOption(*sub, *now);
    sub->callback([&chosen, now] { chosen = [now](Context& ctx) { return runMeetings(ctx, *now); }; });
}

}  // namespace velbrook::cli
