/*
 * Shows one race in depth from immutable RaceWindowData snapshots. The constructor builds menus,
 * combos, two tab rows and the grids registered with RaceGrids, then renders the empty window.
 * showRace loads on a worker through m_job, and its done callback hands the snapshot to render,
 * which refills grids, combos, pedigree labels, status panels, history and news. The combos route
 * through comboPicked to the pedigree labels, the history panes or predictWithAxis, which rebuilds
 * only the prediction grids on m_axisJob from a copy of the shown snapshot. addBets turns the
 * cells marked in the grids into bets, and closeEvent saves placement and the watch list.
 */
#include "gui/race/frmrace.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/betting/bet_list.h"
#include "core/betting/logged_bets.h"
#include "core/odds/odds_controls.h"
#include "core/prediction/race_window_bets.h"
#include "core/race/load_race.h"
#include "core/race/race_window_rules.h"
#include "core/race/watch_list.h"
#include "gui/app/appcontext.h"
#include "gui/betting/frmipat.h"
#include "gui/prediction/predictiontables.h"
#include "gui/prediction/racepredict.h"
#include "gui/race/frmnews.h"
#include "gui/race/racegrids.h"
#include "gui/race/racehistory.h"
#include "gui/race/tabrows.h"
#include "gui/race/watchlistpane.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/menubar.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

using Snapshot = std::shared_ptr<const RaceWindowData>;

// The right tab of the pedigree chart ("血統"); the left tab of the "ＤＲ" lines, counted from the
// first prediction tab.
constexpr int kPedigreeTab = 14;
// kDrTab is compared with the loop counter t (0..5) of buildLeftTabs, so the note goes on left
// page 6 + 5 = 11, the last one; kPedigreeTab is the index of the page pedigreePage() returns.
constexpr int kDrTab = 5;

// Says why the "ＤＲ" marks and lines are empty; hidden while there is nothing to say.
QLabel* predictionNote() {
    // Each call makes a new parentless label; page() parents it, and showPredictionNote later sets
    // its text and visibility.
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("PredictionNote"));
    label->setWordWrap(true);
    label->setVisible(false);
    return label;
}

// A tab page that one or more widgets fill from top to bottom.
QWidget* page(std::initializer_list<std::pair<QWidget*, int>> parts) {
    // The stretch values share the page's height: {grid, 2}, {grid, 1} gives the first grid two
    // thirds and the second one third, and a 0 keeps a part at its own height.
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(3);
    for (const auto& [part, stretch] : parts) {
        // Each part is reparented to the page before it is laid out; the page has no parent until
        // addTab takes it.
        part->setParent(w);
        box->addWidget(part, stretch);
    }
    return w;
}

// A grid no wider than maxTwips, left-aligned on its page.
QWidget* capped(GridView* view, int maxTwips) {
    // The view has stretch 1 and the trailing stretch 0, so the view takes the width up to its
    // maximum and any space left over stays empty on the right.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    view->setParent(holder);
    view->setMaximumWidth(twipsToPixels(maxTwips));
    row->addWidget(view, 1);
    row->addStretch(0);
    return holder;
}

}  // namespace

// m_data starts as the empty window so data(), render and every handler can dereference it before
// the first load; both jobs take *this.
frmRACE::frmRACE(AppContext& ctx, QWidget* main)
    : QMainWindow(main),
      m_ctx(ctx),
      m_main(main),
      m_data(std::make_shared<RaceWindowData>(EmptyRaceWindow())),
      m_job(*this),
      m_axisJob(*this) {
    // The lists of the main window wait while a build runs; false comes after the snapshot is shown.
    m_job.onBusyChanged([this](bool busy) { Q_EMIT busyChanged(busy); });
    setObjectName(QStringLiteral("frmRACE"));
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    // This is the default size; restorePlacement runs after it, so a stored placement overrides
    // it.
    resize(twipsToPixels(11880), twipsToPixels(7200));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kRace);
    setWindowTitle(qs(m_data->caption));

    // Menus come first because RaceGrids and WatchListPane take *m_watchMenu, and the empty
    // snapshot is rendered before layoutGrowing sizes the tab rows.
    buildMenus();
    buildControls();
    m_grids->render(*m_data);
    layoutGrowing();
}

