#pragma once

#include <QDialog>
#include <atomic>
#include <memory>

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class DownloadRunner;
class StatusPanels;

// "開催情報": downloads this week's meeting information once it has been drawn (and a second
// later, the flow's own wait) and closes itself; the meeting table it rebuilt replaces the
// session's. Closing it stops the download.
class frmKS final : public QDialog {
    Q_OBJECT

  public:
    explicit frmKS(AppContext& ctx, QWidget* parent = nullptr);
    ~frmKS() override;

    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }
    // True once the window has been painted; the download starts only then (any thread).
    bool drawn() const { return m_drawn; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void startDownload();

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    bool m_started = false;
    std::atomic<bool> m_drawn{false};
};

}  // namespace velbrook::gui
