/*
 * Shows the special-race nominees of a day in a main window whose tabs hold the nominee grids, a
 * pedigree chart and four lower lists. Choosing a year lists its days; clicking a day loads its
 * races and registered horses; clicking a race loads its nominee grids and refills the three
 * combos. Picking in a combo then fills the chart or a lower list. Each load runs on its own
 * SnapshotJob, with its inputs copied into the worker lambda, and its result lambda writes the
 * widgets and emits loaded.
 */
#include "gui/registrations/frmtoku.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/race/horse_history.h"
#include "core/race/race_window_rules.h"
#include "gui/app/appcontext.h"
#include "gui/meetings/yearbox.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

// Wraps a grid in a page with a 3-pixel margin. The grid is reparented to the page, so the tab
// widget owns it from then on.
QWidget* page(QWidget* content) {
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(3, 3, 3, 3);
    content->setParent(w);
    box->addWidget(content);
    return w;
}

}  // namespace

// m_race starts as an empty race, not null. comboPicked, showCurrentPedigree and showAllRuns can
// then dereference it before any race was picked.
frmTOKU::frmTOKU(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent),
      m_ctx(ctx),
      m_race(std::make_shared<const TokuRace>(EmptyTokuRace())),
      m_daysJob(*this),
      m_dayJob(*this),
      m_raceJob(*this),
      m_lowerJob(*this) {
    setObjectName(QStringLiteral("frmTOKU"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("特別登録馬"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(12000), twipsToPixels(7320));
    // Runs after the default resize, so a saved placement overrides the default size.
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kToku);
    buildControls();
    // The connection is made before the year is set. Any yearChanged that setting it raises then
    // reaches listDays.
    connect(m_year, &YearBox::yearChanged, this, &frmTOKU::listDays);
    m_year->setText(QString::number(m_ctx.session.clock().now().year));
}

frmTOKU::~frmTOKU() = default;

void frmTOKU::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(4, 4, 4, 0);
    box->setSpacing(4);

    auto* top = new QHBoxLayout;
    // Combo index i is reported to comboPicked as number i + 1. Each combo starts with only its
    // title item, index 0, which comboPicked ignores.
    static constexpr const char* kTitles[3] = {"血統", "四季報および坂路調教", "調教師"};
    for (int i = 0; i < 3; ++i) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->addItem(QString::fromUtf8(kTitles[i]));
        combo->setMaxVisibleItems(19);
        combo->setMinimumWidth(twipsToPixels(2295));
        connect(combo, &QComboBox::activated, this, [this, i](int item) { comboPicked(i + 1, item); });
        m_combos[static_cast<std::size_t>(i)] = combo;
    }
    // Combo 0, the pedigree list, is not put in the top row; pedigreePage places it on the "血統"
    // tab.
    top->addWidget(m_combos[1]);
    top->addWidget(m_combos[2]);
    m_allRuns = new QPushButton(QStringLiteral("過去全走"));
    m_allRuns->setObjectName(QStringLiteral("Command1"));
    QFont bold = windowFont("ＭＳ Ｐゴシック", 9);
    bold.setBold(true);
    m_allRuns->setFont(bold);
    connect(m_allRuns, &QPushButton::clicked, this, &frmTOKU::showAllRuns);
    top->addWidget(m_allRuns);
    top->addStretch(1);
    m_print = new QToolButton;
    m_print->setObjectName(QStringLiteral("Command2"));
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_print->setToolTip(QStringLiteral("印刷"));
    connect(m_print, &QToolButton::clicked, this, &frmTOKU::printPreview);
    top->addWidget(m_print);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("Command3"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(QStringLiteral("閉じる"));
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(m_close);
    box->addLayout(top);

    const std::array<Grid, kTokuNomineeGrids> layouts = TokuNomineeLayouts();
    for (int t = 0; t < kTokuNomineeGrids; ++t) {
        auto* v = new GridView;
        v->setObjectName(QStringLiteral("MSFlexGrid1_%1").arg(t));
        v->setSelectionColor(QColor(0, 0, 255));
        v->setHeaderFontSize(10);
        v->setGrid(layouts[static_cast<std::size_t>(t)]);
        // t is captured by value, so each nominee grid sorts by the rule of its own tab.
        v->setSortRule([t](Grid& g, int column) { SortTokuNominees(g, t, static_cast<std::size_t>(column)); });
        v->setMarkRule([](Grid& g, int r, int c) {
            return ToggleTokuMark(g, static_cast<std::size_t>(r), static_cast<std::size_t>(c));
        });
        m_nominees[static_cast<std::size_t>(t)] = v;
    }
    const Grid lowerLayouts[4] = {AllRunsLayout(), SlopeTrainingLayout(), TokuTrainerLayout(), TokuRegisteredLayout()};
    for (int i = 0; i < 4; ++i) {
        auto* v = new GridView;
        v->setObjectName(QStringLiteral("MSFlexGrid2_%1").arg(i));
        if (i >= 2) v->setSelectionColor(QColor(0, 0, 255));
        v->setHeaderFontSize(10);
        v->setGrid(lowerLayouts[i]);
        // The lower grids' sort rule passes m_lowerFlags[i], a vector the window keeps per grid,
        // so it persists from one sort to the next.
        v->setSortRule([this, i](Grid& g, int column) {
            SortTokuLower(g, static_cast<std::size_t>(column), m_lowerFlags[static_cast<std::size_t>(i)]);
        });
        v->setMarkRule([](Grid& g, int r, int c) {
            return ToggleTokuMark(g, static_cast<std::size_t>(r), static_cast<std::size_t>(c));
        });
        m_lower[static_cast<std::size_t>(i)] = v;
    }

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setUsesScrollButtons(true);
    const auto& captions = TokuTabCaptions();
    // Tab indexes below kTokuNomineeGrids equal the nominee grid indexes. Lower grid i sits on tab
    // kTokuHistory + i. printPreview relies on this mapping.
    for (int t = 0; t < kTokuTabs; ++t) {
        QWidget* w = nullptr;
        // The special tab is tested first because its grid is laid out by specialPage next to the
        // day and race lists, not wrapped by page.
        if (t == kTokuSpecial) {
            w = specialPage();
        } else if (t < kTokuNomineeGrids) {
            w = page(m_nominees[static_cast<std::size_t>(t)]);
        } else if (t == kTokuPedigree) {
            w = pedigreePage();
        } else {
            w = page(m_lower[static_cast<std::size_t>(t - kTokuHistory)]);
        }
        m_tabs->addTab(w, QString::fromUtf8(captions[static_cast<std::size_t>(t)]));
    }
    box->addWidget(m_tabs, 1);
    // Switching to the pedigree tab fills the chart for the current nominee unless a horse is
    // already picked in its combo.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == kTokuPedigree) showCurrentPedigree();
    });

    m_status = new StatusPanels({0, 2000}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
}

