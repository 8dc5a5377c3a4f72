/*
 * Runs a day's odds predictions and backtests them over stored races. runDay reads the year box
 * and the month, day and DR-popularity combos, builds a DayPrediction on m_job's worker, and
 * showDay swaps its grids into the day tabs. Cells are marked by click, right-click and
 * drag-release. sendBets turns the highlighted lines into the session's bet list and then whitens
 * them. The backtest tab runs RunBacktest on m_backtestJob, which can be stopped through a shared
 * flag. Both workers report through a shared Progress object that a 100 ms timer reads on the GUI
 * thread; the timer stops itself once neither job is busy.
 */
#include "gui/prediction/frmyosou.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/app/main_window_data.h"
#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/betting/bet_list.h"
#include "core/prediction/stat_tables.h"
#include "core/text/clock.h"
#include "gui/app/appcontext.h"
#include "gui/betting/frmipat.h"
#include "gui/prediction/predictiontables.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {

// Written by a worker, read by the window's timer: the latest caption, the races done, the stop.
struct frmYosou::Progress {
    // Only text needs the mutex; the counters and the stop flag are atomics, so the worker and the
    // timer read and write them without a lock.
    std::mutex mutex;
    std::string text;
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> stop{false};

    void setText(std::string t) {
        const std::lock_guard lock(mutex);
        text = std::move(t);
    }
    std::string takeText() {
        const std::lock_guard lock(mutex);
        // Taking the text empties it, so each caption is applied once and pollProgress can skip
        // the empty case.
        return std::exchange(text, {});
    }
};

namespace {

// Column whose text the tool tip shows: one further right on pair tabs than on the others.
constexpr std::size_t kColMeeting(bool pairs) { return pairs ? 16 : 15; }

// Zero-padded to two digits: 7 becomes "07".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

frmYosou::frmYosou(AppContext& ctx, const std::string& date, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_job(*this), m_backtestJob(*this) {
    setObjectName(QStringLiteral("frmYosou"));
    setWindowTitle(QStringLiteral("オッズ予想"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(12000), twipsToPixels(7860));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kYosou);
    buildControls();

    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &frmYosou::pollProgress);
    // The timer is started here but never stopped here; only pollProgress stops it, once both jobs
    // are idle.
    m_job.onBusyChanged([this](bool busy) {
        m_run->setEnabled(!busy);
        if (busy) m_poll->start();
    });
    m_backtestJob.onBusyChanged([this](bool busy) {
        m_btStart->setEnabled(!busy);
        m_btStop->setEnabled(busy);
        if (busy) m_poll->start();
    });

    // The main window's first meeting day, else today.
    const std::string day = date.size() == 8 ? date : TodayText(m_ctx.session.clock());
    m_year->setText(qs(day.substr(0, 4)));
    // Item 0 of each combo is the "月"/"日" header, so the numeric month or day equals its index:
    // "05" selects index 5.
    m_combos[0]->setCurrentIndex(qs(day.substr(4, 2)).toInt());
    m_combos[1]->setCurrentIndex(qs(day.substr(6, 2)).toInt());
    // The backtest range defaults to the first of that month through the day itself.
    m_from->setText(qs(day.substr(0, 6) + "01"));
    m_to->setText(qs(day));
    m_tabs->setCurrentIndex(0);
    layoutGrowing();
}

frmYosou::~frmYosou() {
    // A backtest still running ends at its next race; its result is dropped with the job.
    if (m_backtestProgress) m_backtestProgress->stop = true;
}

void frmYosou::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* frame1 = new QGroupBox(QStringLiteral("予想データおよび式別買目追加"), central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(tw(120, 60, 9600, 720));
    m_year = new QLineEdit(frame1);
    m_year->setObjectName(QStringLiteral("Text1"));
    m_year->setAlignment(Qt::AlignCenter);
    m_year->setGeometry(tw(120, 270, 720, 330));
    auto* upDown = new QWidget(frame1);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    upDown->setGeometry(tw(840, 270, 255, 330));
    auto* up = new QToolButton(upDown);
    up->setObjectName(QStringLiteral("UpDown1Up"));
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(0, 0, upDown->width(), upDown->height() / 2);
    auto* down = new QToolButton(upDown);
    down->setObjectName(QStringLiteral("UpDown1Down"));
    down->setArrowType(Qt::DownArrow);
    // The down button takes the odd pixel: a height of 21 splits into 10 above and 11 below.
    down->setGeometry(0, upDown->height() / 2, upDown->width(), upDown->height() - upDown->height() / 2);
    connect(up, &QToolButton::clicked, this,
            [this] { m_year->setText(qs(StepYearText(m_year->text().toStdString(), +1))); });
    connect(down, &QToolButton::clicked, this,
            [this] { m_year->setText(qs(StepYearText(m_year->text().toStdString(), -1))); });
    // The year box holds a number.
    connect(m_year, &QLineEdit::editingFinished, this,
            [this] { m_year->setText(QString::number(m_year->text().trimmed().toInt())); });

    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(frame1);
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->addItem(i == 0 ? QStringLiteral("月") : QStringLiteral("日"));
        // The header sits at index 0, so each number lands at the index equal to its value.
        for (int n = 1; n <= (i == 0 ? 12 : 31); ++n) combo->addItem(twoDigits(n));
        combo->setMaxVisibleItems(16);
        combo->setGeometry(tw(1170 + i * 840, 270, 780, 330));
        m_combos[static_cast<std::size_t>(i)] = combo;
    }
    m_run = new QPushButton(QStringLiteral("予想"), frame1);
    m_run->setObjectName(QStringLiteral("Command1"));
    m_run->setGeometry(tw(2940, 240, 900, 390));
    connect(m_run, &QPushButton::clicked, this, &frmYosou::runDay);
    for (std::size_t k = 0; k < m_betButtons.size(); ++k) {
        auto* b = new QPushButton(qs(kDayBetButtons[k]), frame1);
        b->setObjectName(QStringLiteral("Command2_%1").arg(k));
        b->setGeometry(tw(4020 + static_cast<int>(k) * 900, 240, 870, 390));
        b->setToolTip(QStringLiteral("選んだ買目を%1で買目リストへ").arg(qs(kDayBetButtons[k])));
        // The button index k is what sendBets receives; indices below 3 are treated there as pair
        // buttons.
        connect(b, &QPushButton::clicked, this, [this, k] { sendBets(static_cast<int>(k)); });
        m_betButtons[k] = b;
    }

