/*
 * The program's main window: a year and month pick lists the meeting days of the store, a day pick
 * lists its races, and a race pick loads that race on a worker through m_raceJob before showRace
 * puts it in the session and the runner grid. A row of buttons and the menus open the other
 * windows, most of them one at a time through QPointer members that are recreated after their
 * window is gone. The download window reports noticed changes and race-day fetches, which reload
 * the picked race and refresh the race and odds windows that show an affected race. updateLocks
 * combines three flags (race window building, race loading, race-day run) into what the user may
 * touch. Closing this window saves the settings and closes every other window.
 */
#include "gui/app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "core/acquisition/jv_link.h"
#include "core/app/jv_startup.h"
#include "core/app/newest_day.h"
#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/race/load_race.h"
#include "core/records/shipped_data.h"
#include "gui/acquisition/frmchanges.h"
#include "gui/acquisition/frmks.h"
#include "gui/acquisition/frmpdk.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmset.h"
#include "gui/app/helpwindow.h"
#include "gui/app/namesearch.h"
#include "gui/betting/frmipat.h"
#include "gui/betting/frmlog.h"
#include "gui/meetings/frmfuku.h"
#include "gui/meetings/frminfo.h"
#include "gui/meetings/frmpay.h"
#include "gui/odds/frmodds.h"
#include "gui/prediction/frmyosou.h"
#include "gui/race/frmrace.h"
#include "gui/registrations/frmtoku.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/menubar.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

// Index i of this array and of kButtonWidths belongs to the button whose press runs
// pressButton(i), so the order here must match the cases of pressButton's switch.
constexpr std::array<const char16_t*, 9> kButtonCaptions{u"レース詳細", u"オッズビュア", u"馬主勝負服",
                                                         u"オッズ予想", u"払戻",         u"特別登録",
                                                         u"投票ログ",   u"開催情報",     u"お知らせ"};
// The buttons are laid end to end: each starts where the last ended, so the ninth starts at 8130
// and ends at 9090, inside the 9180-wide row made in buildControls.
constexpr std::array<int, 9> kButtonWidths{1095, 1095, 1095, 1095, 870, 960, 960, 960, 960};

// The text shown on controls whose window is not part of the program yet.

QTreeWidget* makeList(QWidget* parent, const QString& name, const std::vector<Column>& columns) {
    // A read-only list of whole rows with multi-selection and no tree decoration; column widths
    // are given in twips and converted here.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(windowFont("ＭＳ Ｐゴシック", 10));
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const Column& c : columns) headers << qs(c.header);
    list->setHeaderLabels(headers);
    // Header clicks are handled by the caller, which sorts its own row vector and refills the
    // list, so no sort indicator is shown.
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSortIndicatorShown(false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list->setColumnWidth(static_cast<int>(i), twipsToPixels(columns[i].widthTwips));
    }
    return list;
}

// Any alignment other than Center or Right falls back to left.
Qt::Alignment qtAlign(Align a) {
    return a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
}

// The project page of the help menu: the manual shipped beside the program (README.md with its
// pictures), else the project's web page.
QUrl ProjectPage() {
    // An empty path from FindShipped means no shipped manual was found, and the web page is used
    // instead.
    const std::filesystem::path manual = FindShipped(QCoreApplication::applicationDirPath().toStdString(),
                                                     std::filesystem::path("velbrook") / "README.md", "README.md");
    if (!manual.empty()) return QUrl::fromLocalFile(QString::fromStdString(manual.string()));
    return QUrl(QStringLiteral(VELBROOK_HOMEPAGE_URL));
}

}  // namespace

// m_jvLink is made first because the menus built below call it; the controls must exist before the
// settings set the two check boxes.
frmMain::frmMain(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx), m_raceJob(*this) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_jvLink = m_ctx.makeJvLink(this);

    // The default size is set before the saved placement is restored, so a saved placement wins
    // and the default only holds when none is stored.
    resize(twipsToPixels(12840), twipsToPixels(6855));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kMain);

    buildControls();
    buildMenus();
    const AppIdentity& id = m_ctx.session.identity();
    setWindowTitle(qs(id.AppTitle + " ver " + id.AppVersion));

    m_openRace->setChecked(m_ctx.session.settings().OpenRACE);
    m_openOdds->setChecked(m_ctx.session.settings().OpenODDS);

    // A picked race is loaded on a worker; the lists wait until it is shown.
    m_raceJob.onBusyChanged([this](bool busy) {
        updateLocks();
        Q_EMIT raceLoadingChanged(busy);
    });

    // The current month of the current year; each of the two changes lists the days.
    m_loading = false;
    const YearMonth start = StartingYearMonth(m_ctx.session.clock());
    m_month->setCurrentIndex(start.monthIndex);
    m_year->setText(qs(start.yearText));
    // Sizes the grid and lists once for the restored size, since no resize event may follow.
    layoutGrowing();
}

