#pragma once

#include <QMainWindow>
#include <QString>
#include <array>

#include "core/betting/bet_list.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velbrook::gui {

struct AppContext;
class StatusPanels;

// The bet list ("BET FILE"): the session's planned bets with their ticks, the stake keypad and
// the edit buttons, saving to and reading from bet files. The rows belong to the session, so
// they outlive the window; the window shows them and edits them in place.
class frmIPAT final : public QMainWindow {
    Q_OBJECT

  public:
    // Edit buttons, top to bottom.
    enum Button : int { kRemoveAll, kRemoveTicked, kChangeStake, kTickOff, kTickOn, kSave, kLoad, kClose };

    frmIPAT(AppContext& ctx, QWidget* parent);

    // Shows the session's rows again (after another window appended some).
    void reload();
    // Keypad key 0..11 (kKeypadDoubleZero "00", kKeypadClear "Ｃ").
    void pressKey(int key);
    // "全て削除" (asking first when the list holds unsaved bets), "一部削除", "金額変更",
    // "オフ"/"オン".
    void removeAll();
    void removeTicked();
    void changeStake();
    void tickAll(bool on);
    // "BET保存": the name of the file written, "" when nothing was.
    QString save();
    // "BET読込": the dialog, then the file.
    void load();
    // Appends the bets of one bet or CSV file; false (a message said why) when it was not read.
    bool loadFile(const QString& path);
    // A double click on a row.
    void flipTick(int row);
    // A click on a column header.
    void sortByColumn(int column);

    QTreeWidget& list() { return *m_list; }
    // Text1, the keypad's display (the unit stake), and Text2, the amount "金額変更" sets.
    QLineEdit& display() { return *m_display; }
    QLineEdit& amount() { return *m_amount; }
    QPushButton& key(int index) { return *m_keys.at(static_cast<std::size_t>(index)); }
    QPushButton& button(Button b) { return *m_buttons.at(static_cast<std::size_t>(b)); }
    StatusPanels& panels() { return *m_status; }
    // Closed, waiting for its deletion.
    bool closed() const { return m_closed; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void updateTip();

    AppContext& m_ctx;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_display = nullptr;
    QLineEdit* m_amount = nullptr;
    std::array<QPushButton*, 12> m_keys{};
    std::array<QPushButton*, 8> m_buttons{};
    StatusPanels* m_status = nullptr;
    BetListSort m_sort;
    bool m_filling = false;
    bool m_closed = false;
};

// The bet list window of the run, owned by `main` (the main window): shown, raised and showing
// the session's rows; made when there is none yet.
frmIPAT& OpenBetList(AppContext& ctx, QWidget* main);

// Before the program ends: true when the session's bets may go, that is when none are unsaved or
// the user agreed to lose them; otherwise the bet list is shown and the program stays.
bool MayDiscardBets(AppContext& ctx, QWidget* main);

}  // namespace velbrook::gui
