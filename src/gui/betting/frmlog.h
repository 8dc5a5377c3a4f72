#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <vector>

#include "core/betting/vote_log.h"

class QPushButton;

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;

// The vote log window ("投票ログ"): the bets of the user's vote logs, judged against the payouts
// of the store, with the totals of stakes, payouts and balance in the status bar. At load it
// lists the log of the first meeting's racing day.
class frmLOG final : public QMainWindow {
    Q_OBJECT

  public:
    enum Button : int { kClear, kRead, kBalance, kClose };

    frmLOG(AppContext& ctx, QWidget* parent);

    // "クリア削除".
    void clearList();
    // "LOG読込": the dialog, then the chosen log, then the balance.
    void readLog();
    // Appends the entries of one log; the number of rows appended (a message says why a log
    // was not read, or how much of it was left over).
    int readFile(const QString& path);
    // "収支再計算".
    void balance();

    const std::vector<VoteRow>& rows() const { return m_rows; }
    GridView& list() { return *m_list; }
    QPushButton& button(Button b) { return *m_buttons.at(static_cast<std::size_t>(b)); }
    StatusPanels& panels() { return *m_status; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void showRows();

    AppContext& m_ctx;
    std::vector<VoteRow> m_rows;
    GridView* m_list = nullptr;
    std::array<QPushButton*, 4> m_buttons{};
    StatusPanels* m_status = nullptr;
    bool m_closed = false;

  public:
    bool closed() const { return m_closed; }
};

// The vote log window of the run, owned by `main`: shown and raised; made (reading the day's
// log) when there is none yet.
frmLOG& OpenVoteLog(AppContext& ctx, QWidget* main);

}  // namespace velbrook::gui
