/*
 * An odds viewer for one race. A left tab control holds the odds list, popularity and results
 * grids. A right tab control holds one matrix per bet type, the multi and popularity pair and
 * triple lists, and a movement chart. showRace and refresh build everything on a worker through
 * m_job into an OddsBuild, which render applies to the widgets. The menus, axis combos and marks
 * then redraw single parts at once from the kept m_race. m_marks outlives a race and feeds the
 * multi tables, and addBets turns highlighted cells into bets. A second job loads the chart, keyed
 * by race and chart type.
 */
#include "gui/odds/frmodds.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/app/window_placement.h"
#include "core/betting/bet_list.h"
#include "core/odds/odds_bets.h"
#include "core/odds/odds_combos.h"
#include "core/odds/odds_controls.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_window.h"
#include "core/race/load_race.h"
#include "gui/app/appcontext.h"
#include "gui/betting/frmipat.h"
#include "gui/odds/oddschart.h"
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

// What a worker hands over: the race loaded with its odds and every grid built from it.
struct OddsBuild {
    // Race comes from showRace and closes the window when the race has no odds. Refresh comes from
    // refresh and, for the race already shown, empties the multi and popularity lists.
    enum class Kind { Race, Refresh };
    Kind kind = Kind::Race;
    // Shared so that render can keep it as m_race.
    std::shared_ptr<const RaceState> race;
    OddsWindowData data;
    // The multi-odds tables the kept marks make for a new race; none when they make none.
    std::optional<ComboLists> multi;
};

namespace {

// Twips of the area above the tabs, and of the left tab control's width.
constexpr int kTopTwips = 1200;
constexpr int kLeftTabTwips = 5160;
// Without a stored placement the window opens at this size (twips): a 12-runner matrix in full.
constexpr int kDefaultWidth = 19200;
constexpr int kDefaultHeight = 11400;

// Indexed by BetType value: buildMenus casts the loop index to BetType, so this order must follow
// the enum.
constexpr std::array<const char16_t*, kBetTypeCount> kMenuCaptions{u"枠連(&Z)", u"馬連(&U)",   u"ワイド(&W)",
                                                                   u"馬単(&S)", u"３連複(&Y)", u"３連単(&Q)"};
// The index of each caption is the value kept in m_multiMode and cast to MultiMode.
constexpr std::array<const char16_t*, 4> kMultiCaptions{u"ボックス", u"フォーメーション", u"軸２頭ながし",
                                                        u"軸１頭ながし"};
// Option i stores i in the settings' OdzTime.
constexpr std::array<const char16_t*, 3> kTimeCaptions{u"最新", u"指定時間", u"発走前"};
// Index i becomes Command(i+1), laid out two to a row with even indexes on the left.
constexpr std::array<const char16_t*, 6> kButtonCaptions{u"更新",     u"印刷",   u"クリア",
                                                         u"買目追加", u"複人気", u"単人気"};
// The first six tabs are the matrices in BetType order, so setCurrentIndex(type) shows a type's
// matrix. buildTabs labels the later tabs with kMulti, kMulti3, kPopular, kPopular3 and kMovement,
// so those constants must follow the order in which the tabs are added.
constexpr std::array<const char16_t*, 11> kRightTabs{u"枠連",   u"馬連",     u"ワイド", u"馬単",   u"３連複", u"３連単",
                                                     u"マルチ", u"マルチ３", u"人気",   u"人気３", u"推移"};

// Made without a parent, since page() reparents it into its tab.
GridView* makeGrid(const QString& name) {
    auto* view = new GridView;
    view->setObjectName(name);
    view->setSelectionColor(QColor(0, 0, 255));
    view->setHeaderFontSize(10);
    return view;
}

// A tab page that the widget fills.
QWidget* page(QWidget* content, Qt::Alignment alignment = {}) {
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(3, 3, 3, 3);
    // Ownership passes to the page through Qt parenting before the layout adds the widget.
    content->setParent(w);
    // With a non-empty alignment the layout keeps the widget at its own size instead of stretching
    // it; the bracket matrix depends on this.
    box->addWidget(content, 1, alignment);
    return w;
}

void setItems(QComboBox& combo, const std::vector<std::string>& items) {
    // Clearing first means an empty vector leaves the combo empty; index-change signals fire while
    // items change unless the caller blocks them.
    combo.clear();
    for (const std::string& item : items) combo.addItem(qs(item));
}

// Keeps a stored index inside the combo: 25 on a 24-item list becomes 23, and any value on an
// empty list becomes 0.
int clampIndex(int value, const QComboBox& combo) { return std::clamp(value, 0, std::max(0, combo.count() - 1)); }

}  // namespace