QWidget* frmTOKU::specialPage() {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(3, 3, 3, 3);
    auto* left = new QVBoxLayout;
    m_year = new YearBox(1215);
    left->addWidget(m_year);
    m_dayList = new GridView;
    m_dayList->setObjectName(QStringLiteral("ListView1"));
    m_dayList->setGrid(TokuDayListLayout());
    m_dayList->setSortRule({});
    m_dayList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dayList->setFixedWidth(twipsToPixels(1575));
    // A click on any cell picks the whole row. pickDay and pickRace check the row against the grid
    // themselves.
    connect(m_dayList, &GridView::cellClicked, this, [this](int r, int) { pickDay(r); });
    left->addWidget(m_dayList, 1);
    row->addLayout(left);
    m_raceList = new GridView;
    m_raceList->setObjectName(QStringLiteral("ListView2"));
    m_raceList->setGrid(TokuRaceListLayout());
    m_raceList->setSortRule({});
    m_raceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_raceList, &GridView::cellClicked, this, [this](int r, int) { pickRace(r); });
    row->addWidget(m_raceList, 3);
    GridView* special = m_nominees[kTokuSpecial];
    special->setMinimumWidth(twipsToPixels(4700));
    row->addWidget(special, 2);
    return w;
}

QWidget* frmTOKU::pedigreePage() {
    auto* w = new QWidget;
    // The pedigree combo moves from the top row's construction onto this page, at a fixed position
    // above the chart.
    m_combos[0]->setParent(w);
    m_combos[0]->setGeometry(tw(120, 120, 2295, 330));
    // The horse, its parents, grandparents and great-grandparents: each column halves the height.
    constexpr int kTop = 540, kWidth = 2295, kHeight = 4830;
    // firsts[c] is the index of the first label in column c. For example, k = 5 gives column 2,
    // count 4, height 4830 / 4 = 1207 (integer division), row offset 5 − 3 = 2, so the label's top
    // is 540 + 2 × 1207 = 2954 and its left is 120 + 2 × 2295 = 4710 twips.
    const int firsts[4] = {0, 1, 3, 7};
    for (int k = 0; k < 15; ++k) {
        const int column = k == 0 ? 0 : k <= 2 ? 1 : k <= 6 ? 2 : 3;
        const int count = 1 << column;
        const int height = kHeight / count;
        auto* label = new QLabel(w);
        label->setObjectName(QStringLiteral("Label1_%1").arg(k));
        label->setFrameShape(QFrame::Box);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(tw(120 + column * kWidth, kTop + (k - firsts[column]) * height, kWidth, height));
        m_pedigree[static_cast<std::size_t>(k)] = label;
    }
    return w;
}