    auto* frame2 = new QGroupBox(QStringLiteral("DetaRame 単勝"), central);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(tw(9840, 60, 1260, 720));
    auto* drCombo = new QComboBox(frame2);
    drCombo->setObjectName(QStringLiteral("Combo3"));
    drCombo->addItem(QStringLiteral("人気"));
    // Item n reads "nn人気", so currentIndex is the popularity rank itself; runDay passes it on
    // unchanged as drPopularity.
    for (int n = 1; n <= 18; ++n) drCombo->addItem(twoDigits(n) + QStringLiteral("人気"));
    drCombo->setMaxVisibleItems(19);
    drCombo->setGeometry(tw(90, 270, 1080, 330));
    m_combos[2] = drCombo;
    // "人気" only names the list: picking it runs nothing.
    connect(drCombo, &QComboBox::activated, this, [this](int index) {
        if (index > 0) runDay();
    });

    m_print = new QToolButton(central);
    m_print->setObjectName(QStringLiteral("Command3_0"));
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_print->setGeometry(tw(11220, 180, 480, 480));
    m_print->setToolTip(QStringLiteral("印刷"));
    connect(m_print, &QToolButton::clicked, this, &frmYosou::printPreview);
    m_close = new QToolButton(central);
    m_close->setObjectName(QStringLiteral("Command3_1"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(QStringLiteral("閉じる"));
    m_close->setGeometry(tw(11760, 180, 480, 480));
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setUsesScrollButtons(true);
    const std::array<Grid, kDayTabCount> layouts = DayPredictionLayout();
    for (int t = 0; t < kDayTabCount; ++t) {
        auto* view = new GridView;
        view->setObjectName(QStringLiteral("MSFlexGrid_%1").arg(t));
        view->setHeaderFontSize(10);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        view->setGrid(layouts[static_cast<std::size_t>(t)]);
        view->setSortRule([](Grid& g, int column) { SortDayGrid(g, static_cast<std::size_t>(column)); });
        view->setMarkRule([](Grid& g, int row, int column) {
            // A left click marks through ClickDayCell with false; the right-click handler below
            // passes true.
            return ClickDayCell(g, static_cast<std::size_t>(row), static_cast<std::size_t>(column), false);
        });
        // A drag selects a block; its release picks the block's lines (a click toggles one).
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        // The viewport is filtered so that a mouse release can turn a dragged block into
        // highlights (see eventFilter).
        view->viewport()->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [view](const QPoint& pos) {
            const QModelIndex index = view->indexAt(pos);
            // A right-click outside any cell does nothing.
            if (!index.isValid()) return;
            view->gridModel().edit([&index](Grid& g) {
                return ClickDayCell(g, static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()),
                                    true);
            });
        });
        // The tool tip names the race under the mouse.
        view->setMouseTracking(true);
        const std::size_t meeting = kColMeeting(IsPairTab(t));
        connect(view, &QAbstractItemView::entered, this, [view, meeting](const QModelIndex& index) {
            const Grid& g = view->grid();
            const auto row = static_cast<std::size_t>(index.row());
            // Row and column are checked against the grid, since the model can hold fewer rows
            // than the view reports.
            view->setToolTip(row < g.rowCount() && meeting < g.columnCount() ? qs(g.text(row, meeting)) : QString());
        });
        m_grids[static_cast<std::size_t>(t)] = view;
        m_tabs->addTab(view, qs(kDayTabs[static_cast<std::size_t>(t)]));
    }
    m_tabs->addTab(backtestPage(), QStringLiteral("検証"));