frmRACE::~frmRACE() = default;

void frmRACE::buildMenus() {
    AddMainMenuAction(*menuBar(), m_main);

    // Only a context menu: its place on the bar stays hidden. The watch list fills it.
    m_watchMenu = menuBar()->addMenu(QStringLiteral("注目馬(&C)"));
    m_watchMenu->menuAction()->setVisible(false);

    QMenu* print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->setToolTipsVisible(true);
    connect(print->addAction(QStringLiteral("プレビュー")), &QAction::triggered, this, &frmRACE::printPreview);
    // The argument is the frmNEWS tab to open: 0 for "HoseNews仔馬" and 1 for "過去全走".
    connect(menuBar()->addAction(QStringLiteral("HoseNews仔馬(&N)")), &QAction::triggered, this,
            [this] { openNews(0); });
    connect(menuBar()->addAction(QStringLiteral("過去全走(&S)")), &QAction::triggered, this, [this] { openNews(1); });
    connect(menuBar()->addAction(QStringLiteral("オッズビュア(&O)")), &QAction::triggered, this,
            &frmRACE::openOddsViewer);
    connect(menuBar()->addAction(QStringLiteral("閉じる(&X)")), &QAction::triggered, this, &QWidget::close);
}

void frmRACE::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // m_grids has to exist before the tabs, since buildLeftTabs and buildRightTabs add every grid
    // through it.
    m_grids = new RaceGrids(m_ctx.dialogs, *m_watchMenu, this);

    // Combo 1 lives on the pedigree tab; 2 to 5 head the window.
    for (int i = 1; i < 5; ++i) {
        auto* combo = new QComboBox(central);
        combo->setGeometry(tw(120 + (i - 1) * 2400, 120, 2295, 330));
        m_combos[static_cast<std::size_t>(i)] = combo;
    }
    m_combos[0] = new QComboBox;
    for (int i = 0; i < 5; ++i) {
        QComboBox* combo = m_combos[static_cast<std::size_t>(i)];
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->setMaxVisibleItems(19);
        // The array index i is the RaceCombo value that comboPicked switches on.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int item) { comboPicked(i, item); });
    }

    m_addBets = new QPushButton(QStringLiteral("買目追加"), central);
    m_addBets->setObjectName(QStringLiteral("Command3"));
    m_addBets->setGeometry(tw(9720, 90, 1000, 390));
    connect(m_addBets, &QPushButton::clicked, this, &frmRACE::addBets);
    m_close = new QToolButton(central);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(QStringLiteral("閉じる"));
    m_close->setGeometry(tw(10800, 90, 480, 390));
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    // Two rows of tabs each, as the captions need.
    m_left = new TabRows(6, central);
    m_left->setObjectName(QStringLiteral("SSTab1"));
    m_left->setGeometry(tw(60, 600, 4500, 6135));
    m_right = new TabRows(8, central);
    m_right->setObjectName(QStringLiteral("SSTab2"));
    m_right->setGeometry(tw(4620, 600, 7230, 6135));
    // Both tab sets must be built before RaceHistory, which takes the jockey and trainer profile
    // labels made in buildRightTabs.
    buildLeftTabs();
    buildRightTabs();

    // Seven panels: render fills panels 1 to 6 from the snapshot, and the last one belongs to the
    // day runner table.
    m_status = new StatusPanels({1500, 1500, 1500, 1500, 1500, 1500, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setPanelAlignment(Qt::AlignCenter);
    setStatusBar(m_status);
    m_history = new RaceHistory(m_ctx, *m_grids, *m_jockeyProfile, *m_trainerProfile, *m_status, this);

    // Double-clicks are dispatched by grid name; those on any other grid are ignored.
    connect(m_grids, &RaceGrids::rowDoubleClicked, this, [this](const QString& name, int row, int column) {
        if (name == QStringLiteral("runners")) {
            runnerDoubleClicked(row, column);
        } else if (name == QStringLiteral("dayJockeys") || name == QStringLiteral("dayTrainers")) {
            staffDoubleClicked(name == QStringLiteral("dayJockeys"), row);
        }
    });
    connect(m_grids, &RaceGrids::namePicked, m_watch, &WatchListPane::namePicked);
    connect(m_watch, &WatchListPane::entrySearched, this, &frmRACE::watchedHorseSearched);
}

void frmRACE::buildLeftTabs() {
    using F = RaceGridFamily;
    RaceGrids& g = *m_grids;
    // Each Source picks its grid out of whatever snapshot is passed, so RaceGrids::render refills
    // the same view from every new snapshot.
    auto add = [&](const char* name, F family, int nameColumn, RaceGrids::Source source) {
        return g.add(QString::fromUtf8(name), family, nameColumn, std::move(source), nullptr);
    };
    // Pages 0 to 5 are fixed tabs, and pages 6 to 11 are the six prediction tabs.
    QWidget* pages[12] = {};
    // A click marks a cell; the horse's runs, jockey and trainer come up on a double-click.
    auto* hint = new QLabel(QStringLiteral("ダブルクリック：馬名→四季報・坂路調教　騎手→騎手　調教師→調教師"));
    hint->setObjectName(QStringLiteral("RunnerHint"));
    hint->setWordWrap(true);
    pages[0] = page(
        {{add("runners", F::Race, 1, [](const RaceWindowData& d) -> const Grid& { return d.runners; }), 1}, {hint, 0}});
    pages[1] = page(
        {{add("datamining", F::Race, -1, [](const RaceWindowData& d) -> const Grid& { return d.datamining; }), 1}});
    pages[2] = page(
        {{add("dayJockeys", F::DayStaff, -1, [](const RaceWindowData& d) -> const Grid& { return d.dayJockeys; }), 1}});
    pages[3] = page(
        {{add("dayTrainers", F::DayStaff, -1, [](const RaceWindowData& d) -> const Grid& { return d.dayTrainers; }),
          1}});
    pages[4] = page({{add("bets", F::Plain, -1, [](const RaceWindowData& d) -> const Grid& { return d.bets; }), 1}});
    // m_history is still null here; the lambda reads it only when the pane calls it, after
    // buildControls has created it.
    m_watch = new WatchListPane(m_ctx, *m_watchMenu, [this](const std::string& name, auto shown) {
        m_history->findHorse(name, std::move(shown));
    });
    m_watch->setObjectName(QStringLiteral("WatchList"));
    pages[5] = m_watch;
    for (std::size_t t = 0; t < 6; ++t) {
        // Two prediction grids a tab: the method's lines, then its totals (a row per bet type).
        auto grid = [&](std::size_t i) {
            // The temporary UTF-8 buffer lives until the end of the full expression, and add
            // converts it back to a QString inside that expression.
            return add(QStringLiteral("predictions%1").arg(i).toUtf8().constData(), F::Prediction, -1,
                       [i](const RaceWindowData& d) -> const Grid& { return d.predictions[i]; });
        };
        // Only the "ＤＲ" tab carries a note, as m_predictionNotes[0].
        if (static_cast<int>(t) == static_cast<int>(kDrTab)) {
            m_predictionNotes[0] = predictionNote();
            pages[6 + t] = page({{grid(2 * t), 2}, {grid(2 * t + 1), 1}, {m_predictionNotes[0], 0}});
        } else {
            pages[6 + t] = page({{grid(2 * t), 2}, {grid(2 * t + 1), 1}});
        }
    }
    for (std::size_t i = 0; i < 12; ++i) m_left->addTab(pages[i], QString::fromUtf8(kRaceLeftTabs[i]));
}

void frmRACE::buildRightTabs() {
    using F = RaceGridFamily;
    RaceGrids& g = *m_grids;
    auto add = [&](const QString& name, F family, int nameColumn, RaceGrids::Source source) {
        return g.add(name, family, nameColumn, std::move(source), nullptr);
    };
    // The profile labels are made here so pages 6 and 7 can hold them; RaceHistory later writes
    // the profiles into them.
    auto profile = [](const char* name) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromUtf8(name));
        label->setFont(windowFont("ＭＳ ゴシック", 9.75));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        return label;
    };
    m_jockeyProfile = profile("Label2");
    m_trainerProfile = profile("Label3");

    // Other code relies on these page indices: 3 prediction, 4 allRuns, 6 jockeyRides, 7
    // trainerRunners, 14 pedigree (comboPicked, staffDoubleClicked, kPedigreeTab), and
    // printPreview's list follows pages 0 to 13 in order.
    QWidget* pages[16] = {};
    pages[0] = page({{add(QStringLiteral("racecard"), F::Race, 3,
                          [](const RaceWindowData& d) -> const Grid& { return d.racecard; }),
                      1}});
    pages[1] = page({{capped(add(QStringLiteral("results"), F::Race, 1,
                                 [](const RaceWindowData& d) -> const Grid& { return d.results; }),
                             8415),
                      1}});
    pages[2] = page(
        {{add(QStringLiteral("payouts"), F::Race, -1, [](const RaceWindowData& d) -> const Grid& { return d.payouts; }),
          1}});
    m_predictionNotes[1] = predictionNote();
    pages[3] = page({{add(QStringLiteral("prediction"), F::Race, 8,
                          [](const RaceWindowData& d) -> const Grid& { return d.prediction; }),
                      1},
                     {m_predictionNotes[1], 0}});
    pages[4] = page({{add(QStringLiteral("allRuns"), F::Horse, -1,
                          [](const RaceWindowData& d) -> const Grid& { return d.allRuns; }),
                      1}});
    pages[5] = page({{add(QStringLiteral("slopeTraining"), F::Horse, -1,
                          [](const RaceWindowData& d) -> const Grid& { return d.slopeTraining; }),
                      1}});
    pages[6] = page({{add(QStringLiteral("jockeyRides"), F::Horse, -1,
                          [](const RaceWindowData& d) -> const Grid& { return d.jockeyRides; }),
                      3},
                     {m_jockeyProfile, 1}});
    pages[7] = page({{add(QStringLiteral("trainerRunners"), F::Horse, -1,
                          [](const RaceWindowData& d) -> const Grid& { return d.trainerRunners; }),
                      3},
                     {m_trainerProfile, 1}});
    // records0..5 go on pages 8..13, and only the first is width-capped.
    for (std::size_t i = 0; i < 6; ++i) {
        GridView* v = add(QStringLiteral("records%1").arg(i), F::Record, -1,
                          [i](const RaceWindowData& d) -> const Grid& { return d.horseRecords[i]; });
        pages[8 + i] = page({{i == 0 ? capped(v, 10020) : v, 1}});
    }
    pages[14] = pedigreePage();
    pages[15] = page(
        {{add(QStringLiteral("owners"), F::Plain, -1, [](const RaceWindowData& d) -> const Grid& { return d.owners; }),
          1}});
    for (std::size_t i = 0; i < 16; ++i) m_right->addTab(pages[i], QString::fromUtf8(kRaceRightTabs[i]));
    // Coming to the pedigree tab fills the chart from the current runner when its list has no
    // pick.
    connect(m_right, &TabRows::currentChanged, this, [this](int tab) {
        if (tab == kPedigreeTab) showCurrentPedigree();
    });
}