// True while any of the four loads has not delivered yet.
bool frmTOKU::busy() const { return m_daysJob.busy() || m_dayJob.busy() || m_raceJob.busy() || m_lowerJob.busy(); }

void frmTOKU::listDays(const QString& year) {
    // The folders and year are copied into the worker, so it reads no window state while it runs.
    m_daysJob.start(
        [folders = m_ctx.session.folders(), year = year.toStdString()] { return ListTokuDays(folders, year); },
        [this](std::optional<std::vector<std::string>> days) {
            // A year before 1985 leaves the lists and grids as they were.
            if (!days) return;
            // Loads from the previous year's day or race would otherwise arrive after the reset
            // and refill grids for a day no longer listed.
            m_dayJob.cancel();
            m_raceJob.cancel();
            setWindowTitle(QStringLiteral("特別登録馬"));
            // Only the special nominee grid, the registered grid and the race list are reset here;
            // the day list gets the new year's days.
            m_nominees[kTokuSpecial]->setGrid(TokuNomineeLayouts()[kTokuSpecial]);
            m_lower[3]->setGrid(TokuRegisteredLayout());
            m_raceList->setGrid(TokuRaceListLayout());
            m_dayList->setGrid(TokuDayGrid(*days));
            m_status->clearPanels();
            Q_EMIT loaded();
        });
}

void frmTOKU::pickDay(int row) {
    const Grid& days = m_dayList->grid();
    // A click beyond the rows, or a negative row, does nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= days.rowCount()) return;
    m_dayList->selectRow(row);
    // The nominee grids are emptied at once, before the day loads, so they never show another
    // day's nominees alongside the new day.
    const std::array<Grid, kTokuNomineeGrids> empty = TokuNomineeLayouts();
    for (std::size_t t = 0; t < empty.size(); ++t) m_nominees[t]->setGrid(empty[t]);
    // Column 0 of the day list holds the date that LoadTokuDay takes.
    const std::string date = days.text(static_cast<std::size_t>(row), 0);
    m_dayJob.start([folders = m_ctx.session.folders(),
                    date] { return std::make_shared<const TokuDay>(LoadTokuDay(folders, date)); },
                   [this](std::shared_ptr<const TokuDay> day) {
                       m_raceList->setGrid(day->races);
                       m_lower[3]->setGrid(day->registered);
                       // The day's rows are kept for the trainer combo, which ShowTokuTrainer
                       // filters by the picked horse.
                       m_dayRows = day->rows;
                       // Setting the print title here is what lets printPreview print once a day
                       // is chosen.
                       m_printTitle = day->printTitle;
                       m_status->setPanel(2, QString());
                       Q_EMIT loaded();
                   });
}

void frmTOKU::pickRace(int row) {
    const Grid& races = m_raceList->grid();
    if (row < 0 || static_cast<std::size_t>(row) >= races.rowCount()) return;
    m_raceList->selectRow(row);
    // Column 8 of the race list holds the key ShowTokuRace takes. The year sent is the clock's
    // current year.
    const std::string key = races.text(static_cast<std::size_t>(row), 8);
    m_raceJob.start(
        [folders = m_ctx.session.folders(), key, year = m_ctx.session.clock().now().year] {
            return std::make_shared<const TokuRace>(ShowTokuRace(folders, key, year));
        },
        [this](std::shared_ptr<const TokuRace> race) {
            // The worker's race object is handed over as a shared pointer to const. Later calls
            // read it through m_race until the next race arrives.
            m_race = std::move(race);
            const TokuRace& r = *m_race;
            // Painting is held off while the grids and combos are refilled, and is turned back on
            // at the end.
            setUpdatesEnabled(false);
            for (std::size_t t = 0; t < r.nominees.size(); ++t) m_nominees[t]->setGrid(r.nominees[t]);
            for (std::size_t i = 0; i < m_combos.size(); ++i) {
                // No signal of a combo fires while it is cleared, refilled and set back to its
                // title item.
                const QSignalBlocker block(m_combos[i]);
                m_combos[i]->clear();
                for (const std::string& item : r.combos[i]) m_combos[i]->addItem(qs(item));
                m_combos[i]->setCurrentIndex(0);
            }
            // The chart showed a nominee of the race before.
            for (QLabel* label : m_pedigree) label->clear();
            // The tab does not change here, so currentChanged will not fire. The chart is redrawn
            // directly when the pedigree tab is already shown.
            if (m_tabs->currentIndex() == kTokuPedigree) showCurrentPedigree();
            setWindowTitle(qs(r.caption));
            // The race shown names the pages, not the day's last race.
            if (!r.printTitle.empty()) m_printTitle = r.printTitle;
            m_status->setPanel(1, qs(r.panel1));
            setUpdatesEnabled(true);
            Q_EMIT loaded();
        });
}