frmODDS::frmODDS(AppContext& ctx, QWidget* main)
    : QMainWindow(main), m_ctx(ctx), m_main(main), m_job(*this), m_movementJob(*this) {
    // The update button is disabled while a build runs, so it cannot start a second one; refresh
    // also checks busy().
    m_job.onBusyChanged([this](bool busy) {
        m_buttons[0]->setEnabled(!busy);
        Q_EMIT busyChanged(busy);
    });
    setObjectName(QStringLiteral("frmODDS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    setWindowTitle(QStringLiteral("オッズビュア"));
    IniFile& ini = m_ctx.session.ini();
    restorePlacement(*this, ini, placement_keys::kOdds);
    // When the ini has no stored width, the window takes the default size that fits a full
    // 12-runner matrix.
    if (!ini.HasKey("Preview Window", "OddsWidth")) resize(twipsToPixels(kDefaultWidth), twipsToPixels(kDefaultHeight));
    // Loaded before the menus and controls, which read OddsView and the Odz fields for their
    // initial state.
    LoadOddsViewSettings(ini, m_ctx.session.settings());

    buildMenus();
    buildControls();
    // Must follow buildControls, which sets the central widget the tab controls live in.
    buildTabs();
    m_left->setCurrentIndex(0);
    // Matrix tabs sit at their BetType index, so this opens on the Umaren matrix.
    m_right->setCurrentIndex(static_cast<int>(BetType::Umaren));
    // m_right now exists, so the first layout takes effect.
    layoutGrowing();
}

frmODDS::~frmODDS() = default;

void frmODDS::buildMenus() {
    AddMainMenuAction(*menuBar(), m_main);
    const Settings& settings = m_ctx.session.settings();
    for (int t = 0; t < kBetTypeCount; ++t) {
        const auto type = static_cast<BetType>(t);
        QMenu* menu = menuBar()->addMenu(QString::fromUtf16(kMenuCaptions[static_cast<std::size_t>(t)]));
        auto* group = new QActionGroup(menu);
        // One checkable, mutually exclusive action per mode; the checked one is the OddsView mode
        // stored for this type.
        const std::vector<std::string> items = MatrixModeItems(type);
        for (std::size_t mode = 0; mode < items.size(); ++mode) {
            QAction* item = menu->addAction(qs(items[mode]));
            item->setCheckable(true);
            item->setChecked(static_cast<int>(mode) == settings.OddsView[static_cast<std::size_t>(t)]);
            group->addAction(item);
            // setMatrixMode checks the captured mode again against the type's mode count.
            connect(item, &QAction::triggered, this,
                    [this, type, mode] { setMatrixMode(type, static_cast<int>(mode)); });
        }
        // Kept so that modeAction can find a mode's action by index.
        m_modeMenus[static_cast<std::size_t>(t)] = group;
    }
    connect(menuBar()->addAction(QStringLiteral("閉じる(&X)")), &QAction::triggered, this, &QWidget::close);
}

void frmODDS::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Settings& settings = m_ctx.session.settings();

    auto* frame1 = new QGroupBox(QStringLiteral("マルチオッズ"), central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(tw(60, 30, 3240, 1095));
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf16(kMultiCaptions[static_cast<std::size_t>(i)]), frame1);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // A two-by-two layout: even indexes on the left, the first two on the upper row.
        option->setGeometry(tw(i % 2 == 0 ? 120 : 1500, i < 2 ? 270 : 660, i % 2 == 0 ? 1380 : 1700, 330));
        m_multi[static_cast<std::size_t>(i)] = option;
        // Only clicked is connected, not toggled, so the setChecked below does not run
        // multiSelect.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            m_multiMode = i;
            multiSelect();
        });
    }
    m_multi[0]->setChecked(true);

    auto* frame2 = new QGroupBox(QStringLiteral("オッズ読込時間指定"), central);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(tw(3360, 30, 3480, 1095));
    const std::array<QRect, 3> timeAt{tw(120, 270, 720, 330), tw(840, 270, 1080, 330), tw(840, 660, 1080, 330)};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf16(kTimeCaptions[static_cast<std::size_t>(i)]), frame2);
        option->setObjectName(QStringLiteral("Option2_%1").arg(i));
        option->setGeometry(timeAt[static_cast<std::size_t>(i)]);
        m_time[static_cast<std::size_t>(i)] = option;
        // Kept in memory only: the odds are read again at "更新" or with the next race.
        connect(option, &QRadioButton::clicked, this,
                [this, i] { m_ctx.session.settings().OdzTime = static_cast<std::int16_t>(i); });
    }
    // A stored OdzTime outside 0 to 2 is clamped; for example, 5 checks the third option.
    m_time[static_cast<std::size_t>(std::clamp<int>(settings.OdzTime, 0, 2))]->setChecked(true);

    const std::array<QRect, 5> comboAt{tw(1920, 255, 720, 330), tw(2700, 255, 720, 330), tw(1920, 645, 1500, 330),
                                       tw(90, 255, 2220, 330), tw(90, 645, 2220, 330)};
    auto* frame3 = new QGroupBox(QStringLiteral("３連複・３連単　軸指定"), central);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(tw(6900, 30, 2400, 1095));
    for (int i = 0; i < 5; ++i) {
        // The first three combos (hour, minute, start) sit in the time frame, and the two axis
        // lists sit in frame3.
        auto* combo = new QComboBox(i < 3 ? frame2 : frame3);
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->setGeometry(comboAt[static_cast<std::size_t>(i)]);
        combo->setMaxVisibleItems(19);
        m_combos[static_cast<std::size_t>(i)] = combo;
    }
    setItems(*m_combos[0], OddsHourItems());
    setItems(*m_combos[1], OddsMinuteItems());
    setItems(*m_combos[2], OddsStartItems());
    // Pointers into the settings, matched by index to combos 0 to 2.
    std::array<std::int16_t*, 3> timeFields{&settings.OdzHour, &settings.OdzMinute, &settings.OdzStart};
    for (std::size_t i = 0; i < 3; ++i) {
        QComboBox* combo = m_combos[i];
        // The index is set before connecting, so restoring the stored value does not write it
        // back.
        combo->setCurrentIndex(clampIndex(*timeFields[i], *combo));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            Settings& s = m_ctx.session.settings();
            // The pointers are taken again from the live settings, since timeFields is a local
            // array gone by the time the slot runs.
            std::array<std::int16_t*, 3> fields{&s.OdzHour, &s.OdzMinute, &s.OdzStart};
            // A cleared combo reports -1, which is not stored.
            if (index >= 0) *fields[i] = static_cast<std::int16_t>(index);
        });
    }
    // The axis lists name the runners; the drop-down is as wide as the names need.
    for (std::size_t i = 3; i < 5; ++i) {
        m_combos[i]->view()->setMinimumWidth(twipsToPixels(3000));
        const BetType type = i == 3 ? BetType::Sanrenpuku : BetType::Sanrentan;
        // Item 0 is the bet type's name, so an axis index of 0 means no horse. axisPicked, render
        // and setMatrixMode all treat 0 as no axis.
        m_combos[i]->addItem(
            QString::fromUtf8(BetTypeText(type).data(), static_cast<qsizetype>(BetTypeText(type).size())));
        // fillAxisCombos blocks this signal while it refills, so only the user's picks redraw
        // through axisPicked.
        connect(m_combos[i], &QComboBox::currentIndexChanged, this,
                [this, type](int horse) { axisPicked(type, horse); });
    }

    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromUtf16(kButtonCaptions[static_cast<std::size_t>(i)]), central);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        // Two columns 1320 twips apart and rows 360 twips apart; for example, i = 3 lands at x
        // 10680, y 420.
        b->setGeometry(tw(i % 2 == 0 ? 9360 : 10680, 60 + (i / 2) * 360, 1260, 345));
        m_buttons[static_cast<std::size_t>(i)] = b;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &frmODDS::refresh);
    connect(m_buttons[1], &QPushButton::clicked, this, &frmODDS::printPreview);
    connect(m_buttons[2], &QPushButton::clicked, this, &frmODDS::clearMarks);
    connect(m_buttons[3], &QPushButton::clicked, this, &frmODDS::addBets);
    connect(m_buttons[4], &QPushButton::clicked, this, [this] { showPopular(0); });
    connect(m_buttons[5], &QPushButton::clicked, this, [this] { showPopular(1); });

    // Six 1500-twip panels and a last one given 0; render fills panels 1 to 7 from d.show.panels.
    m_status = new StatusPanels({1500, 1500, 1500, 1500, 1500, 1500, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setPanelAlignment(Qt::AlignCenter);
    // Panel 7, the last, is left-aligned and raised, unlike the centred others.
    m_status->setPanelAlignment(7, Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setPanelRaised(7);
    setStatusBar(m_status);
}

void frmODDS::buildTabs() {
    QWidget* central = centralWidget();
    m_left = new QTabWidget(central);
    m_left->setObjectName(QStringLiteral("SSTab1"));
    m_right = new QTabWidget(central);
    m_right->setObjectName(QStringLiteral("SSTab2"));

    const std::array<const char16_t*, 3> leftCaptions{u"オッズ", u"人気", u"成績"};
    for (std::size_t i = 0; i < 3; ++i) {
        m_side[i] = makeGrid(QStringLiteral("MSFlexGrid4_%1").arg(i));
        m_left->addTab(page(m_side[i]), QString::fromUtf16(leftCaptions[i]));
    }
    // Only the odds list gets its layout up front; the popularity and results grids stay empty
    // until render.
    m_side[0]->setGrid(OddsListLayout());
    // The marks columns set and clear the finishing marks; the odds columns take highlights.
    m_side[0]->setMarkRule([this](Grid& g, int row, int col) {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(col);
        // m_marksChanged carries the outcome to markClicked, which resets it and rebuilds the
        // multi tables only when it is set.
        if (col >= kOddsColMark1 && col <= kOddsColMark3) {
            m_marksChanged = ToggleMarkCell(g, m_marks, r, c);
            return m_marksChanged;
        }
        return ToggleHighlight(g, OddsGridKind::OddsList, r, c);
    });
    connect(m_side[0], &GridView::cellClicked, this, &frmODDS::markClicked);
    connect(m_side[0], &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { showHorse(index.row()); });

    for (int t = 0; t < kBetTypeCount; ++t) {
        GridView* view = makeGrid(QStringLiteral("MSFlexGrid1_%1").arg(t));
        view->setSortRule({});
        view->setMarkRule([](Grid& g, int row, int col) {
            return ToggleHighlight(g, OddsGridKind::Matrix, static_cast<std::size_t>(row),
                                   static_cast<std::size_t>(col));
        });
        m_matrixViews[static_cast<std::size_t>(t)] = view;
        // The bracket matrix keeps its own size; the others fill their tab.
        m_right->addTab(t == 0 ? page(view, Qt::AlignLeft | Qt::AlignTop) : page(view),
                        QString::fromUtf16(kRightTabs[static_cast<std::size_t>(t)]));
    }
    // Index 0 of m_pairs and m_triples backs the multi tabs, and index 1 the popularity tabs.
    for (int i = 0; i < 2; ++i) {
        m_pairs[static_cast<std::size_t>(i)] = makeGrid(QStringLiteral("MSFlexGrid2_%1").arg(i));
        m_triples[static_cast<std::size_t>(i)] = makeGrid(QStringLiteral("MSFlexGrid3_%1").arg(i));
        m_pairs[static_cast<std::size_t>(i)]->setMarkRule([](Grid& g, int row, int col) {
            return ToggleHighlight(g, OddsGridKind::PairList, static_cast<std::size_t>(row),
                                   static_cast<std::size_t>(col));
        });
        m_triples[static_cast<std::size_t>(i)]->setMarkRule([](Grid& g, int row, int col) {
            return ToggleHighlight(g, OddsGridKind::TripleList, static_cast<std::size_t>(row),
                                   static_cast<std::size_t>(col));
        });
    }
    m_right->addTab(page(m_pairs[0]), QString::fromUtf16(kRightTabs[kMulti]));
    m_right->addTab(page(m_triples[0]), QString::fromUtf16(kRightTabs[kMulti3]));
    m_right->addTab(page(m_pairs[1]), QString::fromUtf16(kRightTabs[kPopular]));
    m_right->addTab(page(m_triples[1]), QString::fromUtf16(kRightTabs[kPopular3]));
    // Gives all four lists their empty layouts before any race.
    emptyLists();

    m_chart = new OddsChart;
    m_chart->setObjectName(QStringLiteral("OddsChart"));
    m_right->addTab(page(m_chart), QString::fromUtf16(kRightTabs[kMovement]));
    // A tab switch and a change of chart type both go through requestMovement, which loads only on
    // the movement tab and when the race/type key has changed.
    connect(m_right, &QTabWidget::currentChanged, this, [this] { requestMovement(); });
    connect(m_chart, &OddsChart::typeChanged, this, [this] { requestMovement(); });
}

QAction* frmODDS::menuAction(const QString& text) const { return FindMenuAction(*menuBar(), text); }

QAction* frmODDS::modeAction(BetType type, int mode) const {
    const QList<QAction*> items = m_modeMenus.at(static_cast<std::size_t>(type))->actions();
    // Returns null for an out-of-range mode.
    return mode >= 0 && mode < items.size() ? items[mode] : nullptr;
}

void frmODDS::showRace(const std::string& dayDir, const std::string& raceKey, const std::string& oddsKey) {
    // Kept for refresh, which reloads the race from these keys.
    m_dayDir = dayDir;
    m_raceKey = raceKey;
    OddsWindowOptions options;
    const Settings& settings = m_ctx.session.settings();
    std::copy_n(settings.OddsView.begin(), kBetTypeCount, options.modes.begin());
    // The current marks carry over into the multi tables of the new race.
    options.marks = m_marks;
    // Order 0 asks for the popularity tables in a race build; refresh resets this field.
    options.popularOrder = 0;
    // The worker loads a race of its own: nothing it reads is shared with the GUI thread.
    auto work = [folders = m_ctx.session.folders(), settings, dayDir, raceKey, oddsKey, options,
                 multi = static_cast<MultiMode>(m_multiMode)] {
        auto race = std::make_shared<RaceState>(LoadRaceOddsAt(folders, settings, dayDir, raceKey, oddsKey));
        auto build = std::make_shared<OddsBuild>();
        // Without odds only the race is handed back, and render then closes the window.
        if (race->hasOdds()) {
            build->data = BuildOddsWindow(*race, options);
            build->multi = MultiSelect(*race, multi, options.marks);
        }
        build->race = std::move(race);
        return build;
    };
    // The same job serves refresh, so both share the busy state that disables the update button.
    m_job.start(std::move(work), [this](std::shared_ptr<OddsBuild> build) { render(std::move(build)); });
}

void frmODDS::refresh() {
    // Nothing to refresh before a race is shown, and only one build runs at a time.
    if (m_raceKey.empty() || busy()) return;
    OddsWindowOptions options;
    const Settings& settings = m_ctx.session.settings();
    std::copy_n(settings.OddsView.begin(), kBetTypeCount, options.modes.begin());
    // Unlike showRace, the current axis picks go into the build; index 0 is the caption entry.
    options.trioAxis = m_combos[3]->currentIndex();
    options.trifectaAxis = m_combos[4]->currentIndex();
    options.marks = m_marks;
    options.popularOrder.reset();
    // The race loaded anew with its odds at the time the options now choose.
    auto work = [folders = m_ctx.session.folders(), settings, dayDir = m_dayDir, raceKey = m_raceKey, options] {
        auto race = std::make_shared<RaceState>(LoadRace(folders, settings, dayDir, raceKey));
        auto build = std::make_shared<OddsBuild>();
        build->kind = OddsBuild::Kind::Refresh;
        // There is no hasOdds check here, and render does not close the window for a Refresh.
        build->data = BuildOddsWindow(*race, options);
        build->race = std::move(race);
        return build;
    };
    m_job.start(std::move(work), [this](std::shared_ptr<OddsBuild> build) { render(std::move(build)); });
}

void frmODDS::render(std::shared_ptr<OddsBuild> build) {
    // A Refresh counts as a new race only when no race is kept or its key differs.
    const bool newRace = build->kind == OddsBuild::Kind::Race || !m_race || m_race->raceKey != build->race->raceKey;
    // A new race without odds closes the window before anything is replaced.
    if (build->kind == OddsBuild::Kind::Race && !build->race->hasOdds()) {
        close();
        return;
    }
    m_race = build->race;
    const OddsWindowData& d = build->data;
    // Repaints are held until every grid and panel has been replaced.
    setUpdatesEnabled(false);

    setWindowTitle(d.show.caption.empty() ? QStringLiteral("オッズビュア") : qs(d.show.caption));
    m_side[0]->setGrid(d.show.oddsList);
    m_side[1]->setGrid(d.show.popularity);
    m_side[2]->setGrid(d.show.payouts);
    for (int p = 0; p < 7; ++p) m_status->setPanel(p + 1, qs(d.show.panels[static_cast<std::size_t>(p)]));

    // Only the pair-type matrices up to Umatan are drawn here; the triples follow once the axis
    // combos are set.
    for (int t = 0; t <= static_cast<int>(BetType::Umatan); ++t) {
        drawMatrix(static_cast<BetType>(t), d.matrices[static_cast<std::size_t>(t)]);
    }
    // Axis combos are refilled only for a new race, so a refresh keeps the chosen axes.
    if (newRace) fillAxisCombos(d.favourite);
    // A triple matrix without a chosen axis keeps what it shows.
    for (BetType t : {BetType::Sanrenpuku, BetType::Sanrentan}) {
        const int axis = m_combos[t == BetType::Sanrenpuku ? 3 : 4]->currentIndex();
        if (axis > 0) drawMatrix(t, d.matrices[static_cast<std::size_t>(t)]);
    }

    // For a refresh of the same race the multi and popularity lists are emptied, not rebuilt.
    if (newRace) {
        m_pairs[1]->setGrid(d.popularPairs ? *d.popularPairs : PairListLayout());
        m_triples[1]->setGrid(d.popularTriples ? *d.popularTriples : TripleListLayout());
        // The marks stay with a new race; the tables they make follow it.
        m_pairs[0]->setGrid(build->multi ? build->multi->pairs : PairListLayout());
        m_triples[0]->setGrid(build->multi ? build->multi->triples : TripleListLayout());
    } else {
        emptyLists();
    }
    setUpdatesEnabled(true);

    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    // Raised and activated only on the first show or a new race, so a refresh of the same race
    // does not take focus.
    if (!m_shownOnce || newRace) {
        raise();
        activateWindow();
    }
    m_shownOnce = true;
    // The chart follows the race and its newest snapshots; one still coming is of the race before.
    m_movementJob.cancel();
    // Clearing the key forces requestMovement to load again, even for the same race and type.
    m_movementFor.clear();
    requestMovement();
    Q_EMIT shown();
}

void frmODDS::drawMatrix(BetType type, std::optional<OddsMatrix> matrix) {
    if (!matrix) return;  // the type's odds are missing: the grid keeps what it shows
    const auto t = static_cast<std::size_t>(type);
    GridView* view = m_matrixViews[t];
    // The matrix is kept in m_matrices, and addBets reads it there with the view's highlighted
    // cells.
    view->setGrid(matrix->grid, matrix->header);
    m_matrices[t] = std::move(matrix);
    if (type == BetType::Wakren) {
        // Every cell in view, no scroll bars: the size of its contents.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The fixed size comes from the content. Width is both frames plus every column, height is
        // both frames plus the header plus rows times the default row height. For example, a frame
        // of 1, nine 40-pixel columns, ten 20-pixel rows and a 24-pixel header give 362 by 226.
        int width = 2 * view->frameWidth();
        for (int c = 0; c < view->model()->columnCount(); ++c) width += view->columnWidth(c);
        const int height = 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height() +
                           view->model()->rowCount() * view->verticalHeader()->defaultSectionSize();
        view->setFixedSize(width, height);
    }
}

void frmODDS::fillAxisCombos(int favourite) {
    for (BetType type : {BetType::Sanrenpuku, BetType::Sanrentan}) {
        QComboBox* combo = m_combos[type == BetType::Sanrenpuku ? 3 : 4];
        // Signals are blocked so that refilling and selecting do not fire axisPicked; render draws
        // the triples itself right after. A favourite of 0 or one past the list selects the
        // caption entry.
        const QSignalBlocker block(combo);
        setItems(*combo, AxisItems(*m_race, type));
        // The matrices come drawn around the favourite.
        combo->setCurrentIndex(favourite > 0 && favourite < combo->count() ? favourite : 0);
    }
}

void frmODDS::axisPicked(BetType type, int horse) {
    // Index 0 (the caption) or having no race draws nothing.
    if (horse <= 0 || !m_race) return;
    drawMatrix(type,
               MatrixUma(*m_race, m_ctx.session.settings().OddsView[static_cast<std::size_t>(type)], type, horse));
    // Switches to the type's matrix tab, whose index equals the BetType value.
    m_right->setCurrentIndex(static_cast<int>(type));
}

void frmODDS::setMatrixMode(BetType type, int mode) {
    const auto t = static_cast<std::size_t>(type);
    // The bracket type has its own mode count.
    const int modes = type == BetType::Wakren ? kBracketMatrixModes : kMatrixModes;
    if (mode < 0 || mode >= modes) return;
    // Stored in the settings held in memory; closeEvent passes them to SaveOddsWindowSettings
    // unless read-only.
    m_ctx.session.settings().OddsView[t] = static_cast<std::int16_t>(mode);
    // Keeps the menu check in step when the call does not come from the menu itself.
    if (QAction* item = modeAction(type, mode)) item->setChecked(true);
    if (m_race) {
        int axis = 0;
        if (type == BetType::Sanrenpuku || type == BetType::Sanrentan) {
            axis = m_combos[type == BetType::Sanrenpuku ? 3 : 4]->currentIndex();
        }
        // A triple matrix is drawn only around a chosen axis.
        if (axis > 0 || (type != BetType::Sanrenpuku && type != BetType::Sanrentan)) {
            drawMatrix(type, MatrixUma(*m_race, mode, type, axis));
        }
    }
    m_right->setCurrentIndex(static_cast<int>(type));
}

void frmODDS::markClicked() {
    // Clicks outside the mark columns, or clicks that left the marks unchanged, skip the rebuild.
    if (!m_marksChanged) return;
    m_marksChanged = false;
    multiSelect();
}

void frmODDS::multiSelect() {
    if (!m_race) return;
    std::optional<ComboLists> lists = MultiSelect(*m_race, static_cast<MultiMode>(m_multiMode), m_marks);
    if (!lists) return;  // too few marks: the tables keep what they show
    m_pairs[0]->setGrid(std::move(lists->pairs));
    m_triples[0]->setGrid(std::move(lists->triples));
}

void frmODDS::showHorse(int row) {
    const Grid& list = m_side[0]->grid();
    if (!m_race || row < 0 || static_cast<std::size_t>(row) >= list.rowCount()) return;
    // The horse number is parsed from the row's shown text, so a sorted list still gives the
    // clicked row's horse; non-numeric text gives 0 and stops here.
    const int horse = qs(list.text(static_cast<std::size_t>(row), kOddsColUma)).trimmed().toInt();
    if (horse <= 0) return;
    std::optional<ComboLists> lists = MultiUma(*m_race, horse);
    if (!lists) return;
    m_pairs[0]->setGrid(std::move(lists->pairs));
    m_triples[0]->setGrid(std::move(lists->triples));
    m_right->setCurrentIndex(kMulti);
}

void frmODDS::showPopular(int order) {
    if (!m_race) return;
    // Each list is replaced only when it is built; order 1 also switches to the popularity tab,
    // while order 0 stays on the current one.
    if (std::optional<Grid> pairs = NinkiList(*m_race, order)) m_pairs[1]->setGrid(std::move(*pairs));
    if (std::optional<Grid> triples = NinkiList3(*m_race, order)) m_triples[1]->setGrid(std::move(*triples));
    if (order == 1) m_right->setCurrentIndex(kPopular);
}

void frmODDS::clearMarks() {
    // The marks are cleared through the model's edit, which hands over the grid the view shows.
    m_side[0]->gridModel().edit([this](Grid& g) {
        ClearMarks(g, m_marks);
        return true;
    });
}

void frmODDS::emptyLists() {
    for (GridView* v : m_pairs) v->setGrid(PairListLayout());
    for (GridView* v : m_triples) v->setGrid(TripleListLayout());
}

void frmODDS::addBets() {
    if (!m_race) return;
    // The highlighted cells of every grid, read from the grids as shown (the lists may be sorted).
    OddsHighlights h;
    h.oddsList = &m_side[0]->grid();
    h.oddsListCells = HighlightedCells(*h.oddsList, OddsGridKind::OddsList);
    for (std::size_t i = 0; i < 2; ++i) {
        h.pairLists[i] = &m_pairs[i]->grid();
        h.pairCells[i] = HighlightedCells(*h.pairLists[i], OddsGridKind::PairList);
        h.tripleLists[i] = &m_triples[i]->grid();
        h.tripleCells[i] = HighlightedCells(*h.tripleLists[i], OddsGridKind::TripleList);
    }
    for (std::size_t t = 0; t < m_matrices.size(); ++t) {
        if (!m_matrices[t]) continue;
        h.matrices[t] = &*m_matrices[t];
        // The cells come from the view's grid, and the matching matrix from m_matrices; types
        // never drawn are skipped.
        h.matrixCells[t] = HighlightedCells(m_matrixViews[t]->grid(), OddsGridKind::Matrix);
    }
    const std::vector<BetPick> picks = KaimeCollect(h, BetRaceOf(*m_race));
    Session& session = m_ctx.session;
    // The bet list comes first: its load sets the unit stake the new rows take.
    frmIPAT& betList = OpenBetList(m_ctx, m_main);
    const BetAddSummary added = AddBets(session.bets(), picks, UnitStake(session.settings()));
    if (added.full > 0) {
        // Once, however many cells found the list full.
        m_ctx.dialogs.message(this, qs(kBetListFullMessage), BoxIcon::Critical);
    }

    // Every highlighted cell is reset, sent or not.
    auto reset = [](GridView& view, const std::vector<CellRef>& cells) {
        if (cells.empty()) return;
        view.gridModel().edit([&cells](Grid& g) {
            ResetHighlights(g, cells);
            return true;
        });
        view.clearSelection();
    };
    reset(*m_side[0], h.oddsListCells);
    for (std::size_t i = 0; i < 2; ++i) {
        reset(*m_pairs[i], h.pairCells[i]);
        reset(*m_triples[i], h.tripleCells[i]);
    }
    for (std::size_t t = 0; t < m_matrices.size(); ++t) reset(*m_matrixViews[t], h.matrixCells[t]);
    // Reloaded after AddBets so that it shows the new rows.
    betList.reload();
    // Shows the number added and the list's new total for 8000 ms.
    m_status->showMessage(
        QStringLiteral("買目を%1件追加しました（全%2件）").arg(added.added).arg(session.bets().size()), 8000);
}

void frmODDS::requestMovement() {
    // Nothing loads unless a race is kept and the movement tab is current.
    if (!m_race || m_right->currentIndex() != kMovement) return;
    const MovementType type = m_chart->type();
    // The key is the race key plus the chart type: key K with type 2 gives "K/2". An equal key
    // means the chart already shows or is loading that pair.
    const std::string wanted = m_race->raceKey + "/" + std::to_string(static_cast<int>(type));
    if (wanted == m_movementFor) return;
    m_movementFor = wanted;
    m_chart->clear(QStringLiteral("読み込み中…"));
    // The names of the race asked for, whatever is shown when the chart comes.
    std::vector<std::string> names(1);
    for (int h = 1; h <= m_race->RaceTosu; ++h) {
        const SyussoUma* u = m_race->uma(h);
        names.push_back(u ? u->Bamei : std::string());
    }
    m_movementJob.start([folders = m_ctx.session.folders(), key = m_race->raceKey,
                         type] { return BuildOddsMovement(folders, key, type, 10); },
                        [this, names = std::move(names)](OddsMovement movement) {
                            m_chart->setMovement(std::move(movement), names);
                            Q_EMIT movementShown();
                        });
}

void frmODDS::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutGrowing();
}

void frmODDS::layoutGrowing() {
    // m_right is null until buildTabs, and resize events can come before it.
    if (!m_right || isMinimized()) return;
    const QWidget* inner = centralWidget();
    const int top = twipsToPixels(kTopTwips);
    // The tabs fill the space below the 1200-twip control area, leaving 60 twips at the bottom.
    const int height = inner->height() - top - twipsToPixels(60);
    const int leftWidth = twipsToPixels(kLeftTabTwips);
    // The right tabs start after a 60-twip margin, the left tabs and another 60-twip gap.
    const int rightLeft = twipsToPixels(60) + leftWidth + twipsToPixels(60);
    const int rightWidth = inner->width() - rightLeft - twipsToPixels(60);
    if (height > 0) m_left->setGeometry(twipsToPixels(60), top, leftWidth, height);
    if (height > 0 && rightWidth > 0) m_right->setGeometry(rightLeft, top, rightWidth, height);
}

void frmODDS::closeEvent(QCloseEvent* event) {
    // Both jobs are cancelled on close, before the placement and settings are written.
    m_job.cancel();
    m_movementJob.cancel();
    if (!m_ctx.readOnly) {
        IniFile& ini = m_ctx.session.ini();
        savePlacement(*this, ini, placement_keys::kOdds);
        SaveOddsWindowSettings(ini, m_ctx.session.settings());
    }
    event->accept();
}

void frmODDS::printPreview() {
    // The matrices, and the lists of the multi and popularity tabs the same way: their grid whole.
    QWidget* shown = m_right->currentWidget();
    // The first GridView under the current tab page; a page without one prints nothing.
    GridView* view = shown ? shown->findChild<GridView*>() : nullptr;
    if (!view) return;
    view->clearSelection();
    // The title is empty when no race is kept.
    OpenPrintPreview(m_ctx, this, *view, qs(m_race ? m_race->printTitle : std::string()));
}

}  // namespace velbrook::gui