    // The status bar's panels: panel 1 holds the day shown, panel 2 the messages.
    m_status = new StatusPanels({4500, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
}

QWidget* frmYosou::backtestPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Backtest"));
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    auto dateBox = [page](const QString& name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        // The mask admits eight digits only.
        e->setInputMask(QStringLiteral("99999999"));
        e->setFixedWidth(twipsToPixels(1200));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    m_from = dateBox(QStringLiteral("BacktestFrom"));
    m_to = dateBox(QStringLiteral("BacktestTo"));
    m_btStart = new QPushButton(QStringLiteral("検証開始"), page);
    m_btStart->setObjectName(QStringLiteral("BacktestStart"));
    m_btStop = new QPushButton(QStringLiteral("中止"), page);
    m_btStop->setObjectName(QStringLiteral("BacktestStop"));
    m_btStop->setEnabled(false);
    m_btProgress = new QProgressBar(page);
    m_btProgress->setObjectName(QStringLiteral("BacktestProgress"));
    // A 0..1 range with an empty format shows a blank bar until pollProgress first sees a total.
    m_btProgress->setRange(0, 1);
    m_btProgress->setValue(0);
    // Nothing is counted before a run starts.
    m_btProgress->setFormat(QString());
    row->addWidget(new QLabel(QStringLiteral("期間"), page));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("～"), page));
    row->addWidget(m_to);
    row->addWidget(m_btStart);
    row->addWidget(m_btStop);
    row->addWidget(m_btProgress, 1);
    box->addLayout(row);
    m_btSummary = new QLabel(page);
    m_btSummary->setObjectName(QStringLiteral("BacktestSummary"));
    m_btSummary->setWordWrap(true);
    m_btSummary->setText(QStringLiteral("保存済みのレースで各予想の買目を１点100円として検証します。"));
    box->addWidget(m_btSummary);
    m_btGrid = new GridView(page);
    m_btGrid->setObjectName(QStringLiteral("BacktestGrid"));
    m_btGrid->setGrid(BacktestGrid({}));
    box->addWidget(m_btGrid, 1);
    connect(m_btStart, &QPushButton::clicked, this, &frmYosou::startBacktest);
    connect(m_btStop, &QPushButton::clicked, this, &frmYosou::stopBacktest);
    return page;
}