QWidget* frmRACE::pedigreePage() {
    auto* w = new QWidget;
    // Combo 0 takes the same place on this page that combo 2 has at the top of the window.
    m_combos[0]->setParent(w);
    m_combos[0]->setGeometry(tw(120, 120, 2295, 330));
    // Sire and dam, their parents, then the great-grandparents: each column halves the height.
    constexpr int kTop = 540;
    constexpr int kWidth = 2295;
    // Labels 1–2 fill column 0, 3–6 column 1 and 7–14 column 2, with y = 540 + (k − first) × step.
    // For example, k = 4 sits at 1745 with height 1215, and k = 14 at 4761 with height 615. Each
    // column ends near 5370–5376, and the step is 10 or 12 twips less than the height in columns 1
    // and 2, so neighbouring boxes overlap slightly.
    for (int k = 1; k <= 14; ++k) {
        const int column = k <= 2 ? 0 : k <= 6 ? 1 : 2;
        const int first = column == 0 ? 1 : column == 1 ? 3 : 7;
        const int height = column == 0 ? 2415 : column == 1 ? 1215 : 615;
        const int step = column == 0 ? 2415 : column == 1 ? 1205 : 603;
        auto* label = new QLabel(w);
        label->setObjectName(QStringLiteral("Label1_%1").arg(k));
        label->setFrameShape(QFrame::Box);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(tw(120 + column * kWidth, kTop + (k - first) * step, kWidth, height));
        // m_pedigree[k − 1] holds the labels in the order of the 14 strings PedigreeLabels
        // returns.
        m_pedigree[static_cast<std::size_t>(k - 1)] = label;
    }
    return w;
}

