#pragma once

#include <QDialog>
#include <filesystem>

#include "feed/feed_settings.h"

class QComboBox;
class QLineEdit;
class QLabel;

namespace velbrook::gui {

class Dialogs;

// The stand-in's own settings dialog (what JVSetUIProperties shows): the feed folder, the
// download cache and the service key, kept in feedjvlink.ini. Fault injection stays a matter of
// the file and of `velbrook-cli feed-settings`.
class FeedSettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    FeedSettingsDialog(std::filesystem::path settingsFile, Dialogs& dialogs, QWidget* parent = nullptr);

    QLineEdit& feedFolderBox() { return *m_feedFolder; }
    QLineEdit& savePathBox() { return *m_savePath; }
    QComboBox& serviceKeyList() { return *m_serviceKey; }

    // OK: writes the file and closes; a write failure is shown and the dialog stays.
    void save();

    // JVSetUIProperties of the stand-in: shows the dialog; 0 after OK, -2 after cancel.
    static std::int32_t Run(const std::filesystem::path& settingsFile, Dialogs& dialogs, QWidget* parent);

  private:
    std::filesystem::path m_file;
    Dialogs& m_dialogs;
    FeedSettings m_settings;
    QLineEdit* m_feedFolder;
    QLineEdit* m_savePath;
    QComboBox* m_serviceKey;
};

}  // namespace velbrook::gui
