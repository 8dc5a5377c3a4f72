#include "gui/prediction/frmyosou.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/app/session.h"
#include "core/betting/bet_list.h"
#include "core/prediction/backtest.h"
#include "core/prediction/day_prediction.h"
#include "core/prediction/stat_tables.h"
#include "core/prediction/table_compile.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "gui/app/frmmain.h"
#include "gui/betting/frmipat.h"
#include "gui/prediction/predictiontables.h"
#include "gui/prediction/racepredict.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The demo weekend's second day.
constexpr const char* kDay = "20240602";

void clickCell(GridView& v, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    v.scrollTo(v.model()->index(row, column));
    const QRect r = v.visualRect(v.model()->index(row, column));
    QTest::mouseClick(v.viewport(), button, {}, r.center());
}

Rgb backOf(const GridView& v, std::size_t row, std::size_t column) {
    return v.grid().cell(row, column).back.value_or(kWhite);
}

// The top-level window of this class shown now, or nullptr.
template <class W>
W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<W*>(w); p && p->isVisible()) return p;
    }
    return nullptr;
}

bool waitDay(frmYosou& y) {
    return QTest::qWaitFor([&] { return !y.busy(); }, 60000);
}

// The first race row and line column of a grid whose cell holds a whole line of `length`.
std::optional<CellRef> lineCell(const Grid& g, std::size_t length, std::size_t after = 0) {
    std::size_t seen = 0;
    for (std::size_t r = 0; r + 1 < g.rowCount(); ++r) {
        for (std::size_t c = 3; c <= 10; ++c) {
            if (g.text(r, c).size() == length && seen++ >= after) return CellRef{r, c};
        }
    }
    return std::nullopt;
}

// The main window's day list on the demo weekend's second day.
bool pickDemoDay(frmMain& w) {
    if (!w.showNewestRace()) return false;
    for (int r = 0; r < w.dayList().topLevelItemCount(); ++r) {
        if (w.dayList().topLevelItem(r)->text(0) == qs(kDay)) {
            w.pickDay(r);
            return w.raceList().topLevelItemCount() > 0;
        }
    }
    return false;
}

// The session's tables, as the windows read them.
const StatTables& tablesOf(guitest::GuiStore& g) { return *PredictionTables(g.store.session()); }

// Tables compiled from the demo weekend into the session's program folder: the shipped
// date-number rows hold no key of its dates, these hold the keys of its placed horses.
void compileWeekend(guitest::GuiStore& g) {
    CompileOptions options;
    options.from = "20240601";
    options.to = "20240602";
    const CompileResult compiled = CompileTables(g.store.session().folders(), options);
    QVERIFY(compiled.races > 0);
    QCOMPARE(WriteCompiledTables(g.store.session().programFolder(), compiled.tables), std::string());
    QVERIFY(ReloadPredictionTables(g.store.session())->source(TableFamily::DateNumber).compiled);
}

}  // namespace

