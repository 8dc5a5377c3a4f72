/*
 * Builds the vote log window: four buttons over a grid and a three-panel status bar. The rows live
 * in m_rows, and showRows redraws the whole grid from them after each change. At construction the
 * window reads the log whose path AutoVoteLogPath takes from the session's folders, meetings and
 * clock, without running the balance. "LOG読込" picks a log in a dialog, appends its rows and then
 * balances. The balance runs only when BalanceRuns agrees, and RunBalance's totals fill the status
 * panels. OpenVoteLog reuses an open, not yet closed child of the main window, or makes one that
 * deletes itself on close.
 */
#include "gui/betting/frmlog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/betting/vote_balance.h"
#include "gui/app/appcontext.h"
#include "gui/betting/filefilter.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

// Captions follow the Button enum order (kClear, kRead, kBalance, kClose), because buildControls
// indexes both with the same i.
constexpr std::array<const char16_t*, 4> kButtonCaptions{u"クリア削除", u"LOG読込", u"収支再計算", u"閉じる"};
// Twips: the button row's top and the list's left and top.
constexpr int kListLeft = 120;
// 600 twips sits below the button row, which runs from 120 to 495 twips.
constexpr int kListTop = 600;

}  // namespace

frmLOG::frmLOG(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmLOG"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("投票ログ"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    buildControls();
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kLog);

    // The day's log, without the balance.
    const Session& session = m_ctx.session;
    // A failed read only shows a message and leaves the list empty; the totals panels are not
    // filled until "収支再計算" or "LOG読込".
    readFile(qs(AutoVoteLogPath(session.folders(), session.meetings(), session.clock())));
}

void frmLOG::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* b = new QPushButton(QString::fromUtf16(kButtonCaptions[i]), central);
        // The close button gets its own name, while the others are named by index, e.g.
        // "Command1_0" for "クリア削除".
        b->setObjectName(i == kClose ? QStringLiteral("Command2") : QStringLiteral("Command1_%1").arg(i));
        // Buttons are 1200 twips wide and placed 1320 apart, which leaves a 120 twip gap; button 2
        // starts at 120 + 2 × 1320 = 2760.
        b->setGeometry(tw(120 + 1320 * static_cast<int>(i), 120, 1200, 375));
        m_buttons[i] = b;
    }
    connect(m_buttons[kClear], &QPushButton::clicked, this, &frmLOG::clearList);
    connect(m_buttons[kRead], &QPushButton::clicked, this, &frmLOG::readLog);
    connect(m_buttons[kBalance], &QPushButton::clicked, this, &frmLOG::balance);
    connect(m_buttons[kClose], &QPushButton::clicked, this, &QWidget::close);

    m_list = new GridView(central);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setSelectionColor(QColor(0, 0, 255));
    m_list->setHeaderFontSize(10);
    // The rows stay in log order: the balance walks them race by race.
    m_list->setSortRule([](Grid&, int) {});
    m_list->setGeometry(tw(kListLeft, kListTop, 9000, 4000));

    // Three panels of 3200 twips each; balance writes its three totals into panels 1 to 3.
    m_status = new StatusPanels({3200, 3200, 3200}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
    // With m_rows still empty, the grid shows only its columns.
    showRows();
}

void frmLOG::showRows() {
    Grid grid(VoteLogColumns());
    grid.setFontSize(10);
    // Each VoteRow is copied into a string vector, and the grid is built again from scratch.
    for (const VoteRow& row : m_rows) grid.addRow(std::vector<std::string>(row.begin(), row.end()));
    m_list->setGrid(std::move(grid));
}

void frmLOG::clearList() {
    m_rows.clear();
    showRows();
}

void frmLOG::readLog() {
    const Session& session = m_ctx.session;
    const std::string date =
        session.meetings().empty() ? TodayText(session.clock()) : session.meetings().meeting(1).xDate;
    const QString path = m_ctx.dialogs.pickOpenFile(this, QStringLiteral("ファイルを開く"), qs(session.folders().log),
                                                    QtFileFilter(VoteLogOpenFilter(date)));
    // A cancelled dialog gives an empty path, so nothing is read or balanced.
    if (path.isEmpty()) return;
    readFile(path);
    // The balance runs even when the read failed or added no rows.
    balance();
}

int frmLOG::readFile(const QString& path) {
    const VoteLogRead log = ReadVoteLog(path.toStdString());
    // On failure m_rows is left untouched and 0 is returned.
    if (!log.ok()) {
        m_ctx.dialogs.message(this, qs(log.error), BoxIcon::Critical);
        return 0;
    }
    const std::size_t added = AppendVoteRows(log, m_rows);
    // Rows are appended behind those already listed, and the grid is redrawn only when at least
    // one was added.
    if (added > 0) showRows();
    // Trailing bytes too short for a record are reported, but the rows read before them stay
    // appended.
    if (log.leftover > 0) {
        m_ctx.dialogs.message(this,
                              QStringLiteral("%1 の末尾 %2 バイトは記録の長さに足りないため読みませんでした。")
                                  .arg(path)
                                  .arg(log.leftover),
                              BoxIcon::Exclamation);
    }
    if (log.skipped > 0) {
        m_ctx.dialogs.message(this, path + QStringLiteral(": ") + qs(SkippedRecordsText(log.skipped)),
                              BoxIcon::Exclamation);
    }
    return static_cast<int>(added);
}

void frmLOG::balance() {
    // When either step declines, the rows and panels stay as they were.
    if (!BalanceRuns(m_ctx.session.meetings(), m_rows)) return;
    const std::optional<BalanceTotals> totals = RunBalance(m_rows, m_ctx.session.folders());
    if (!totals) return;
    showRows();
    for (int i = 0; i < 3; ++i) m_status->setPanel(i + 1, qs(totals->panels[static_cast<std::size_t>(i)]));
}

void frmLOG::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QWidget* inner = centralWidget();
    if (!m_list || !inner || isMinimized()) return;
    // The list fills the central widget, leaving kListLeft on the left, 120 twips on the right,
    // kListTop above and 90 below; on a window too small for a positive size, it keeps its last
    // geometry.
    const int width = inner->width() - twipsToPixels(kListLeft) - twipsToPixels(120);
    const int height = inner->height() - twipsToPixels(kListTop) - twipsToPixels(90);
    if (width > 0 && height > 0) m_list->setGeometry(twipsToPixels(kListLeft), twipsToPixels(kListTop), width, height);
}

void frmLOG::closeEvent(QCloseEvent* event) {
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kLog);
    // Marks the window so that OpenVoteLog skips it while its deletion is pending.
    m_closed = true;
    event->accept();
}

frmLOG& OpenVoteLog(AppContext& ctx, QWidget* main) {
    frmLOG* window = nullptr;
    // A closed window waits for its deletion; it is not shown again.
    if (main) {
        // Only direct children are searched; when several are open, the last one not closed is
        // used.
        for (frmLOG* w : main->findChildren<frmLOG*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->closed()) window = w;
        }
    }
    if (!window) {
        window = new frmLOG(ctx, main);
        // Only windows made here delete themselves on close, since the constructor does not set
        // this attribute.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A minimized window is restored before it is shown and raised.
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    return *window;
}

}  // namespace velbrook::gui