void frmRACE::showCurrentPedigree() {
    QComboBox* pedigree = m_combos[static_cast<std::size_t>(RaceCombo::Pedigree)];
    // A horse the user picked in the list is kept.
    if (pedigree->currentIndex() > 0) return;
    // The runner list's row the user is on, else the horse of all runs, else the first horse.
    int rowHorse = 0;
    if (const GridView* runners = grid(QStringLiteral("runners"))) {
        const int row = runners->currentIndex().row();
        const Grid& g = runners->grid();
        if (row >= 0 && static_cast<std::size_t>(row) < g.rowCount()) {
            // Column 0 of the runner row is read as the horse number; a blank or non-numeric cell
            // gives 0.
            rowHorse = qs(g.text(static_cast<std::size_t>(row), 0)).trimmed().toInt();
        }
    }
    const int runsHorse = m_combos[static_cast<std::size_t>(RaceCombo::Runs)]->currentIndex();
    const int horse = PedigreeHorse({rowHorse, runsHorse}, m_data->RaceTosu);
    // Combo item n is horse n (item 0 is the title), and setting the index emits
    // currentIndexChanged, so comboPicked(0, horse) fills the labels.
    if (horse > 0 && horse < pedigree->count()) pedigree->setCurrentIndex(horse);
}

void frmRACE::showPredictionNote() {
    // Both notes get the same text and are hidden when it is empty.
    for (QLabel* label : m_predictionNotes) {
        label->setText(qs(m_data->predictionNote));
        label->setVisible(!m_data->predictionNote.empty());
    }
}

