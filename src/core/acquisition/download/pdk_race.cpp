#include "core/acquisition/download/pdk_race.h"

#include "core/acquisition/download/pdk_toku.h"
#include "core/acquisition/download/stored_stream.h"

namespace velbrook {

DownloadEnd pdkRACE::JvOpen() {
    m_stop = 0;
    StoredPanels panels;
    panels.main = 1;
    panels.detail = 2;
    panels.status = 1;           // the download progress goes to panel 1 here
    panels.fileEndText = false;  // only the counter in panel 1 shows a file's end
    panels.startDetail = "RACE";
    StoredStream stream(m_env, panels, m_stop, m_tally);
    std::string lines;
    // A file of the service may hold other records before and between its RA records (a race
    // card after another), so every record is read and the RA ones kept; skipping the rest of a
    // file at its first other record would lose the races after it.
    DownloadEnd end = stream.run("RACE", StoredFromTime(m_env.clock), 2, [&](std::string_view record) {
        if (record.substr(0, 2) == "RA") {
            lines.append(record);
            lines.append("\r\n");
            ++m_tally.stored;
        } else {
            ++m_tally.skipped;
        }
        return RecordAction::Next;
    });
    // Written whole at the end, only for a complete week (see pdkTOKU), and only when the
    // service sent something: a stream that read nothing keeps the table there is.
    if (end == DownloadEnd::Completed && stream.readRecords() > 0 && !WriteMeetingFile(m_env, lines, m_tally)) {
        end = DownloadEnd::WriteFailed;
    }
    return end;
}

}  // namespace velbrook
