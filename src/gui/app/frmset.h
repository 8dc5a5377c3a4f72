#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velbrook::gui {

struct AppContext;

// "初期設定": the five folders of the store and, on a hidden tab, the five betting-account
// credentials (kept in the credential store, never in the settings file).
class frmSet final : public QDialog {
    Q_OBJECT

  public:
    explicit frmSet(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit& folderBox(int index) { return *m_folders.at(static_cast<std::size_t>(index)); }
    QLineEdit& credentialBox(int index) { return *m_credentials.at(static_cast<std::size_t>(index)); }
    QTabWidget& tabs() { return *m_tabs; }
    // Beside the credential boxes: says so when the credential store keeps nothing after exit.
    QLabel& storeNotice() { return *m_storeNotice; }

    // The browse button of folder box i, as a click does.
    void browse(int index);
    // "表示・非表示": masks or shows credential boxes 2 and 4 together.
    void toggleMasking();
    // OK: stores and closes, unless the settings file could not be written.
    void ok();

  private:
    AppContext& m_ctx;
    QTabWidget* m_tabs;
    QLabel* m_storeNotice = nullptr;
    std::array<QLineEdit*, 5> m_folders{};
    std::array<QLineEdit*, 5> m_credentials{};
};

}  // namespace velbrook::gui