void frmYosou::runDay() {
    const std::string year = m_year->text().trimmed().toStdString();
    // The header item yields an empty month or day.
    const std::string month = m_combos[0]->currentIndex() > 0 ? m_combos[0]->currentText().toStdString() : "";
    const std::string day = m_combos[1]->currentIndex() > 0 ? m_combos[1]->currentText().toStdString() : "";
    // The tables are taken on the GUI thread and shared with the worker through the shared_ptr.
    const std::shared_ptr<const StatTables> tables = PredictionTables(m_ctx.session);
    auto progress = std::make_shared<Progress>();
    // Each run gets a fresh Progress; the worker's callback keeps its own copy alive even after
    // showDay drops this one.
    m_dayProgress = progress;
    DayPredictionOptions options;
    options.drPopularity = m_combos[2]->currentIndex();
    options.progress = [progress](const std::string& text) { progress->setText(text); };
    // The folders are captured by value, so the worker does not read the session while it runs.
    auto work = [folders = m_ctx.session.folders(), tables, year, month, day, options]() {
        return std::make_shared<const DayPrediction>(BuildDayPrediction(folders, *tables, year, month, day, options));
    };
    m_job.start(std::move(work), [this](std::shared_ptr<const DayPrediction> d) { showDay(std::move(d)); });
}

void frmYosou::showDay(std::shared_ptr<const DayPrediction> day) {
    // Dropping the progress first stops the timer from repainting the caption over the final
    // title.
    m_dayProgress.reset();
    if (!day->caption.empty()) setWindowTitle(qs(day->caption));
    // A day without odds files leaves the grids as they were.
    if (day->found) {
        // Repaints are held back while every grid is swapped, so the window redraws once.
        setUpdatesEnabled(false);
        for (std::size_t t = 0; t < m_grids.size(); ++t) m_grids[t]->setGrid(day->grids[t]);
        setUpdatesEnabled(true);
        m_raceKeys = day->raceKeys;
        const std::string& key = day->raceKeys.front();  // "ZO" + yyyymmdd + course + race
        // Assumes a found day has at least one key. Characters 2 to 9 of the first key (after
        // "ZO") become yyyy/mm/dd.
        m_status->setPanel(1, qs(key.substr(2, 4) + "/" + key.substr(6, 2) + "/" + key.substr(8, 2)));
        m_status->setPanel(
            2, QStringLiteral("%1レース  ＤＲ軸 %2")
                   .arg(day->raceKeys.size())
                   .arg(m_combos[2]->currentIndex() > 0 ? m_combos[2]->currentText() : QStringLiteral("01人気")));
    } else {
        m_status->setPanel(2, QStringLiteral("オッズファイルが見つかりません"));
    }
    Q_EMIT shown();
}

