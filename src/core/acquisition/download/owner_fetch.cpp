/*
 * Draws the racing colours of every owner record in the supplementary stream through the service
 * and, with storeRecords, stores the records as well. JvOpen checks the master folder and then
 * runs a StoredStream whose callback is owner(). While the stream runs, m_stream points at it, so
 * a failure that the store writer reports through reportWriteError can mark it.
 */
#include "core/acquisition/download/owner_fetch.h"

#include <filesystem>
#include <system_error>

#include "core/acquisition/download/stored_stream.h"
#include "core/acquisition/jv_link.h"
#include "core/store/store_layout.h"
#include "core/text/cp932.h"

namespace velbrook {
namespace {

// Trims ASCII and ideographic spaces.
std::string trimSpaces(std::string s) {
    static constexpr std::string_view kIdeographicSpace = "\u3000";
    bool changed = true;
    while (changed && !s.empty()) {
        changed = false;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) {
            s.pop_back();
            changed = true;
        }
        while (!s.empty() && s.front() == ' ') {
            s.erase(0, 1);
            changed = true;
        }
        if (s.size() >= 3 && std::string_view(s).substr(s.size() - 3) == kIdeographicSpace) {
            s.resize(s.size() - 3);
            changed = true;
        }
        if (s.size() >= 3 && std::string_view(s).substr(0, 3) == kIdeographicSpace) {
            s.erase(0, 3);
            changed = true;
        }
    }
    return s;
}

}  // namespace

void OwnersFetch::reportWriteError(const std::string& message) {
    ++m_tally.errors;
    m_env.observer.showMessage(message, MessageIcon::Critical);
    // The stop flag ends the stream before its next record. m_stream is null outside JvOpen, and
    // then there is no stream to mark.
    m_stop = -1;
    if (m_stream) m_stream->markWriteFailed();
}

RecordAction OwnersFetch::owner(std::string_view record) {
    // A record of any other kind makes the stream skip the rest of its file.
    if (record.substr(0, 2) != "BN") {
        ++m_tally.skipped;
        return RecordAction::SkipFileShown;
    }
    const std::string description = trimSpaces(decodeCp932(RecordField(record, 296, 60)));
    const std::string_view code = RecordField(record, 12, 6);
    bool changed = false;
    if (!description.empty()) {
        const StorePath picture = OwnerColoursPath(m_env.folders, code);
        if (picture) {
            MakeDirectory(std::filesystem::path(picture.path).parent_path());
            // m_pictures counts every request, but a file is counted only when the picture exists
            // afterwards.
            m_env.link.JVFukuFile(description, picture.path);  // the result is not relied on
            ++m_pictures;
            std::error_code ec;
            if (std::filesystem::exists(picture.path, ec)) {
                ++m_tally.files;
                changed = true;
            }
        }
    }
    if (m_storeRecords) {
        WaitMs(m_env.observer, m_env.sleeper, 10);
        const StoreOutcome outcome = m_writer.storeStored(record);
        if (outcome.changed()) {
            ++m_tally.files;
            changed = true;
        }
        // When the writer asks to stop, the record is counted as neither stored nor skipped.
        if (outcome.stop()) return RecordAction::Next;
    }
    if (changed) {
        ++m_tally.stored;
    } else {
        ++m_tally.skipped;
    }
    return RecordAction::Next;
}

DownloadEnd OwnersFetch::JvOpen() {
    m_stop = 0;
    // Only the stop flag and the picture count restart here; the tally keeps adding across runs.
    m_pictures = 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(m_env.folders.master, ec)) {
        ++m_tally.errors;
        m_env.observer.showMessage(m_env.folders.master + "フォルダが見つかりません", MessageIcon::Critical);
        return DownloadEnd::OpenError;
    }
    StoredPanels panels;
    panels.main = 2;
    panels.detail = 1;
    panels.status = 2;
    panels.startDetail = "";
    panels.downloadingText = false;
    StoredStream stream(m_env, panels, m_stop, m_tally);
    m_stream = &stream;
    const DownloadEnd end =
        stream.run("RCVN", YearStartFromTime(m_env.clock), 2, [&](std::string_view r) { return owner(r); });
    // Cleared before the local stream is destroyed, so a later failure report never touches it.
    m_stream = nullptr;
    return end;
}

}  // namespace velbrook