void frmTOKU::comboPicked(int number, int item) {
    if (item <= 0) return;  // the title item shows nothing
    // The combo item number is looked up as a nominee of the current race. An item with no nominee
    // does nothing.
    const SyussoUma* u = m_race->uma(item);
    if (!u) return;
    if (number == 1) {
        // Number 1, the pedigree combo, fills the 15 chart labels from the race's data for that
        // item.
        const std::array<std::string, 15> labels = m_race->PedigreeLabels(item);
        for (std::size_t k = 0; k < labels.size(); ++k) m_pedigree[k]->setText(qs(labels[k]));
        return;
    }
    if (number == 3) {
        // Number 3, the trainer combo, filters the kept day rows. When no grid comes back the
        // trainer grid keeps its rows, but the tab still switches.
        if (std::optional<Grid> g = ShowTokuTrainer(m_dayRows, u->ChokCode)) m_lower[2]->setGrid(std::move(*g));
        m_tabs->setCurrentIndex(kTokuTrainer);
        return;
    }
    // Number 2, the history combo, loads the horse's past runs up to the race date and its slope
    // training together. The tab switches only when both arrive.
    m_lowerJob.start(
        [folders = m_ctx.session.folders(), ketto = u->KettoNo, date = m_race->raceDate] {
            return std::make_pair(FillAllRuns(folders, ketto, date), FillSlopeTraining(folders, ketto));
        },
        [this](std::pair<Grid, Grid> grids) {
            m_lower[0]->setGrid(std::move(grids.first));
            m_lower[1]->setGrid(std::move(grids.second));
            m_tabs->setCurrentIndex(kTokuHistory);
            Q_EMIT loaded();
        });
}

void frmTOKU::showCurrentPedigree() {
    QComboBox* pedigree = m_combos[0];
    // A horse the user already picked in the pedigree combo is kept.
    if (pedigree->currentIndex() > 0) return;
    // The "特別" grid's row the user is on, else the horse of all runs, else the first nominee.
    int rowHorse = 0;
    const GridView* special = m_nominees[kTokuSpecial];
    const int row = special->currentIndex().row();
    if (row >= 0 && static_cast<std::size_t>(row) < special->grid().rowCount()) {
        // For example, a cell reading " 7" gives 7. Text that is not a number gives 0, leaving the
        // choice to PedigreeHorse's other inputs.
        rowHorse = qs(special->grid().text(static_cast<std::size_t>(row), 0)).trimmed().toInt();
    }
    const int horse = PedigreeHorse({rowHorse, m_combos[1]->currentIndex()}, m_race->TokuTosu);
    // The horse must be an existing item past the title, or the chart stays empty.
    if (horse <= 0 || horse >= pedigree->count()) return;
    pedigree->setCurrentIndex(horse);
    // setCurrentIndex does not emit QComboBox::activated, so the chart is filled by calling
    // comboPicked directly.
    comboPicked(1, horse);
}

void frmTOKU::showAllRuns() {
    // This shares m_lowerJob with the history combo, so whichever was started last supersedes the
    // other. Its second grid is empty and is not used.
    m_lowerJob.start([folders = m_ctx.session.folders(), files = m_race->TokuZensoFiles,
                      date = m_race->raceDate] { return std::make_pair(FillGroupRuns(folders, files, date), Grid()); },
                     [this](std::pair<Grid, Grid> grids) {
                         m_lower[0]->setGrid(std::move(grids.first));
                         m_tabs->setCurrentIndex(kTokuHistory);
                         Q_EMIT loaded();
                     });
}

void frmTOKU::printPreview() {
    // Nothing before a day was chosen; the pedigree and the day's nominees print nothing.
    if (m_printTitle.empty()) return;
    const int tab = m_tabs->currentIndex();
    GridView* view = nullptr;
    // The history, slope-training and trainer tabs map to lower grids 0 to 2. The registered tab
    // lies past kTokuTrainer and gets no view.
    if (tab >= 0 && tab < kTokuNomineeGrids) {
        view = m_nominees[static_cast<std::size_t>(tab)];
    } else if (tab >= kTokuHistory && tab <= kTokuTrainer) {
        view = m_lower[static_cast<std::size_t>(tab - kTokuHistory)];
    }
    if (view) OpenPrintPreview(m_ctx, this, *view, qs(m_printTitle));
}

void frmTOKU::closeEvent(QCloseEvent* event) {
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kToku);
    // The window is deleted on close. Cancelling keeps any pending result from reaching its
    // widgets.
    m_daysJob.cancel();
    m_dayJob.cancel();
    m_raceJob.cancel();
    m_lowerJob.cancel();
    event->accept();
}

}  // namespace velbrook::gui