// The number is 1-based; at() throws std::out_of_range for any number outside 1..5.
QComboBox& frmRACE::combo(int number) { return *m_combos.at(static_cast<std::size_t>(number - 1)); }

GridView* frmRACE::grid(const QString& name) const { return m_grids->view(name); }

QAction* frmRACE::menuAction(const QString& text) const { return FindMenuAction(*menuBar(), text); }

void frmRACE::showRace(const std::string& dayDir, const std::string& raceKey, Bring bring) {
    // The worker loads its own race state: nothing it reads is shared with the GUI thread. It
    // hands the race state and the prediction's error over beside the snapshot.
    auto extra = std::make_shared<PredictionBuild>();
    // The init-captures hold copies of folders and settings, and the hook is copied too, so a
    // later setBuildHook does not affect a build already running. The prediction tables are
    // created here on the GUI thread.
    auto work = [folders = m_ctx.session.folders(), settings = m_ctx.session.settings(), dayDir, raceKey,
                 hook = m_buildHook, tables = PredictionTables(m_ctx.session), extra]() -> Snapshot {
        if (hook) hook(raceKey);
        // Any std::exception from loading, showing or predicting turns into a failed snapshot with
        // an empty caption and an error starting "RACE READ ERR ". render then shows that error in
        // a critical box, and extra->race stays null.
        try {
            auto race = std::make_shared<const RaceState>(LoadRace(folders, settings, dayDir, raceKey));
            auto data = std::make_shared<RaceWindowData>(ShowRace(folders, settings, *race));
            data->bets = LoggedBetsOfRace(folders, *race);
            // A prediction error is returned, not thrown: the snapshot is still shown, and the
            // text comes up afterwards in a plain message.
            extra->error = PredictRace(*data, *race, *tables);
            extra->race = std::move(race);
            return data;
        } catch (const std::exception& e) {
            auto failed = std::make_shared<RaceWindowData>(EmptyRaceWindow());
            failed->caption.clear();
            failed->error = std::string("RACE READ ERR ") + e.what();
            return failed;
        }
    };
    m_job.start(std::move(work), [this, extra, bring](Snapshot data) {
        // An axis build started on the previous snapshot is cancelled so its prediction grids are
        // not applied over the new race. m_race becomes null after a failed load, which disables
        // predictWithAxis.
        m_axisJob.cancel();
        m_race = extra->race;
        render(std::move(data), bring);
        if (!extra->error.empty()) m_ctx.dialogs.message(this, qs(extra->error), BoxIcon::None);
    });
    // The day's runners are read meanwhile when the race is of another day.
    m_history->raceRequested(raceKey.substr(0, 8));
}