frmMain::~frmMain() {
    // The download window goes before the controls it locks (its race-day run stops first).
    if (m_pdkWindow) {
        // Disconnected before deletion so the destroyed handlers, which reset the lock flags and
        // call updateLocks, do not run during teardown.
        disconnect(m_pdkWindow, nullptr, this, nullptr);
        delete m_pdkWindow;
    }
    // The race window goes first, while the controls it unlocks still exist.
    if (m_raceWindow) {
        disconnect(m_raceWindow, nullptr, this, nullptr);
        delete m_raceWindow;
    }
    // Deleting a null pointer does nothing, so this is fine when no odds window is open.
    delete m_oddsWindow;
}

void frmMain::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_frame1 = new QGroupBox(QStringLiteral("年度別"), central);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(tw(480, 120, 1215, 975));
    m_year = new QLineEdit(m_frame1);
    m_year->setObjectName(QStringLiteral("Text1"));
    m_year->setAlignment(Qt::AlignCenter);
    m_year->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #00ff00; }"));
    m_year->setGeometry(tw(90, 240, 1035, 315));
    m_month = new QComboBox(m_frame1);
    m_month->setObjectName(QStringLiteral("Combo1"));
    for (const std::string& item : MonthListItems()) m_month->addItem(qs(item));
    m_month->setGeometry(tw(90, 585, 1035, 330));

    m_upDown = new QWidget(central);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    m_upDown->setGeometry(tw(120, 240, 255, 855));
    auto* up = new QToolButton(m_upDown);
    up->setObjectName(QStringLiteral("UpDown1Up"));
    up->setArrowType(Qt::UpArrow);
    // The down arrow below takes the rest of the height, so an odd height loses no pixel: a
    // 57-pixel box gives 28 to the up arrow and 29 to the down arrow.
    up->setGeometry(0, 0, m_upDown->width(), m_upDown->height() / 2);
    auto* down = new QToolButton(m_upDown);
    down->setObjectName(QStringLiteral("UpDown1Down"));
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(0, m_upDown->height() / 2, m_upDown->width(), m_upDown->height() - m_upDown->height() / 2);
    // Changing the text fires textChanged, which lists the days of the new year unless m_loading
    // is set.
    connect(up, &QToolButton::clicked, this,
            [this] { m_year->setText(qs(StepYearText(m_year->text().toStdString(), -1))); });
    connect(down, &QToolButton::clicked, this,
            [this] { m_year->setText(qs(StepYearText(m_year->text().toStdString(), +1))); });

    m_frame2 = new QGroupBox(QStringLiteral("同時に開く"), central);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setGeometry(tw(1800, 120, 1695, 975));
    m_openRace = new QCheckBox(QStringLiteral("レース"), m_frame2);
    m_openRace->setObjectName(QStringLiteral("Check1"));
    m_openRace->setGeometry(tw(180, 240, 1400, 300));
    m_openOdds = new QCheckBox(QStringLiteral("オッズ"), m_frame2);
    m_openOdds->setObjectName(QStringLiteral("Check2"));
    m_openOdds->setGeometry(tw(180, 585, 1400, 300));

    m_buttonRow = new QWidget(central);
    m_buttonRow->setObjectName(QStringLiteral("Picture1"));
    m_buttonRow->setGeometry(tw(3600, 240, 9180, 435));
    int left = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* b = new QPushButton(QString::fromUtf16(kButtonCaptions[i]), m_buttonRow);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setGeometry(tw(left, 30, kButtonWidths[i], 375));
        left += kButtonWidths[i];
        // i is captured by value so each button keeps its own index; pressButton then checks the
        // button is enabled.
        connect(b, &QPushButton::clicked, this, [this, i] { pressButton(static_cast<int>(i)); });
        m_buttons[i] = b;
    }

    m_days = makeList(central, QStringLiteral("ListView1"), {DayListColumn()});
    m_days->setGeometry(tw(120, 1200, 1575, 5280));
    m_races = makeList(central, QStringLiteral("ListView2"), RaceListColumns());
    m_races->setGeometry(tw(1800, 1200, 4815, 5280));
    // Mouse tracking is needed for itemEntered to fire while no mouse button is held, which the
    // tool tip handler below relies on.
    m_races->setMouseTracking(true);

    m_grid = new GridView(central);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setGeometry(tw(6720, 1200, 6015, 5295));
    m_grid->setSelectionColor(QColor(0, 0, 255));
    m_grid->setHeaderFontSize(10);
    m_grid->setGrid(MainRunnerGridLayout());

    // The name search sits in a tool bar of its own above the controls.
    m_search = new NameSearchBox(m_ctx, this);
    QToolBar* searchBar = addToolBar(QStringLiteral("検索"));
    searchBar->setObjectName(QStringLiteral("SearchBar"));
    searchBar->setMovable(false);
    searchBar->setFloatable(false);
    searchBar->addWidget(m_search);
    // Goes through the same path as the third button, so the owner window stays shut while that
    // button is locked.
    connect(m_search, &NameSearchBox::ownerOpened, this, [this] { pressButton(2); });

    m_status = new StatusPanels({7000, 0, 800}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);

    // m_loading lets showMonth set both controls without a listing per control; only its single
    // listDays call runs, with the final year and month.
    connect(m_year, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading) listDays(text, m_month->currentIndex());
    });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading) listDays(m_year->text(), index);
    });
    connect(m_days, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { pickDay(m_days->indexOfTopLevelItem(item)); });
    connect(m_races, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { pickRace(m_races->indexOfTopLevelItem(item)); });
    connect(m_races, &QTreeWidget::itemDoubleClicked, this, [this] { pressButton(0); });
    // The day list has one column, so any header click sorts it; the race list passes the clicked
    // column on.
    connect(m_days->header(), &QHeaderView::sectionClicked, this, [this](int) { sortDayList(); });
    connect(m_races->header(), &QHeaderView::sectionClicked, this, &frmMain::sortRaceList);
    // The tool tip follows the current row, and is empty when there is none or the index falls
    // outside m_raceRows.
    connect(m_races, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem*) {
        const int row = m_races->indexOfTopLevelItem(m_races->currentItem());
        m_races->setToolTip(row >= 0 && row < static_cast<int>(m_raceRows.size())
                                ? qs(RaceListToolTip(m_raceRows[static_cast<std::size_t>(row)]))
                                : QString());
    });
}