void frmYosou::sendBets(int button) {
    if (button < 0 || button >= static_cast<int>(kDayBetButtons.size())) return;
    // The bet list comes first, even with nothing highlighted: its load sets the unit stake.
    frmIPAT& betList = OpenBetList(m_ctx, parentWidget());
    const bool pairs = button < 3;
    // Copies of every grid are taken so that CollectDayBets works on a stable snapshot while the
    // views are edited afterwards.
    std::array<Grid, kDayTabCount> grids;
    std::array<std::vector<CellRef>, kDayTabCount> highlighted;
    for (std::size_t t = 0; t < m_grids.size(); ++t) {
        grids[t] = m_grids[t]->grid();
        highlighted[t] = DayHighlightedCells(grids[t]);
    }
    // Panel 1 names the day the lines are of; each bet carries it.
    const std::vector<BetPick> picks = CollectDayBets(grids, highlighted, button, m_status->panel(1).toStdString());
    Session& session = m_ctx.session;
    const BetAddSummary added = AddBets(session.bets(), picks, UnitStake(session.settings()));
    // Every highlighted cell of the grids the button walks turns white, sent or not.
    for (std::size_t t = 0; t < m_grids.size(); ++t) {
        // Only tabs of the button's kind (pairs for buttons 0 to 2) are cleared; highlights on the
        // other kind stay.
        if (IsPairTab(static_cast<int>(t)) != pairs || highlighted[t].empty()) continue;
        m_grids[t]->gridModel().edit([&cells = highlighted[t]](Grid& g) {
            ClearDayHighlights(g, cells);
            return true;
        });
        m_grids[t]->clearSelection();
    }
    // added.full counts bets that did not fit; they are reported once, after the other bets have
    // gone in.
    if (added.full > 0) m_ctx.dialogs.message(this, qs(kBetListFullMessage), BoxIcon::Critical);
    betList.reload();
    if (picks.empty()) {
        // A click elsewhere on a race row, or a drag, picks nothing: say how lines are picked.
        m_ctx.dialogs.message(this, qs(DayBetsNoneNote(button)), BoxIcon::Information);
    }
    m_status->setPanel(2, QStringLiteral("%1 買目を%2件追加しました（全%3件）")
                              .arg(qs(kDayBetButtons[static_cast<std::size_t>(button)]))
                              .arg(added.added)
                              .arg(session.bets().size()));
}

void frmYosou::printPreview() {
    // Every tab's grid prints, the backtest's too; the day shown heads the title of a day's grid.
    const int tab = m_tabs->currentIndex();
    // Indices past the backtest tab print nothing.
    if (tab < 0 || tab > kBacktestTab) return;
    GridView& view = tab == kBacktestTab ? *m_btGrid : *m_grids[static_cast<std::size_t>(tab)];
    const QString day = tab == kBacktestTab ? QString() : m_status->panel(1);
    const QString caption = m_tabs->tabText(tab);
    // A day's grid is titled with the date from panel 1 before the tab name; the backtest grid
    // uses the tab name alone.
    OpenPrintPreview(m_ctx, this, view, day.isEmpty() ? caption : day + QLatin1Char(' ') + caption);
}

void frmYosou::highlightSelection(int tab) {
    if (tab < 0 || tab >= kDayTabCount) return;
    GridView& view = *m_grids[static_cast<std::size_t>(tab)];
    const QModelIndexList picked = view.selectionModel()->selectedIndexes();
    // A single cell is left to the mark rule's click toggle; only a block of two or more is
    // highlighted here.
    if (picked.size() < 2) return;
    // The bounding rectangle of the selected cells is taken, since HighlightDayBlock expects a
    // block from top to bottom and left to right.
    int top = picked.front().row(), bottom = top, left = picked.front().column(), right = left;
    for (const QModelIndex& i : picked) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    // Returns whether any cell was highlighted.
    view.gridModel().edit([&](Grid& g) {
        return HighlightDayBlock(g, static_cast<std::size_t>(top), static_cast<std::size_t>(bottom),
                                 static_cast<std::size_t>(left), static_cast<std::size_t>(right)) > 0;
    });
    view.clearSelection();
}

bool frmYosou::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int t = 0; t < kDayTabCount; ++t) {
            if (watched == m_grids[static_cast<std::size_t>(t)]->viewport()) {
                // After the view has taken the release (and finished its selection).
                QTimer::singleShot(0, this, [this, t] { highlightSelection(t); });
                break;
            }
        }
    }
    // The event is never consumed here; the views still see every release.
    return QMainWindow::eventFilter(watched, event);
}