bool frmRACE::historyBusy() const { return m_history->busy(); }

void frmRACE::render(Snapshot data, Bring bring) {
    // The snapshot is swapped first, so everything below and every later handler reads the new
    // one.
    m_data = std::move(data);
    const RaceWindowData& d = *m_data;
    // Repaints are held off while the grids, combos and labels are refilled.
    setUpdatesEnabled(false);
    m_grids->render(d);
    showPredictionNote();
    for (std::size_t i = 0; i < m_combos.size(); ++i) {
        QComboBox* combo = m_combos[i];
        // With signals blocked, clearing and refilling do not run comboPicked for each change.
        // Only combo 0's pick is applied again below, so the other combos' selections do not
        // reload history or predictions.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& item : d.combos[i].items) combo->addItem(qs(item));
        combo->setCurrentIndex(d.combos[i].selected);
    }
    // The labels showed a horse of the previous race.
    for (QLabel* label : m_pedigree) label->clear();
    // With no horse selected (index 0 or −1), comboPicked returns at once and the cleared labels
    // stay empty.
    comboPicked(0, m_combos[0]->currentIndex());
    if (m_right->currentIndex() == kPedigreeTab) showCurrentPedigree();
    // Panel 7 belongs to the day runner table.
    for (int p = 0; p < 6; ++p) m_status->setPanel(p + 1, qs(d.panels[static_cast<std::size_t>(p)]));
    // History and the news view share the same snapshot pointer.
    m_history->raceShown(m_data);
    if (m_news) m_news->showRace(m_data);
    setWindowTitle(qs(d.caption));
    setUpdatesEnabled(true);

    // With InPlace the window keeps its state and stacking order.
    if (bring == Bring::ToFront) {
        if (isMinimized()) {
            showNormal();
        } else {
            show();
        }
        raise();
        activateWindow();
    }
    Q_EMIT shown();
    if (!d.error.empty()) m_ctx.dialogs.message(this, qs(d.error), BoxIcon::Critical);
}

void frmRACE::comboPicked(int comboIndex, int item) {
    // For the four runner combos the item index is the horse number.
    if (item <= 0) return;  // item 0 is the list's title
    switch (static_cast<RaceCombo>(comboIndex)) {
        case RaceCombo::Pedigree: {
            const std::array<std::string, 14> labels = PedigreeLabels(*m_data, item);
            for (std::size_t k = 0; k < labels.size(); ++k) m_pedigree[k]->setText(qs(labels[k]));
            break;
        }
        case RaceCombo::Runs:
            m_history->showHorse(item);
            // The tab numbers are right-side pages: 4 allRuns, 6 jockeyRides, 7 trainerRunners, 3
            // prediction.
            m_right->setCurrentIndex(4);
            break;
        case RaceCombo::Jockey:
            // An item with no runner leaves the history as it was, but the tab still switches.
            if (const SyussoUma* u = m_data->uma(item)) m_history->showJockey(u->KisiCode);
            m_right->setCurrentIndex(6);
            break;
        case RaceCombo::Trainer:
            if (const SyussoUma* u = m_data->uma(item)) m_history->showTrainer(u->ChokCode);
            m_right->setCurrentIndex(7);
            break;
        // The "ＤＲ" lines again with the horse picked as the axis.
        case RaceCombo::Axis:
            predictWithAxis(item);
            m_right->setCurrentIndex(3);
            break;
    }
}