void frmMain::buildMenus() {
    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    settings->addAction(QStringLiteral("初期設定"), this, &frmMain::openSettingsDialog);
    settings->addAction(QStringLiteral("設定ファイル"), this, [this] { openExternal(qs(m_ctx.session.IniPath())); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    options->addAction(QStringLiteral("パドック"), this, &frmMain::openDownloadWindow);
    options->addAction(QStringLiteral("本日の変更"), this, [this] { openChangeList(); });
    options->addAction(QStringLiteral("買い目ファイル出力"), this, [this] { OpenBetList(m_ctx, this); });
    options->addSeparator();
    options->addAction(QStringLiteral("Brindlex"), this, &frmMain::runBrindlex);
    options->addAction(QStringLiteral("JRA-VAN DATA-LAB"), this, [this] { m_jvLink->JVSetUIProperties(); });
    options->setToolTipsVisible(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("開く"), this, [this] { ShowHelp(HelpMode::Open, m_ctx.dialogs, this); });
    help->addAction(QStringLiteral("閉じる"), this, [this] { ShowHelp(HelpMode::Close, m_ctx.dialogs, this); });
    help->addSeparator();
    help->addAction(QStringLiteral("JRA"), this,
                    [this] { m_ctx.dialogs.openExternally(QUrl(QStringLiteral("https://www.jra.go.jp/"))); });
    help->addSeparator();
    help->addAction(QStringLiteral("補足ファイル"), this, [this] {
        openExternal(QDir(qs(m_ctx.session.programFolder())).filePath(QStringLiteral("Velbrookjv補足.txt")));
    });
    help->addSeparator();
    help->addAction(QStringLiteral("Velbrook のページ"), this, [this] { m_ctx.dialogs.openExternally(ProjectPage()); });
    help->addAction(QStringLiteral("不具合・ご意見の連絡"), this,
                    [this] { m_ctx.dialogs.openExternally(QUrl(QStringLiteral(VELBROOK_ISSUES_URL))); });

    // A bare action on the menu bar; it closes the window through closeEvent, so the unsaved-bets
    // check still applies.
    QAction* close = menuBar()->addAction(QStringLiteral("閉じる(&X)"));
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// Finds an action of the menu bar by its text.
QAction* frmMain::menuAction(const QString& text) const { return FindMenuAction(*menuBar(), text); }

// Startup messages are shown as plain message boxes; false means the startup asked for the program
// to end.
bool frmMain::startJvLink() {
    JvStartupHost host{[this](const std::string& text) { m_ctx.dialogs.message(this, qs(text), BoxIcon::None); }};
    const JvStartupResult r =
        RunJvLinkStartup(*m_jvLink, m_ctx.session.identity().SoftwareId, m_ctx.session.clock(), host);
    return !r.endProgram;
}

// An empty month code lists nothing. The default progress report writes to panel 1 and repaints at
// once, since the listing runs on this thread and no paint event would arrive before it ends.
void frmMain::listDays(const QString& yearText, int monthIndex, const ListingProgress& progress) {
    const std::string month = MonthCode(monthIndex);
    if (month.empty()) return;
    // Both branches convert to ListingProgress, so a caller's report is used as given and only an
    // empty one is replaced.
    ListingProgress report = progress ? progress : [this](const std::string& text) {
        m_status->setPanel(1, qs(text));
        m_status->repaint();
    };
    std::optional<std::vector<std::string>> days =
        ListMeetingDays(m_ctx.session.folders(), yearText.toStdString(), month, report);
    if (!days) return;  // not a year of the store: the lists keep what they show
    // Cancelled before the grid is reset, so a race still loading from the old listing cannot fill
    // the grid afterwards.
    m_raceJob.cancel();
    m_raceSort.reset();
    m_grid->setGrid(MainRunnerGridLayout());
    m_raceRows.clear();
    fillRaceList();
    m_dayRows = std::move(*days);
    fillDayList();
    m_status->setPanel(1, QString());
}

void frmMain::showMonth(const QString& year, int monthIndex, const ListingProgress& progress) {
    // Signals still fire while m_loading is true, but the handlers then skip listing; the one
    // listDays call below lists with both values in place.
    m_loading = true;
    m_month->setCurrentIndex(monthIndex);
    m_year->setText(year);
    m_loading = false;
    listDays(year, monthIndex, progress);
}

// False when the store has no newest day or that day is not in the listed month; otherwise it
// picks the day and, if the day has races, its first race.
bool frmMain::showNewestRace() {
    const QString day = qs(NewestMeetingDay(m_ctx.session.folders()));
    if (day.isEmpty()) return false;
    // The day text is yyyymmdd: the first four characters are the year and the next two, as a
    // number, the month index passed to showMonth.
    showMonth(day.left(4), day.mid(4, 2).toInt());
    for (int row = 0; row < m_days->topLevelItemCount(); ++row) {
        if (m_days->topLevelItem(row)->text(0) != day) continue;
        m_days->setCurrentItem(m_days->topLevelItem(row));
        pickDay(row);
        if (m_races->topLevelItemCount() > 0) {
            m_races->setCurrentItem(m_races->topLevelItem(0));
            pickRace(0);
        }
        return true;
    }
    return false;
}

void frmMain::fillDayList() {
    // Updates are held off during the rebuild so the list repaints once rather than once per item.
    m_days->setUpdatesEnabled(false);
    m_days->clear();
    QList<QTreeWidgetItem*> items;
    for (const std::string& d : m_dayRows) items << new QTreeWidgetItem(QStringList{qs(d)});
    m_days->addTopLevelItems(items);
    m_days->setUpdatesEnabled(true);
}

void frmMain::fillRaceList() {
    const std::vector<Column> columns = RaceListColumns();
    m_races->setUpdatesEnabled(false);
    m_races->clear();
    QList<QTreeWidgetItem*> items;
    for (const RaceListRow& row : m_raceRows) {
        auto* item = new QTreeWidgetItem;
        // columns must hold at least kRaceListColumns entries, since each column's alignment is
        // read from it by index.
        for (int c = 0; c < kRaceListColumns; ++c) {
            item->setText(c, qs(RaceListText(row, c)));
            item->setTextAlignment(c, qtAlign(columns[static_cast<std::size_t>(c)].align) | Qt::AlignVCenter);
        }
        items << item;
    }
    m_races->addTopLevelItems(items);
    // The old tool tip described a row that is gone.
    m_races->setToolTip(QString());
    m_races->setUpdatesEnabled(true);
}

void frmMain::sortDayList() {
    // The rows are sorted in m_dayRows itself, so later day picks by row index read the sorted
    // order.
    m_daySort.sort(m_dayRows);
    fillDayList();
}

void frmMain::sortRaceList(int column) {
    // Column indexes outside the race list's columns are ignored.
    if (column < 0 || column >= kRaceListColumns) return;
    m_raceSort.sort(m_raceRows, column);
    fillRaceList();
}

void frmMain::pickDay(int row) {
    // The grid is reset even when the row is out of range, so a bad pick leaves an empty grid
    // rather than the old race.
    m_raceJob.cancel();  // a race of the day before must not fill the grid afterwards
    m_grid->setGrid(MainRunnerGridLayout());
    if (row < 0 || row >= static_cast<int>(m_dayRows.size())) return;
    const std::string date = m_dayRows[static_cast<std::size_t>(row)];
    m_raceRows = ListRacesOfDay(m_ctx.session.folders(), date);
    m_raceSort.reset();
    fillRaceList();
    // With no key, reloadPickedRace and openRaceWindow do nothing until a race of the new day is
    // picked.
    m_raceKey.clear();
    m_status->setPanel(1, qs(date));
}

void frmMain::pickRace(int row) {
    if (row < 0 || row >= static_cast<int>(m_raceRows.size())) return;
    const std::string key = m_raceRows[static_cast<std::size_t>(row)].DateBabaRace;
    m_raceKey = qs(key);
    m_races->setToolTip(qs(RaceListToolTip(m_raceRows[static_cast<std::size_t>(row)])));
    // The lambda captures by value what the load needs, so the worker does not read the session;
    // the second callback runs with the loaded race.
    m_raceJob.start([folders = m_ctx.session.folders(), settings = m_ctx.session.settings(),
                     key] { return LoadRace(folders, settings, RaceDayDir(key), key); },
                    [this](RaceState race) { showRace(std::move(race)); });
}

void frmMain::showRace(RaceState loaded) {
    // The session owns the race from here; the reference read back is what the grid and the
    // windows show.
    m_ctx.session.setRace(std::move(loaded));
    const RaceState& race = m_ctx.session.race();
    m_grid->setGrid(race.mainGrid);
    m_status->setPanel(1, qs(race.panel1));
    m_status->setPanel(2, qs(race.panel2));
    // An open race window follows the pick; otherwise the open-together box opens it.
    if (m_raceWindow || m_openRace->isChecked()) openRaceWindow();
    // An open odds window follows the pick too, and closes, saying why, on a race without odds;
    // without odds the odds box opens nothing and reports nothing.
    if (m_oddsWindow && !race.hasOdds()) {
        // An odds window left open on a race without odds would show the race before, so it
        // closes.
        m_oddsWindow->close();
        const std::string why = OddsViewerFor(race).message;
        if (!why.empty()) m_ctx.dialogs.message(this, qs(why), BoxIcon::Information);
    } else if (m_oddsWindow || (m_openOdds->isChecked() && race.hasOdds())) {
        openOddsWindow();
    }
}

// Busy while a race load of m_raceJob is running.
bool frmMain::raceLoading() const { return m_raceJob.busy(); }

// Returns at once when nothing loads; otherwise runs a nested event loop that takes no user input
// until raceLoadingChanged reports false.
void frmMain::waitForRace() {
    if (!raceLoading()) return;
    QEventLoop loop;
    connect(this, &frmMain::raceLoadingChanged, &loop, [&loop](bool busy) {
        if (!busy) loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void frmMain::pressButton(int index) {
    // Out-of-range indexes and disabled buttons do nothing, so updateLocks also gates presses made
    // from code, such as the name search and a double-click.
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    if (!m_buttons[static_cast<std::size_t>(index)]->isEnabled()) return;
    switch (index) {
        case 0:
            openRaceWindow();
            break;
        case 1: {
            // The odds viewer opens only when OddsViewerFor allows it; otherwise its message, if
            // any, explains why.
            const OddsViewerAction action = OddsViewerFor(m_ctx.session.race());
            if (action.open) {
                openOddsWindow();
            } else if (!action.message.empty()) {
                m_ctx.dialogs.message(this, qs(action.message), BoxIcon::Information);
            }
            break;
        }
        case 2:
            openModeless<frmFUKU>(m_fukuWindow);
            break;
        case 3:
            openPredictionWindow();
            break;
        case 4:
            openModeless<frmPay>(m_payWindow);
            break;
        case 5:
            openModeless<frmTOKU>(m_tokuWindow);
            break;
        case 6:
            OpenVoteLog(m_ctx, this);
            break;
        case 7:
            openMeetingInfoDownload();
            break;
        case 8:
            openModeless<frmINFO>(m_infoWindow);
            break;
        default:
            break;
    }
}

frmFUKU* frmMain::fukuWindow() const { return m_fukuWindow; }
frmPay* frmMain::payWindow() const { return m_payWindow; }
frmTOKU* frmMain::tokuWindow() const { return m_tokuWindow; }
frmINFO* frmMain::infoWindow() const { return m_infoWindow; }

template <typename Window>
void frmMain::openModeless(QPointer<Window>& window) {
    // One of each: a second press brings the open one to the front.
    if (!window) window = new Window(m_ctx, this);
    // A minimized window is restored first, as show and raise alone leave it minimized.
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmMain::openSettingsDialog() {
    // A modal dialog that lives on the stack and ends with this call.
    frmSet dialog(m_ctx, this);
    dialog.exec();
}

DownloadRunner::DayListRebuild frmMain::dayListRebuild() {
    // Handed to the download window so it can relist the days after storing new files; the month
    // text is read as a number and used as the month index.
    return [this](const QString& year, const QString& month, const ListingProgress& progress) {
        showMonth(year, month.toInt(), progress);
        // New files may bring new names and latest races.
        m_search->rebuild();
    };
}

void frmMain::openDownloadWindow() {
    if (!m_pdkWindow) {
        m_pdkWindow = new frmPDK(m_ctx, dayListRebuild(), this);
        // With WA_DeleteOnClose the window is destroyed on close, and the next open builds a new
        // one.
        m_pdkWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Application-modal, so no other window takes input while it is shown.
        m_pdkWindow->setWindowModality(Qt::ApplicationModal);
        connect(m_pdkWindow, &frmPDK::changesNoticed, this, &frmMain::changesNoticed);
        connect(m_pdkWindow, &frmPDK::raceDayFetched, this, &frmMain::raceDayFetched);
        connect(m_pdkWindow, &frmPDK::raceDayRunningChanged, this, [this](bool running) {
            // Never two download streams: the meeting-information download waits meanwhile.
            m_raceDayRunning = running;
            updateLocks();
        });
        // The destroyed handler releases the meeting-information button even if no final
        // running-false arrives before the window goes.
        connect(m_pdkWindow, &QObject::destroyed, this, [this] {
            m_raceDayRunning = false;
            updateLocks();
        });
    }
    m_pdkWindow->show();
    m_pdkWindow->raise();
    m_pdkWindow->activateWindow();
}

frmPDK* frmMain::downloadWindow() const { return m_pdkWindow; }

void frmMain::openChangeList(const std::string& date) {
    // An empty date means today by the session's clock.
    const std::string day = date.empty() ? TodayText(m_ctx.session.clock()) : date;
    if (!m_changesWindow) m_changesWindow = new frmChanges(m_ctx, this);
    // The day is reshown only when it changed or the list was hidden, so an open list of the same
    // day keeps what it shows.
    if (m_changesWindow->date() != day || m_changesWindow->isHidden()) m_changesWindow->showDay(day);
    m_changesWindow->show();
}

frmChanges* frmMain::changeList() const { return m_changesWindow; }

// Empty notice lists change nothing.
void frmMain::changesNoticed(const QString& date, const std::vector<ChangeNotice>& notices) {
    if (notices.empty()) return;
    QString text = QStringLiteral("本日の変更 ") + qs(ChangeNoticeText(notices.back()));
    // The last notice is shown with a count of the rest: three notices give the last one's text
    // followed by the count 2.
    if (notices.size() > 1) text += QStringLiteral(" ほか%1件").arg(notices.size() - 1);
    m_status->setPanel(1, text);
    // The list comes up without taking the focus from the window in use.
    if (!m_changesWindow) {
        m_changesWindow = new frmChanges(m_ctx, this);
        m_changesWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_changesWindow->addFresh(date.toStdString(), notices);
    m_changesWindow->show();

    // A change of the weather and going names the day and course only.
    auto concerns = [&notices](const std::string& raceKey) {
        return std::any_of(notices.begin(), notices.end(), [&](const ChangeNotice& n) {
            // A notice key matches every race key it is a prefix of, so a key naming only the day
            // and course reaches all races of that course; an empty notice key matches nothing.
            return !n.raceKey.empty() && raceKey.compare(0, n.raceKey.size(), n.raceKey) == 0;
        });
    };
    if (concerns(m_raceKey.toStdString())) reloadPickedRace();
    if (m_raceWindow && concerns(m_raceWindow->data().raceKey)) reloadRaceWindow();
    if (m_oddsWindow && m_oddsWindow->race() && concerns(m_oddsWindow->race()->raceKey)) refreshOddsWindow();
}

void frmMain::raceDayFetched(const RaceDayFetchReport& report) {
    // Only fetches that succeeded and stored at least one record lead to reloads.
    if (!report.succeeded || report.tally.stored == 0) return;
    const PlannedFetch& f = report.fetch;
    // An odds fetch names one race, matched exactly against the odds window's race.
    if (f.kind == RaceDayFetchKind::Odds && m_oddsWindow && m_oddsWindow->race() &&
        m_oddsWindow->race()->raceKey == f.key) {
        refreshOddsWindow();
    }
    auto resultsOf = [&f](const std::string& key) {
        // A results fetch lists the races it covers; a race is affected when its key is among
        // them.
        return f.kind == RaceDayFetchKind::Results && std::find(f.races.begin(), f.races.end(), key) != f.races.end();
    };
    if (resultsOf(m_raceKey.toStdString())) reloadPickedRace();
    if (m_raceWindow && resultsOf(m_raceWindow->data().raceKey)) reloadRaceWindow();
}

// Unlike showRace, this reload refreshes the grid and panel 2 only and opens no window.
void frmMain::reloadPickedRace() {
    const std::string key = m_raceKey.toStdString();
    if (key.empty()) return;
    m_raceJob.start([folders = m_ctx.session.folders(), settings = m_ctx.session.settings(),
                     key] { return LoadRace(folders, settings, RaceDayDir(key), key); },
                    [this](RaceState race) {
                        m_ctx.session.setRace(std::move(race));
                        m_grid->setGrid(m_ctx.session.race().mainGrid);
                        m_status->setPanel(2, qs(m_ctx.session.race().panel2));
                    });
}

void frmMain::reloadRaceWindow() {
    if (!m_raceWindow) return;
    const std::string key = m_raceWindow->data().raceKey;
    if (key.empty()) return;
    // InPlace keeps the race window where it is while it shows the fresh data.
    m_raceWindow->showRace(RaceDayDir(key), key, frmRACE::Bring::InPlace);
}

void frmMain::refreshOddsWindow() {
    if (!m_oddsWindow) return;
    // A build in progress may have read the store before the fetch: refresh once it is shown.
    if (m_oddsWindow->busy()) {
        m_oddsRefreshPending = true;
        return;
    }
    m_oddsWindow->refresh();
}

void frmMain::openMeetingInfoDownload() {
    // Runs as a modal dialog on the stack; its runner is read back after exec returns.
    frmKS window(m_ctx, this);
    const bool finished = window.exec() == QDialog::Accepted;
    // The window closes itself at the end: what it did stays in the status bar.
    // (Closed by the user, the download may still be ending: its result is not read then.)
    m_status->setPanel(2, qs(finished ? MeetingDownloadText(window.runner().lastResult(), false)
                                      : MeetingDownloadText(FlowResult{}, true)));
}

void frmMain::openRaceWindow() {
    // Needs a loaded race in the grid and a picked key; otherwise nothing opens.
    if (m_grid->grid().rowCount() == 0 || m_raceKey.isEmpty()) return;
    if (!m_raceWindow) {
        m_raceWindow = new frmRACE(m_ctx, this);
        // While the race window builds, the main controls stay locked; its destruction unlocks
        // them.
        connect(m_raceWindow, &frmRACE::busyChanged, this, &frmMain::lockWhileBuilding);
        connect(m_raceWindow, &QObject::destroyed, this, [this] { lockWhileBuilding(false); });
        connect(m_raceWindow, &frmRACE::oddsViewerRequested, this, &frmMain::openOddsWindow);
    }
    const std::string key = m_raceKey.toStdString();
    m_raceWindow->showRace(RaceDayDir(key), key);
}

frmRACE* frmMain::raceWindow() const { return m_raceWindow; }

void frmMain::openOddsWindow() {
    const RaceState& race = m_ctx.session.race();
    // Without odds nothing happens, and no odds window is made.
    if (!race.hasOdds()) return;
    if (!m_oddsWindow) {
        m_oddsWindow = new frmODDS(m_ctx, this);
        // When a build ends and a refresh was put off by refreshOddsWindow, the window is
        // refreshed once and the flag cleared.
        connect(m_oddsWindow, &frmODDS::busyChanged, this, [this](bool busy) {
            if (busy || !m_oddsRefreshPending) return;
            m_oddsRefreshPending = false;
            m_oddsWindow->refresh();
        });
    }
    m_oddsWindow->showRace(race.dayDir, race.raceKey, race.oddsKey);
}

frmODDS* frmMain::oddsWindow() const { return m_oddsWindow; }

void frmMain::openPredictionWindow() {
    if (!m_yosouWindow) {
        // The prediction window gets the first listed day only when it is made; an empty list
        // gives an empty day, and later opens reuse the same window.
        m_yosouWindow = new frmYosou(m_ctx, m_dayRows.empty() ? std::string() : m_dayRows.front(), this);
        m_yosouWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (m_yosouWindow->isMinimized()) m_yosouWindow->showNormal();
    m_yosouWindow->show();
    m_yosouWindow->raise();
    m_yosouWindow->activateWindow();
}

frmYosou* frmMain::predictionWindow() const { return m_yosouWindow; }

// Records whether the race window is building and applies it to the controls.
void frmMain::lockWhileBuilding(bool busy) {
    m_raceWindowBusy = busy;
    updateLocks();
}

void frmMain::updateLocks() {
    // Disabling the button row also disables every button in it, and a button of a disabled row
    // reports itself disabled, which pressButton checks.
    for (QWidget* w : std::initializer_list<QWidget*>{m_frame1, m_frame2, m_upDown, m_buttonRow}) {
        w->setEnabled(!m_raceWindowBusy);
    }
    // The meeting-information download waits during a race-day run; the row lock above can still
    // disable it too.
    m_buttons[7]->setEnabled(!m_raceDayRunning);
    // The lists also wait for a picked race.
    const bool lists = !m_raceWindowBusy && !m_raceJob.busy();
    m_days->setEnabled(lists);
    m_races->setEnabled(lists);
}

void frmMain::openExternal(const QString& path) {
    // When the path cannot be opened, it is shown in panel 2 instead.
    if (!m_ctx.dialogs.openExternally(QUrl::fromLocalFile(path))) {
        m_status->setPanel(2, path);
    }
}

void frmMain::runBrindlex() {
    const QDir folder(qs(m_ctx.session.programFolder()));
    // The first of the two names that is an executable file is started, detached, in the program
    // folder; if neither is, nothing happens.
    for (const QString& name : {QStringLiteral("Brindlex"), QStringLiteral("Brindlex.exe")}) {
        const QFileInfo tool(folder.filePath(name));
        if (tool.isFile() && tool.isExecutable()) {
            QProcess::startDetached(tool.absoluteFilePath(), {}, folder.absolutePath());
            return;
        }
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutGrowing();
}

void frmMain::layoutGrowing() {
    // The guard skips the layout before the grid exists and while minimized.
    if (!m_grid || isMinimized()) return;
    const QWidget* inner = centralWidget();
    const int gridLeft = m_grid->x();
    const int top = m_grid->y();
    // The grid takes whatever width the window has (it has no widest size).
    const int gridWidth = inner->width() - gridLeft - twipsToPixels(90);
    const int gridHeight = inner->height() - top - twipsToPixels(90);
    // The lists keep their widths and only grow downward, with a wider bottom margin than the
    // grid.
    const int listHeight = inner->height() - top - twipsToPixels(120);
    if (gridWidth > 0) m_grid->resize(gridWidth, m_grid->height());
    if (gridHeight > 0) m_grid->resize(m_grid->width(), gridHeight);
    if (listHeight > 0) {
        m_days->resize(m_days->width(), listHeight);
        m_races->resize(m_races->width(), listHeight);
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Bets not saved would end with the program: the user says whether they may.
    if (!MayDiscardBets(m_ctx, this)) {
        event->ignore();
        return;
    }
    // The load is cancelled and the session race cleared so no late result lands after the window
    // closes.
    m_raceJob.cancel();
    m_ctx.session.setRace(RaceState{});
    Settings& settings = m_ctx.session.settings();
    // The check boxes go into the settings in memory in every run; they are written to the ini
    // file only when the run may write.
    settings.OpenRACE = m_openRace->isChecked();
    settings.OpenODDS = m_openOdds->isChecked();
    if (!m_ctx.readOnly) {
        IniFile& ini = m_ctx.session.ini();
        savePlacement(*this, ini, placement_keys::kMain);
        SaveMainWindowSettings(ini, settings, m_ctx.session.identity());
    }
    ShowHelp(HelpMode::Close, m_ctx.dialogs, this);
    event->accept();
    // Closing the home window ends the program, whatever else is open.
    QApplication::closeAllWindows();
    Q_EMIT closed();
}

}  // namespace velbrook::gui
