#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "gui/acquisition/downloadrunner.h"

class QLabel;
class QPushButton;

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class StatusPanels;

// "パドック": this week's downloads, one button per flow. The flows run on a worker thread; while
// one runs the other buttons wait and "中止" stops it before its next record.
class frmPDK final : public QDialog {
    Q_OBJECT

  public:
    frmPDK(AppContext& ctx, DownloadRunner::DayListRebuild rebuildDays, QWidget* parent = nullptr);
    ~frmPDK() override;

    // Button Command1(index), as a click does; false when a download is running.
    bool press(int index);
    void stop();
    bool busy() const;

    QPushButton& button(int index) { return *m_buttons.at(static_cast<std::size_t>(index)); }
    QPushButton& stopButton() { return *m_stop; }
    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void flowFinished();
    void setRunning(bool running);

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    std::array<QPushButton*, 6> m_buttons{};
    QPushButton* m_close = nullptr;
    QPushButton* m_stop = nullptr;
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    bool m_closeWhenDone = false;
};

}  // namespace velbrook::gui