void frmYosou::startBacktest() {
    // A second start while one is running is ignored.
    if (m_backtestJob.busy()) return;
    const std::shared_ptr<const StatTables> tables = PredictionTables(m_ctx.session);
    const std::string from = m_from->text().trimmed().toStdString();
    const std::string to = m_to->text().trimmed().toStdString();
    // Compiled tables are never tested on the races they were counted from.
    const std::string refusal = BacktestRefusal(*tables, from, to);
    if (!refusal.empty()) {
        m_btSummary->setText(qs(refusal));
        m_ctx.dialogs.message(this, qs(refusal), BoxIcon::Exclamation);
        Q_EMIT backtestEnded();
        return;
    }
    auto progress = std::make_shared<Progress>();
    m_backtestProgress = progress;
    m_btProgress->setRange(0, 1);
    m_btProgress->setValue(0);
    m_btSummary->setText(QStringLiteral("検証中…"));
    auto work = [folders = m_ctx.session.folders(), tables, from, to, progress]() {
        BacktestOptions options;
        options.from = from;
        options.to = to;
        // The worker reads the stop flag through a raw pointer; the captured shared_ptr keeps that
        // Progress alive for as long as the work lambda exists.
        options.stop = &progress->stop;
        options.progress = [progress](int done, int total) {
            progress->done = done;
            progress->total = total;
        };
        return std::make_shared<const BacktestResult>(RunBacktest(folders, *tables, options));
    };
    m_backtestJob.start(std::move(work),
                        [this](std::shared_ptr<const BacktestResult> r) { showBacktest(std::move(r)); });
}

void frmYosou::stopBacktest() {
    // Stopping only sets the flag; the partial result still arrives through showBacktest, marked
    // as stopped.
    if (m_backtestProgress) m_backtestProgress->stop = true;
}

void frmYosou::showBacktest(std::shared_ptr<const BacktestResult> result) {
    // One last poll draws the final counts before the Progress is dropped.
    pollProgress();
    m_backtestProgress.reset();
    if (!result->refused.empty()) {
        m_btSummary->setText(qs(result->refused));
        m_ctx.dialogs.message(this, qs(result->refused), BoxIcon::Exclamation);
        Q_EMIT backtestEnded();
        return;
    }
    m_btGrid->setGrid(BacktestGrid(*result));
    QString text = QStringLiteral("%1～%2  検証 %3レース（払戻なし %4、過去成績に読んだ %5）")
                       .arg(m_from->text(), m_to->text())
                       .arg(result->races)
                       .arg(result->unpaid)
                       .arg(result->earlier);
    if (result->stopped) text += QStringLiteral("  中止しました：ここまでの結果です");
    if (const std::string dr = BacktestDrNote(*result); !dr.empty()) text += QChar(u'\n') + qs(dr);
    // The tables are fetched again here just for their source lines.
    for (const std::string& line : TableSourceLines(*PredictionTables(m_ctx.session))) text += QChar(u'\n') + qs(line);
    m_btSummary->setText(text);
    Q_EMIT backtestEnded();
}

void frmYosou::pollProgress() {
    if (m_dayProgress) {
        const std::string text = m_dayProgress->takeText();
        if (!text.empty()) setWindowTitle(qs(text));
    }
    if (m_backtestProgress) {
        // Until the worker reports a total, the bar keeps its blank start state.
        const int total = m_backtestProgress->total;
        if (total > 0) {
            m_btProgress->setRange(0, total);
            m_btProgress->setValue(m_backtestProgress->done);
            m_btProgress->setFormat(qs(BacktestProgressText(m_backtestProgress->done, total)));
        }
    }
    // The timer stops itself once neither job is busy; a later start turns it on again through
    // onBusyChanged.
    if (!m_job.busy() && !m_backtestJob.busy()) m_poll->stop();
}

void frmYosou::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutGrowing();
}

void frmYosou::layoutGrowing() {
    // Skipped while minimised, and when called before the tabs exist.
    if (!m_tabs || isMinimized()) return;
    const QWidget* inner = centralWidget();
    const int top = twipsToPixels(840);
    // The tabs fill the central widget below the top controls, which end at 840 twips, with
    // 60-twip margins at the sides and bottom.
    m_tabs->setGeometry(twipsToPixels(60), top, inner->width() - twipsToPixels(120),
                        inner->height() - top - twipsToPixels(60));
}

void frmYosou::closeEvent(QCloseEvent* event) {
    // In read-only mode the window's placement is not saved.
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kYosou);
    // A running backtest is told to stop when the window closes.
    stopBacktest();
    event->accept();
}

}  // namespace velbrook::gui