void frmRACE::predictWithAxis(int axis) {
    // Nothing happens before the first successful load (m_race is null) or when the race has no
    // runners.
    if (!m_race || m_data->RaceTosu <= 0) return;
    auto extra = std::make_shared<PredictionBuild>();
    auto work = [race = m_race, data = m_data, tables = PredictionTables(m_ctx.session), axis, extra]() -> Snapshot {
        // The work edits a copy of the shown snapshot, so the m_data the GUI is reading is never
        // modified. The copy records the axis as the Axis combo's selection for later renders.
        auto next = std::make_shared<RaceWindowData>(*data);
        extra->error = PredictRace(*next, *race, *tables, axis);
        next->combos[static_cast<std::size_t>(RaceCombo::Axis)].selected = axis;
        return next;
    };
    m_axisJob.start(std::move(work), [this, extra](Snapshot data) {
        // Only the prediction grids change; marks elsewhere stay.
        m_data = std::move(data);
        grid(QStringLiteral("prediction"))->setGrid(m_data->prediction);
        for (std::size_t i = 0; i < m_data->predictions.size(); ++i) {
            grid(QStringLiteral("predictions%1").arg(i))->setGrid(m_data->predictions[i]);
        }
        showPredictionNote();
        Q_EMIT predictionShown();
        if (!extra->error.empty()) m_ctx.dialogs.message(this, qs(extra->error), BoxIcon::None);
    });
}

void frmRACE::runnerDoubleClicked(int row, int column) {
    const Grid& runners = grid(QStringLiteral("runners"))->grid();
    if (row < 0 || static_cast<std::size_t>(row) >= runners.rowCount()) return;
    const int horse = qs(runners.text(static_cast<std::size_t>(row), 0)).trimmed().toInt();
    // Column 2 leads to the jockey combo, column 3 to the trainer combo and any other column to
    // the runs combo. For example, a double-click in column 3 on a row reading " 7" sets the
    // trainer combo to item 7.
    const RaceCombo target = column == 2 ? RaceCombo::Jockey : column == 3 ? RaceCombo::Trainer : RaceCombo::Runs;
    QComboBox* combo = m_combos[static_cast<std::size_t>(target)];
    if (horse <= 0 || horse >= combo->count()) return;
    // setCurrentIndex emits nothing when the index is already set, so the pick is applied directly
    // to rebuild the view anyway.
    if (combo->currentIndex() == horse) {
        comboPicked(static_cast<int>(target), horse);
    } else {
        combo->setCurrentIndex(horse);
    }
}

void frmRACE::staffDoubleClicked(bool jockey, int row) {
    const Grid& list = grid(jockey ? QStringLiteral("dayJockeys") : QStringLiteral("dayTrainers"))->grid();
    // The staff code is in the fifth column (index 4), so lists with fewer than five columns are
    // ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= list.rowCount() || list.columnCount() < 5) return;
    const std::string code = list.text(static_cast<std::size_t>(row), 4);
    if (jockey) {
        m_history->showJockey(code);
    } else {
        m_history->showTrainer(code);
    }
    // Index 2 is the jockey combo and index 3 the trainer combo. Each goes back to its title item
    // silently, since the history now shows someone not picked from it.
    QComboBox* combo = m_combos[jockey ? 2 : 3];
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(0);
    m_right->setCurrentIndex(jockey ? 6 : 7);
}

void frmRACE::watchedHorseSearched(const QString& name) {
    // A horse of the race shown: its runs and pedigree come up as if picked in the lists.
    const int n = WatchedRunner(*m_data, name.toStdString());
    // A result of 0 or less means the horse does not run in the race shown.
    if (n <= 0) return;
    for (RaceCombo c : {RaceCombo::Pedigree, RaceCombo::Runs}) {
        QComboBox* combo = m_combos[static_cast<std::size_t>(c)];
        // As in runnerDoubleClicked, an index already set is applied directly because
        // setCurrentIndex would not signal.
        if (n >= combo->count()) continue;
        if (combo->currentIndex() == n) {
            comboPicked(static_cast<int>(c), n);
        } else {
            combo->setCurrentIndex(n);
        }
    }
}

void frmRACE::openNews(int tab) {
    // The view is made once and fed the current snapshot. After it closes, WA_DeleteOnClose
    // deletes it, the QPointer turns null, and the next call makes a new one; render keeps an open
    // view up to date.
    if (!m_news) {
        m_news = new frmNEWS(m_ctx, this);
        m_news->setAttribute(Qt::WA_DeleteOnClose);
        m_news->showRace(m_data);
    }
    m_news->open(tab);
}

