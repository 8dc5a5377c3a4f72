#pragma once

#include <QDialog>
#include <memory>

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class DownloadRunner;
class StatusPanels;

// "開催情報": downloads this week's meeting information as soon as it opens (a second after it
// shows) and closes itself; the meeting table it rebuilt replaces the session's. Closing it
// stops the download.
class frmKS final : public QDialog {
    Q_OBJECT

  public:
    explicit frmKS(AppContext& ctx, QWidget* parent = nullptr);
    ~frmKS() override;

    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    bool m_started = false;
};

}  // namespace velbrook::gui