// The prediction window on the demo store: the twelve grids of a day with their scoring and
// totals, the "ＤＲ" axis by popularity, highlighted lines sent as bets, the backtest tab, and the
// race window's prediction tabs with Combo 5's axis.
class FrmYosouTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void theDayFillsEveryTabWithScoresAndTotals() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        compileWeekend(g);
        frmYosou y(g.ctx, kDay);
        y.show();
        QCOMPARE(y.windowTitle(), qs("オッズ予想"));
        QCOMPARE(y.yearText().text(), qs("2024"));
        QCOMPARE(y.combo(1).currentText(), qs("06"));
        QCOMPARE(y.combo(2).currentText(), qs("02"));
        QCOMPARE(y.combo(3).currentIndex(), 0);
        QCOMPARE(y.combo(3).count(), 19);
        QCOMPARE(y.combo(3).itemText(3), qs("03人気"));
        QCOMPARE(y.tabs().count(), kDayTabCount + 1);
        for (int t = 0; t < kDayTabCount; ++t) QCOMPARE(y.tabs().tabText(t), qs(kDayTabs[static_cast<std::size_t>(t)]));
        QCOMPARE(y.tabs().tabText(frmYosou::kBacktestTab), qs("検証"));
        QVERIFY(y.printButton().isEnabled());

        y.runButton().click();
        QVERIFY(y.busy());
        QVERIFY(waitDay(y));
        const DayPrediction expected = BuildDayPrediction(g.store.session().folders(), tablesOf(g), "2024", "06", "02");
        QVERIFY(expected.found);
        const std::size_t races = expected.raceKeys.size();
        QVERIFY(races >= 12);
        QCOMPARE(y.raceKeys(), expected.raceKeys);
        QCOMPARE(y.windowTitle(), qs(expected.caption));
        QCOMPARE(y.panels().panel(1), qs("2024/06/02"));

        int hits = 0;
        for (int t = 0; t < kDayTabCount; ++t) {
            const Grid& shown = y.grid(t).grid();
            QVERIFY2(shown == expected.grids[static_cast<std::size_t>(t)], kDayTabs[static_cast<std::size_t>(t)]);
            QCOMPARE(shown.rowCount(), races + 1);
            QCOMPARE(shown.columnCount(), IsPairTab(t) ? 18u : 17u);
            // Every race row names its course and race; the totals row a profit per bet type.
            for (std::size_t r = 0; r < races; ++r) QVERIFY(!shown.text(r, 0).empty() && !shown.text(r, 1).empty());
            const std::size_t profits = IsPairTab(t) ? 3 : 2;
            for (std::size_t c = 11; c < 11 + profits; ++c) {
                QVERIFY2(!shown.text(races, c).empty(), kDayTabs[static_cast<std::size_t>(t)]);
            }
            for (std::size_t r = 0; r < races; ++r) {
                for (std::size_t c = 3; c <= 10; ++c) {
                    const Rgb b = shown.cell(r, c).back.value_or(kWhite);
                    if (b == 0xFFC0C0 || b == 0x80FFFF || b == 0xFFFF80) ++hits;
                }
            }
        }
        QVERIFY(hits > 0);  // the demo day has payouts: some lines hit
        // Tabs of lines: "本紙１着" shows exactas, "本紙１着３連単" trifectas.
        QVERIFY(lineCell(y.grid(0).grid(), 5));
        QVERIFY(qs(lineCell(y.grid(0).grid(), 5)
                       ? y.grid(0).grid().text(lineCell(y.grid(0).grid(), 5)->row, lineCell(y.grid(0).grid(), 5)->col)
                       : std::string())
                    .contains(qs(">")));
        QVERIFY(lineCell(y.grid(2).grid(), 8));

        // Printing: the shown tab's grid, every row, under the day and the tab's caption; the
        // backtest's grid under its caption.
        for (int t : {0, 6, 7, 11}) {
            y.tabs().setCurrentIndex(t);
            y.printButton().click();
            frmPrint* p = shown<frmPrint>();
            QVERIFY2(p, kDayTabs[static_cast<std::size_t>(t)]);
            QCOMPARE(p->title(), qs("2024/06/02 ") + qs(kDayTabs[static_cast<std::size_t>(t)]));
            QVERIFY(p->picture().grid() && *p->picture().grid() == y.grid(t).grid());
        }
        y.tabs().setCurrentIndex(frmYosou::kBacktestTab);
        y.printButton().click();
        QCOMPARE(shown<frmPrint>()->title(), qs("検証"));
        QVERIFY(*shown<frmPrint>()->picture().grid() == y.backtestGrid().grid());
        shown<frmPrint>()->close();
        QTRY_VERIFY(!shown<frmPrint>());
        y.tabs().setCurrentIndex(0);

        // A header click sorts the race rows; the totals row stays last.
        const std::vector<Cell> totals = y.grid(0).grid().row(races);
        y.grid(0).clickHeader(17);
        QCOMPARE(y.grid(0).grid().row(races), totals);

        // The third favourite as the "ＤＲ" axis runs the day again; "人気" runs nothing.
        const Grid drBefore = y.grid(7).grid();
        y.combo(3).setCurrentIndex(3);
        Q_EMIT y.combo(3).activated(3);
        QVERIFY(y.busy());
        QVERIFY(waitDay(y));
        DayPredictionOptions third;
        third.drPopularity = 3;
        const DayPrediction withThird =
            BuildDayPrediction(g.store.session().folders(), tablesOf(g), "2024", "06", "02", third);
        for (int t : {7, 8, 9, 10, 11}) QVERIFY(y.grid(t).grid() == withThird.grids[static_cast<std::size_t>(t)]);
        QVERIFY(y.grid(7).grid() != drBefore);
        QVERIFY(y.grid(0).grid() == withThird.grids[0]);  // "本紙" does not depend on the axis
        y.combo(3).setCurrentIndex(0);
        Q_EMIT y.combo(3).activated(0);
        QVERIFY(!y.busy());

        // A day without odds files leaves the grids as they were.
        const Grid kept = y.grid(5).grid();
        y.combo(2).setCurrentIndex(27);
        y.runDay();
        QVERIFY(waitDay(y));
        QVERIFY(y.grid(5).grid() == kept);
    }

    void highlightedLinesGoToTheBetList() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        // The unit stake as the settings file keeps it: the bet list, opened first, reads it.
        g.store.session().ini().WriteIni("Bet Money", "Money", "300");
        QWidget main;  // owns the bet list, as the main window does
        frmYosou y(g.ctx, kDay, &main);
        y.resize(1400, 800);
        y.show();
        y.runDay();
        QVERIFY(waitDay(y));

        // Two exacta lines of "本紙１着", one of "馬の穴", an empty cell and a trifecta line.
        GridView& hon = y.grid(0);
        const auto a = lineCell(hon.grid(), 5, 0);
        const auto b = lineCell(hon.grid(), 5, 1);
        QVERIFY(a && b);
        y.tabs().setCurrentIndex(0);
        clickCell(hon, static_cast<int>(a->row), static_cast<int>(a->col));
        clickCell(hon, static_cast<int>(b->row), static_cast<int>(b->col));
        QCOMPARE(backOf(hon, a->row, a->col), kDayHighlight);
        // Clicking a course cell or the totals row marks nothing.
        clickCell(hon, 0, 0);
        QVERIFY(backOf(hon, 0, 0) != kDayHighlight);
        clickCell(hon, static_cast<int>(hon.grid().rowCount() - 1), 3);
        QVERIFY(backOf(hon, hon.grid().rowCount() - 1, 3) != kDayHighlight);

        y.tabs().setCurrentIndex(5);
        GridView& ana = y.grid(5);
        const auto d = lineCell(ana.grid(), 5);
        QVERIFY(d);
        clickCell(ana, static_cast<int>(d->row), static_cast<int>(d->col));
        // A right click whitens a highlighted cell.
        const auto e = lineCell(ana.grid(), 5, 1);
        QVERIFY(e);
        clickCell(ana, static_cast<int>(e->row), static_cast<int>(e->col));
        QCOMPARE(backOf(ana, e->row, e->col), kDayHighlight);
        Q_EMIT ana.customContextMenuRequested(
            ana.visualRect(ana.model()->index(static_cast<int>(e->row), static_cast<int>(e->col))).center());
        QCOMPARE(backOf(ana, e->row, e->col), kWhite);
        std::optional<CellRef> empty;
        for (std::size_t r = 0; r + 1 < ana.grid().rowCount() && !empty; ++r)
            for (std::size_t c = 3; c <= 10 && !empty; ++c)
                if (ana.grid().text(r, c).empty()) empty = CellRef{r, c};
        if (empty) clickCell(ana, static_cast<int>(empty->row), static_cast<int>(empty->col));

        y.tabs().setCurrentIndex(2);
        GridView& tri = y.grid(2);
        const auto t = lineCell(tri.grid(), 8);
        QVERIFY(t);
        clickCell(tri, static_cast<int>(t->row), static_cast<int>(t->col));

        // "馬単" walks the pair grids only, whichever tab is shown.
        const BetList& bets = g.store.session().bets();
        QVERIFY(!shown<frmIPAT>());
        y.betButton(0).click();
        QCOMPARE(bets.size(), 3u);
        // The bet list opens with them.
        frmIPAT* list = shown<frmIPAT>();
        QVERIFY(list);
        QCOMPARE(list->list().topLevelItemCount(), 3);
        const BetLine& first = bets.lines()[0];
        QCOMPARE(qs(first.type), qs("馬単"));
        QCOMPARE(qs(first.place), qs(hon.grid().text(a->row, 0)));
        QCOMPARE(qs(first.race), qs(hon.grid().text(a->row, 1)));
        const std::string line = hon.grid().text(a->row, a->col);  // " 5> 2"
        QCOMPARE(qs(first.uma1), QString::number(std::stoi(line.substr(0, 2))));
        QCOMPARE(qs(first.uma2), QString::number(std::stoi(line.substr(3, 2))));
        QCOMPARE(qs(first.stake), qs("300"));
        QCOMPARE(qs(first.day), qs("2024/06/02"));
        QCOMPARE(qs(bets.lines()[2].place), qs(ana.grid().text(d->row, 0)));
        // The cells it walked are white again, the trifecta still waits.
        QCOMPARE(backOf(hon, a->row, a->col), kWhite);
        QCOMPARE(backOf(ana, d->row, d->col), kWhite);
        if (empty) QCOMPARE(backOf(ana, empty->row, empty->col), kWhite);
        QCOMPARE(backOf(tri, t->row, t->col), kDayHighlight);
        QVERIFY(y.panels().panel(2).contains(qs("3件")));

        y.betButton(3).click();
        QCOMPARE(bets.size(), 4u);
        QCOMPARE(shown<frmIPAT>(), list);  // the one list, showing the new row
        QCOMPARE(list->list().topLevelItemCount(), 4);
        QCOMPARE(qs(bets.lines()[3].type), qs("３連単"));
        QVERIFY(!bets.lines()[3].uma3.empty());
        QCOMPARE(backOf(tri, t->row, t->col), kWhite);
        QVERIFY(g.dialogs.messages.isEmpty());
        // Nothing highlighted: nothing added, and the window says how lines are picked.
        y.betButton(1).click();
        QCOMPARE(bets.size(), 4u);
        QCOMPARE(g.dialogs.messages, QStringList{qs(DayBetsNoneNote(1))});
        QCOMPARE(g.dialogs.icons.last(), BoxIcon::Information);
        list->close();
    }

    // A drag across a race row picks its lines, which the button then sends.
    void aDragAcrossARaceRowPicksItsLines() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        QWidget main;
        frmYosou y(g.ctx, kDay, &main);
        y.resize(1400, 800);
        y.show();
        y.runDay();
        QVERIFY(waitDay(y));
        GridView& hon = y.grid(0);
        const auto a = lineCell(hon.grid(), 5);
        QVERIFY(a);
        const int row = static_cast<int>(a->row);
        int lines = 0;
        for (std::size_t c = 3; c <= 10; ++c) lines += hon.grid().text(a->row, c).size() == 5 ? 1 : 0;
        // The view selects the dragged block; the release ends the drag.
        const QModelIndex from = hon.model()->index(row, 0), to = hon.model()->index(row, 13);
        hon.selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
        QTest::mouseRelease(hon.viewport(), Qt::LeftButton, {}, hon.visualRect(to).center());
        QTRY_COMPARE(backOf(hon, a->row, a->col), kDayHighlight);
        QCOMPARE(backOf(hon, a->row, 0), CourseColor(hon.grid().text(a->row, 0).substr(0, 6)));
        y.betButton(0).click();
        QCOMPARE(static_cast<int>(g.store.session().bets().size()), lines);
        QVERIFY(g.dialogs.messages.isEmpty());
        g.store.session().bets().clear();
    }

    void theBacktestRunsStopsAndRefusesOverlappingTables() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        frmYosou y(g.ctx, kDay);
        y.show();
        y.tabs().setCurrentIndex(frmYosou::kBacktestTab);
        QCOMPARE(y.backtestFrom().text(), qs("20240601"));
        QCOMPARE(y.backtestTo().text(), qs("20240602"));
        QVERIFY(!y.backtestStopButton().isEnabled());
        // Before a run nothing is counted, so the bar shows no count.
        QCOMPARE(y.backtestProgress().text(), QString());

        QSignalSpy ended(&y, &frmYosou::backtestEnded);
        y.backtestStartButton().click();
        QVERIFY(y.backtestBusy());
        QVERIFY(!y.backtestStartButton().isEnabled());
        QVERIFY(y.backtestStopButton().isEnabled());
        QVERIFY(ended.wait(60000));
        QVERIFY(!y.backtestBusy());
        QVERIFY(y.backtestStartButton().isEnabled());
        QVERIFY(!y.backtestStopButton().isEnabled());
        BacktestOptions options;
        options.from = "20240601";
        options.to = "20240602";
        const BacktestResult expected = RunBacktest(g.store.session().folders(), tablesOf(g), options);
        QVERIFY(expected.races > 0);
        QVERIFY(y.backtestGrid().grid() == BacktestGrid(expected));
        QVERIFY(y.backtestGrid().grid().rowCount() > 0);
        QCOMPARE(y.backtestProgress().value(), y.backtestProgress().maximum());
        QCOMPARE(y.backtestProgress().maximum(), static_cast<int>(expected.races + expected.unpaid));
        QVERIFY(y.backtestSummary().text().contains(QString::number(expected.races)));
        // The shipped date-number tables hold few keys: the summary says how many races "ＤＲ" skipped.
        QVERIFY(expected.drUnheld > 0);
        QVERIFY(y.backtestSummary().text().contains(qs(BacktestDrNote(expected))));
        QVERIFY(!y.backtestSummary().text().contains(qs("中止")));
        QCOMPARE(y.backtestProgress().text(),
                 qs(BacktestProgressText(y.backtestProgress().value(), y.backtestProgress().maximum())));
        // The tables are named by their source, with no folder of the machine in sight, and the
        // methods by the windows' captions.
        for (const std::string& line : TableSourceLines(tablesOf(g)))
            QVERIFY2(y.backtestSummary().text().contains(qs(line)), qPrintable(y.backtestSummary().text()));
        QVERIFY(!y.backtestSummary().text().contains(QLatin1Char('/') + qs("prediction")));
        QVERIFY(!y.backtestSummary().text().contains(qs("tables")));
        for (std::size_t r = 0; r < y.backtestGrid().grid().rowCount(); ++r)
            QVERIFY(!qs(y.backtestGrid().grid().text(r, 0)).contains(qs("Yosou")));

        // Stopped at once: the races tested so far, and it says so.
        y.backtestStartButton().click();
        y.backtestStopButton().click();
        QVERIFY(ended.wait(60000));
        QVERIFY(y.backtestSummary().text().contains(qs("中止")));
        QVERIFY(y.backtestGrid().grid() != BacktestGrid(expected));
        QVERIFY(g.dialogs.messages.isEmpty());

        // Tables compiled from May refuse a test over May, with the core's message.
        StatTables compiled;
        TableSource& src = compiled.source(TableFamily::OddsPattern);
        src.compiled = true;
        src.from = "20240501";
        src.to = "20240531";
        src.races = 10;
        const std::filesystem::path folder = CompiledTablesFolder(g.store.session().programFolder());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / TableFileName(TableFamily::OddsPattern))
            << FormatTableFile(compiled, TableFamily::OddsPattern);
        const StatTables& reloaded = *ReloadPredictionTables(g.store.session());
        QVERIFY(reloaded.source(TableFamily::OddsPattern).compiled);
        y.backtestFrom().setText(qs("20240531"));
        y.backtestStartButton().click();
        QVERIFY(!y.backtestBusy());
        const std::string refusal = BacktestRefusal(reloaded, "20240531", "20240602");
        QVERIFY(!refusal.empty());
        QCOMPARE(g.dialogs.messages.size(), 1);
        QCOMPARE(g.dialogs.messages.last(), qs(refusal));
        QCOMPARE(y.backtestSummary().text(), qs(refusal));
        // A later range runs.
        y.backtestFrom().setText(qs("20240601"));
        y.backtestStartButton().click();
        QVERIFY(y.backtestBusy());
        QVERIFY(ended.wait(60000));
        QCOMPARE(g.dialogs.messages.size(), 1);
    }

    void theMainWindowOpensItOnItsFirstMeetingDay() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        frmMain w(g.ctx);
        w.show();
        QVERIFY(w.showNewestRace());
        QVERIFY(w.button(3).isEnabled());
        w.pressButton(3);
        frmYosou* y = w.predictionWindow();
        QVERIFY(y);
        QVERIFY(y->isVisible());
        const QString first = w.dayList().topLevelItem(0)->text(0);
        QCOMPARE(y->yearText().text() + y->combo(1).currentText() + y->combo(2).currentText(), first);
        w.pressButton(3);
        QCOMPARE(w.predictionWindow(), y);  // one window
    }

    void theRaceWindowPredictsEveryRaceOfTheDay() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        frmMain w(g.ctx);
        w.show();
        QVERIFY(pickDemoDay(w));
        const int races = w.raceList().topLevelItemCount();
        QVERIFY(races >= 12);
        int withLines = 0;
        for (int row = 0; row < races; ++row) {
            w.pickRace(row);
            w.waitForRace();
            w.pressButton(0);
            QVERIFY(QTest::qWaitFor([&] { return w.raceWindow() && !w.raceWindow()->busy(); }, 30000));
            frmRACE& race = *w.raceWindow();
            const RaceWindowData& data = race.data();
            QVERIFY(data.RaceTosu > 0);
            QCOMPARE(race.grid(qs("prediction"))->model()->rowCount(), static_cast<int>(data.RaceTosu));
            QCOMPARE(race.grid(qs("prediction"))->grid().columnCount(), 18u);
            for (int m = 0; m < 6; ++m) {
                // Lines, then the totals with one row per bet type.
                QVERIFY(race.grid(QStringLiteral("predictions%1").arg(2 * m))->grid().columnCount() >= 6);
                QCOMPARE(race.grid(QStringLiteral("predictions%1").arg(2 * m + 1))->model()->rowCount(), 6);
            }
            // "本紙" suggests lines on every demo race (all have odds).
            if (race.grid(qs("predictions0"))->model()->rowCount() > 0) ++withLines;
            // Marks stand in the horses' rows: "本紙" marks its axis "◎".
            bool axis = false;
            const Grid& p = race.grid(qs("prediction"))->grid();
            for (std::size_t r = 0; r < p.rowCount(); ++r) axis = axis || p.text(r, 1) == "◎";
            QVERIFY2(axis, qPrintable(qs(data.raceKey)));
        }
        QCOMPARE(withLines, races);
        QVERIFY(g.dialogs.messages.isEmpty());
    }

    void combo5RebuildsTheDrLinesOnThePickedAxis() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        compileWeekend(g);
        frmMain w(g.ctx);
        w.show();
        QVERIFY(pickDemoDay(w));
        w.pickRace(0);
        w.waitForRace();
        w.pressButton(0);
        QVERIFY(QTest::qWaitFor([&] { return w.raceWindow() && !w.raceWindow()->busy(); }, 30000));
        frmRACE& race = *w.raceWindow();
        const RaceWindowData data = race.data();
        const RaceState state =
            LoadRace(g.store.session().folders(), g.store.session().settings(), data.dayDir, data.raceKey);
        QCOMPARE(race.combo(5).count(), data.RaceTosu + 1);

        QSignalSpy shown(&race, &frmRACE::predictionShown);
        bool changed = false;
        for (int axis = 1; axis <= data.RaceTosu; ++axis) {
            race.combo(5).setCurrentIndex(axis);
            QVERIFY(shown.wait(30000));
            RaceWindowData expected = data;
            QVERIFY(PredictRace(expected, state, tablesOf(g), axis).empty());
            QVERIFY(race.grid(qs("predictions10"))->grid() == expected.predictions[10]);
            QVERIFY(race.grid(qs("predictions11"))->grid() == expected.predictions[11]);
            QVERIFY(race.grid(qs("prediction"))->grid() == expected.prediction);
            // Only "ＤＲ" follows the axis.
            QVERIFY(race.grid(qs("predictions0"))->grid() == data.predictions[0]);
            QCOMPARE(race.rightTabs().currentIndex(), 3);
            QCOMPARE(race.data().combos[4].selected, axis);
            changed = changed || expected.predictions[10] != data.predictions[10];
        }
        QVERIFY(changed);  // some axis gives other lines than the automatic one
        QVERIFY(g.dialogs.messages.isEmpty());
    }
};

VELBROOK_GUI_TEST_MAIN(FrmYosouTest)
#include "frmyosou_test.moc"