void frmRACE::printPreview() {
    // The grid of the race-side tab shown; the pedigree and owners tabs print nothing.
    static const char* const kPrinted[] = {"racecard",      "results",     "payouts",        "prediction", "allRuns",
                                           "slopeTraining", "jockeyRides", "trainerRunners", "records0",   "records1",
                                           "records2",      "records3",    "records4",       "records5"};
    const int tab = m_right->currentIndex();
    // Tabs 14 (pedigree) and 15 (owners) fall outside the list and return without printing.
    if (tab < 0 || tab >= static_cast<int>(std::size(kPrinted))) return;
    GridView* view = grid(QString::fromUtf8(kPrinted[tab]));
    if (!view) return;
    OpenPrintPreview(m_ctx, this, *view, qs(m_data->printTitle));
}

void frmRACE::addBets() {
    // The bet list comes first, even with nothing marked: its load sets the unit stake.
    frmIPAT& betList = OpenBetList(m_ctx, m_main);
    GridView* card = grid(QStringLiteral("racecard"));
    std::array<GridView*, kPredictionMethodCount> lineViews{};
    std::array<const Grid*, kPredictionMethodCount> lines{};
    for (std::size_t m = 0; m < lineViews.size(); ++m) {
        // The first grid of each prediction tab (predictions0, 2, 4, …) holds the method's lines,
        // which are the cells that can be marked.
        lineViews[m] = grid(QStringLiteral("predictions%1").arg(2 * m));
        lines[m] = &lineViews[m]->grid();
    }
    // Read from the grids as shown: a sorted race card keeps each horse in its row.
    const RaceWindowMarks marks = MarkedRaceWindowCells(&card->grid(), lines);
    // m_race is null before the first load or after a failed one, and the picks are then tied to a
    // default BetRace.
    const std::vector<BetPick> picks = CollectRaceWindowBets(marks, m_race ? BetRaceOf(*m_race) : BetRace{{}, "0", {}});
    Session& session = m_ctx.session;
    // added.full counts the picks refused because the list was full.
    const BetAddSummary added = AddBets(session.bets(), picks, UnitStake(session.settings()));
    // Once, however many marks found the list full.
    if (added.full > 0) m_ctx.dialogs.message(this, qs(kBetListFullMessage), BoxIcon::Critical);

    // Every mark read is cleared, sent or not.
    auto clear = [](GridView& view, const std::vector<CellRef>& cells) {
        if (cells.empty()) return;
        view.gridModel().edit([&cells](Grid& g) {
            ResetHighlights(g, cells);
            return true;
        });
        view.clearSelection();
    };
    clear(*card, marks.racecardCells);
    for (std::size_t m = 0; m < lineViews.size(); ++m) clear(*lineViews[m], marks.lineCells[m]);
    // The bet list reloads so it shows the bets just added.
    betList.reload();
}

void frmRACE::openOddsViewer() {
    // Without odds the user is told and no signal is emitted.
    if (!m_data->hasOdds) {
        m_ctx.dialogs.message(this, QStringLiteral("オッズの提供は１９９３年６月からです\nオッズが見つかりません"),
                              BoxIcon::Information);
        return;
    }
    Q_EMIT oddsViewerRequested();
}

void frmRACE::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutGrowing();
}

void frmRACE::layoutGrowing() {
    // Calls made before the tab rows exist, and resizes while minimized, are ignored.
    if (!m_right || isMinimized()) return;
    const QWidget* inner = centralWidget();
    // The tab rows grow down to the bottom of the central widget. The right row also grows to its
    // right edge less a 60-twip margin, while the left row keeps its width. For example, a central
    // height of 800 px with the tabs at y = 40 gives 760.
    const int height = inner->height() - m_right->y();
    const int width = inner->width() - m_right->x() - twipsToPixels(60);
    if (height > 0) m_left->resize(m_left->width(), height);
    if (height > 0 && width > 0) m_right->resize(width, height);
}

void frmRACE::closeEvent(QCloseEvent* event) {
    // In read-only mode the placement is not written, but the watch list is still saved and the
    // news view closed.
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kRace);
    m_watch->save();
    if (m_news) m_news->close();
    event->accept();
}

}  // namespace velbrook::gui
