#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "core/app/session.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/race/watch_list.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"
#include "demo/demo_store.h"
#include "gui/app/frmmain.h"
#include "gui/race/frmnews.h"
#include "gui/race/frmrace.h"
#include "gui/race/racegrids.h"
#include "gui/race/racehistory.h"
#include "gui/race/tabrows.h"
#include "gui/race/watchlistpane.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
using velbrook::testing::RaceStore;

namespace {

// An amount field's value in the grids' "#,##0" form.
std::string amount(const std::string& field) { return VbFormat(std::floor(LeadingNumber(field)), "#,##0"); }

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

QStringList columnTexts(const Grid& g, std::size_t c) {
    QStringList out;
    for (std::size_t r = 0; r < g.rowCount(); ++r) out << qs(g.text(r, c));
    return out;
}

void clickHeader(GridView& v, int column) {
    QHeaderView* h = v.horizontalHeader();
    v.scrollTo(v.model()->index(0, column));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// A widget's double-click as QTest sends it is the second press only: the first comes before.
void doubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

void doubleClickCell(GridView& v, int row, int column) {
    v.scrollTo(v.model()->index(row, column));
    doubleClick(v.viewport(), v.visualRect(v.model()->index(row, column)).center());
}

QString slashDate(const std::string& d) { return qs(d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2)); }

// The race window on the demo store, opened from the main window on a 12-runner race.
struct DemoRace : guitest::DemoMainWindow {
    using DemoMainWindow::DemoMainWindow;
    frmRACE* race = nullptr;

    const Folders& folders() const { return g->store.folders(); }

    // Picks race list row `row` and waits until the race window shows it with its tables.
    bool show(int row) {
        w->pickRace(row);
        w->waitForRace();
        if (!race) w->pressButton(0);
        race = w->raceWindow();
        return race && settle();
    }
    bool settle() {
        return QTest::qWaitFor([&] { return race && !race->busy() && !race->historyBusy(); }, 30000);
    }
    // The first 12-runner race whose runners have run before (two stored runs a runner at least).
    bool open() {
        for (int row : racesOf(12)) {
            if (!show(row)) return false;
            if (data().ZensoFiles.size() >= 24) return true;
        }
        return false;
    }
    const RaceWindowData& data() const { return race->data(); }
};

}  // namespace

// The race window's horse-history, jockey, trainer and watch-list tabs on a demo store: the
// combos and double-clicks that fill them, their header sorts, the day runner table built on a
// worker, the watch list kept in MyHouse.txt and the all-runs list of every runner.
class FrmRaceHistoryTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // A held build must not keep the others from a worker.
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
        qputenv("VELBROOK_CREDENTIAL_STORE", "memory");
        demo::DemoStoreOptions options;
        options.home = m_home.path().toStdString();
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        // Weeks of results, so that the horses have stored runs to list.
        options.world.weeks = 6;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        QVERIFY2(made.ok(), made.error.c_str());
    }

    void recordTabsShowEachRunnerAndSortAscending() {
        DemoRace d(m_home.path());
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        for (int tab = 8; tab <= 13; ++tab) {
            race.rightTabs().setCurrentIndex(tab);
            GridView& v = *race.grid(QStringLiteral("records%1").arg(tab - 8));
            QVERIFY(v.isVisible());
            QCOMPARE(v.model()->rowCount(), 12);
            QVERIFY(v.grid() == d.data().horseRecords[static_cast<std::size_t>(tab - 8)]);
        }
        // TOTAL: the earned prize under "本賞金", the main prize under "総賞金".
        const Grid& total = race.grid(qs("records0"))->grid();
        QCOMPARE(qs(total.columns()[3].header), qs("本賞金"));
        QCOMPARE(qs(total.columns()[4].header), qs("総賞金"));
        int withPrize = 0;
        for (int n = 1; n <= 12; ++n) {
            const SyussoUma& u = *d.data().uma(n);
            if (LeadingNumber(u.HonsyoRuikei) == 0 || LeadingNumber(u.HonsyoRuikei) == LeadingNumber(u.SyutokuRuikei))
                continue;
            ++withPrize;
            QCOMPARE(qs(total.text(static_cast<std::size_t>(n - 1), 3)), qs(amount(u.SyutokuRuikei)));
            QCOMPARE(qs(total.text(static_cast<std::size_t>(n - 1), 4)), qs(amount(u.HonsyoRuikei)));
        }
        QVERIFY(withPrize > 0);

        // The record grids sort ascending on every click.
        race.rightTabs().setCurrentIndex(8);
        GridView& v = *race.grid(qs("records0"));
        for (int i = 0; i < 2; ++i) {
            clickHeader(v, 6);  // rank: 1, 2 ... then the runners without one
            const QStringList ranks = columnTexts(v.grid(), 6);
            QCOMPARE(ranks.first(), qs("1"));
            QVERIFY(ranks.indexOf(QString()) < 0 || ranks.last().isEmpty());
        }
        clickHeader(v, 0);
        QCOMPARE(columnTexts(v.grid(), 0).first(), qs("1"));
        QCOMPARE(columnTexts(v.grid(), 0).last(), qs("12"));
    }

    void combo2ListsTheHorsesRunsAndItsHeadersSortUpDownUp() {
        DemoRace d(m_home.path());
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        // The runner with the most stored runs.
        const QString later = slashDate(d.data().raceDate);
        int horse = 0;
        Grid expected;
        for (int n = 1; n <= 12; ++n) {
            Grid g = FillAllRuns(d.folders(), d.data().uma(n)->KettoNo, later.toStdString());
            if (g.rowCount() > expected.rowCount()) {
                expected = std::move(g);
                horse = n;
            }
        }
        QVERIFY2(expected.rowCount() >= 2, "the demo horses have past runs");

        race.rightTabs().setCurrentIndex(0);
        race.combo(2).setCurrentIndex(horse);
        QCOMPARE(race.rightTabs().currentIndex(), 4);
        QVERIFY(d.settle());
        GridView& runs = *race.grid(qs("allRuns"));
        QVERIFY(runs.isVisible());
        QVERIFY(runs.grid() == expected);
        QVERIFY(race.grid(qs("slopeTraining"))->grid() == FillSlopeTraining(d.folders(), d.data().uma(horse)->KettoNo));
        // Newest first, the newest run's rest measured to the race's day.
        QStringList dates = columnTexts(runs.grid(), 1);
        QVERIFY(dates.first() < later);
        QVERIFY(!runs.grid().text(0, 2).empty());

        // The date column: ascending, descending, ascending.
        QStringList ascending = dates;
        std::sort(ascending.begin(), ascending.end());
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QVERIFY(ascending != descending);
        for (const QStringList& order : {ascending, descending, ascending}) {
            clickHeader(runs, 1);
            QCOMPARE(columnTexts(runs.grid(), 1), order);
        }
        // Another column starts ascending again; rows keep their cells.
        clickHeader(runs, 0);
        QCOMPARE(columnTexts(runs.grid(), 0).first(), qs("1"));
        QVERIFY(runs.grid() == expected);

        // Another horse replaces the list; the title item does nothing.
        const int other = horse == 1 ? 2 : 1;
        race.combo(2).setCurrentIndex(other);
        QVERIFY(d.settle());
        QVERIFY(runs.grid() == FillAllRuns(d.folders(), d.data().uma(other)->KettoNo, later.toStdString()));
        race.rightTabs().setCurrentIndex(0);
        race.combo(2).setCurrentIndex(0);
        QCOMPARE(race.rightTabs().currentIndex(), 0);
        QVERIFY(!race.historyBusy());
    }

    void jockeysAndTrainersThroughCombosAndDoubleClicks() {
        DemoRace d(m_home.path());
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        const DayUma* day = race.history().day();
        QVERIFY(day && day->built());
        QCOMPARE(qs(day->date), qs(d.data().raceDate));
        QCOMPARE(race.panels().panel(7), QString());
        const Clock& clock = d.g->store.session().clock();

        // The day's lists show the table's.
        race.leftTabs().setCurrentIndex(2);
        GridView& jockeys = *race.grid(qs("dayJockeys"));
        QVERIFY(jockeys.isVisible());
        QVERIFY(jockeys.grid() == day->jockeys);
        QVERIFY(jockeys.grid().rowCount() > 5);
        QVERIFY(race.grid(qs("dayTrainers"))->grid() == day->trainers);

        // Combo 3 picks runner 5's jockey: the rides, the name over column 4, the profile.
        const SyussoUma& five = *d.data().uma(5);
        race.rightTabs().setCurrentIndex(0);
        race.combo(3).setCurrentIndex(5);
        QCOMPARE(race.rightTabs().currentIndex(), 6);
        QVERIFY(d.settle());
        const StaffView jockey = ShowJockey(d.folders(), *day, five.KisiCode, clock);
        GridView& rides = *race.grid(qs("jockeyRides"));
        QVERIFY(rides.grid() == jockey.grid);
        QVERIFY(rides.grid().rowCount() >= 1);
        QVERIFY(!rides.grid().columns()[4].header.empty());
        QVERIFY(!jockey.profile.empty());
        QCOMPARE(race.jockeyProfile().text(), qs(jockey.profile).replace(qs("\r\n"), qs("\n")));

        // Combo 4: runner 5's trainer.
        race.combo(4).setCurrentIndex(5);
        QCOMPARE(race.rightTabs().currentIndex(), 7);
        QVERIFY(d.settle());
        const StaffView trainer = ShowTrainer(d.folders(), *day, five.ChokCode, clock);
        QVERIFY(race.grid(qs("trainerRunners"))->grid() == trainer.grid);
        QCOMPARE(race.trainerProfile().text(), qs(trainer.profile).replace(qs("\r\n"), qs("\n")));

        // The day's jockeys sort descending on "出走" and ascending on "No", every time.
        clickHeader(jockeys, 2);
        QStringList counts = columnTexts(jockeys.grid(), 2);
        for (int i = 1; i < counts.size(); ++i) QVERIFY(counts[i - 1].toInt() >= counts[i].toInt());
        clickHeader(jockeys, 2);
        QCOMPARE(columnTexts(jockeys.grid(), 2), counts);

        // A double-click on a list row shows that jockey's rides and resets combo 3.
        const int row = 0;  // the busiest jockey after the sort
        const std::string code = jockeys.grid().text(row, 4);
        race.rightTabs().setCurrentIndex(0);
        doubleClickCell(jockeys, row, 1);
        QCOMPARE(race.rightTabs().currentIndex(), 6);
        QCOMPARE(race.combo(3).currentIndex(), 0);
        QVERIFY(d.settle());
        QVERIFY(rides.grid() == ShowJockey(d.folders(), *day, code, clock).grid);
        QCOMPARE(static_cast<int>(rides.grid().rowCount()), counts.first().toInt());

        // The same on the trainers' list.
        race.leftTabs().setCurrentIndex(3);
        GridView& trainers = *race.grid(qs("dayTrainers"));
        clickHeader(trainers, 0);
        const std::string trainerCode = trainers.grid().text(3, 4);
        doubleClickCell(trainers, 3, 2);
        QCOMPARE(race.rightTabs().currentIndex(), 7);
        QCOMPARE(race.combo(4).currentIndex(), 0);
        QVERIFY(d.settle());
        QVERIFY(race.grid(qs("trainerRunners"))->grid() == ShowTrainer(d.folders(), *day, trainerCode, clock).grid);

        // The rides sort up, down, up on a column.
        race.rightTabs().setCurrentIndex(6);
        if (rides.grid().rowCount() >= 2) {
            clickHeader(rides, 1);
            const QStringList up = columnTexts(rides.grid(), 1);
            clickHeader(rides, 1);
            QStringList down = up;
            std::reverse(down.begin(), down.end());
            QCOMPARE(columnTexts(rides.grid(), 1).first(), down.first());
            clickHeader(rides, 1);
            QCOMPARE(columnTexts(rides.grid(), 1), up);
        }

        // A race of the same day keeps the table and shows the lists again; the picks go.
        const QList<int> others = d.racesOf(12);
        QVERIFY(others.size() >= 2);
        QVERIFY(d.show(others[1]));
        QCOMPARE(race.history().day(), day);
        QVERIFY(race.grid(qs("dayJockeys"))->grid() == day->jockeys);
        QCOMPARE(race.grid(qs("jockeyRides"))->grid().rowCount(), 0u);
        QVERIFY(race.jockeyProfile().text().isEmpty());
    }

    void theDayTableIsBuiltOnAWorkerWithItsProgressInPanel7() {
        DemoRace d(m_home.path());
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        QVERIFY(race.history().day());
        const std::string firstDate = race.history().day()->date;
        const Grid firstJockeys = race.history().day()->jockeys;

        // The next build waits at its tenth runner file until released.
        QSemaphore release;
        std::atomic<bool> held{false};
        race.history().setProgressHook([&](const std::string& panel) {
            if (panel.rfind("10 / ", 0) == 0 && !held.exchange(true)) release.tryAcquire(1, 30000);
        });
        const int shownDay = d.w->dayList().indexOfTopLevelItem(d.w->dayList().currentItem());
        d.w->pickDay(shownDay == 0 ? 1 : 0);
        QTRY_VERIFY(d.w->raceList().topLevelItemCount() > 0);
        d.w->pickRace(0);
        d.w->waitForRace();
        QTRY_VERIFY_WITH_TIMEOUT(!race.busy(), 30000);
        QTRY_VERIFY(held);
        const std::string otherDay = d.data().raceDate;
        QVERIFY(otherDay != firstDate);
        QTRY_VERIFY(race.panels().panel(7).startsWith(qs("10 / ")));
        QVERIFY(race.historyBusy());
        // The lists wait for the table of their day; the window answers meanwhile.
        QCOMPARE(race.grid(qs("dayJockeys"))->grid().rowCount(), 0u);
        race.leftTabs().setCurrentIndex(2);
        race.rightTabs().setCurrentIndex(9);
        QCOMPARE(race.rightTabs().currentIndex(), 9);
        race.combo(2).setCurrentIndex(1);
        const Grid runs = FillAllRuns(d.folders(), d.data().uma(1)->KettoNo, slashDate(otherDay).toStdString());
        QTRY_VERIFY(race.grid(qs("allRuns"))->grid() == runs);
        // A jockey picked now gets the rides once the table is there.
        race.combo(3).setCurrentIndex(1);
        QCOMPARE(race.grid(qs("jockeyRides"))->grid().rowCount(), 0u);
        QVERIFY(race.historyBusy());

        release.release();
        QVERIFY(d.settle());
        // A race of another day: the table of that day.
        const DayUma* day = race.history().day();
        QCOMPARE(qs(day->date), qs(otherDay));
        QVERIFY(race.grid(qs("dayJockeys"))->grid() == day->jockeys);
        QVERIFY(!(day->jockeys == firstJockeys));
        QVERIFY(race.grid(qs("jockeyRides"))->grid() ==
                ShowJockey(d.folders(), *day, d.data().uma(1)->KisiCode, d.g->store.session().clock()).grid);
        QVERIFY(race.grid(qs("jockeyRides"))->grid().rowCount() > 0);
        QCOMPARE(race.panels().panel(7), QString());

        // Back to the first day while its build is held: the held build is dropped unseen.
        held = false;
        const Grid otherJockeys = day->jockeys;
        d.w->pickDay(shownDay == 0 ? 0 : 1);
        QTRY_VERIFY(d.w->raceList().topLevelItemCount() > 0);
        d.w->pickRace(0);
        d.w->waitForRace();
        QTRY_VERIFY_WITH_TIMEOUT(!race.busy(), 30000);
        QTRY_VERIFY(held);
        QCOMPARE(qs(d.data().raceDate), qs(firstDate));
        d.w->pickDay(shownDay == 0 ? 1 : 0);
        QTRY_VERIFY(d.w->raceList().topLevelItemCount() > 0);
        d.w->pickRace(0);
        d.w->waitForRace();
        QTRY_VERIFY_WITH_TIMEOUT(!race.busy(), 30000);
        QCOMPARE(qs(d.data().raceDate), qs(otherDay));
        QCOMPARE(race.history().day(), day);
        QVERIFY(race.grid(qs("dayJockeys"))->grid() == otherJockeys);
        QVERIFY(!race.historyBusy());
        QCOMPARE(race.panels().panel(7), QString());
        release.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QCOMPARE(race.history().day(), day);
        QVERIFY(race.grid(qs("dayJockeys"))->grid() == otherJockeys);
        race.history().setProgressHook({});
    }

    void theWatchListAddsSearchesDeletesAndIsKeptOnClose() {
        DemoRace d(m_home.path());
        const std::string file = WatchListPath(d.g->store.session().programFolder());
        RaceStore::write(file, encodeCp932("ﾃｽﾄﾎｰｽ\r\n"));
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        WatchListPane& watch = race.watchList();
        race.leftTabs().setCurrentIndex(5);
        QVERIFY(watch.isVisible());
        QCOMPARE(watch.names(), QStringList{qs("テストホース")});

        // Typed in half-width katakana: kept full-width.
        // Copies: the snapshot goes with the window.
        const SyussoUma three = *d.data().uma(3);
        watch.nameInput().setText(qs(" " + ToNarrow(three.Bamei) + " "));
        QTest::mouseClick(&watch.addButton(), Qt::LeftButton);
        QCOMPARE(watch.names(), (QStringList{qs("テストホース"), qs(three.Bamei)}));
        watch.nameInput().setText(qs("　 "));
        QTest::mouseClick(&watch.addButton(), Qt::LeftButton);
        QCOMPARE(watch.names().size(), 2);

        // A right click on a race-card row remembers its horse; "追加" adds it.
        race.rightTabs().setCurrentIndex(0);
        GridView& card = *race.grid(qs("racecard"));
        const QPoint at = card.visualRect(card.model()->index(6, 3)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, card.viewport()->mapToGlobal(at));
        QApplication::sendEvent(card.viewport(), &event);
        race.grids().contextMenu().close();
        const QString seventh = qs(card.grid().text(6, 3));
        QVERIFY(watch.addAction().isEnabled());
        QVERIFY(!watch.searchAction().isEnabled());
        QVERIFY(!watch.deleteAction().isEnabled());
        watch.addAction().trigger();
        QCOMPARE(watch.names().last(), seventh);

        // A double-click searches: where the horse runs, and the combos move to it.
        race.rightTabs().setCurrentIndex(0);
        QListWidget& list = watch.list();
        list.setCurrentRow(1);
        doubleClick(list.viewport(), list.visualItemRect(list.item(1)).center());
        QVERIFY(d.settle());
        const DayUma* day = race.history().day();
        QCOMPARE(watch.result().text(), qs(FindWatchedHorse(*day, three.Bamei)));
        QVERIFY(watch.result().text().contains(qs(std::to_string(3) + "番 ")));
        QCOMPARE(race.combo(2).currentIndex(), 3);
        QCOMPARE(race.combo(1).currentIndex(), 3);
        QCOMPARE(race.rightTabs().currentIndex(), 4);
        QVERIFY(race.grid(qs("allRuns"))->grid() ==
                FillAllRuns(d.folders(), three.KettoNo, slashDate(d.data().raceDate).toStdString()));

        // A horse that does not run that day.
        race.rightTabs().setCurrentIndex(0);
        list.setCurrentRow(0);
        doubleClick(list.viewport(), list.visualItemRect(list.item(0)).center());
        QCOMPARE(watch.result().text(), qs("出走していません。"));
        QCOMPARE(race.rightTabs().currentIndex(), 0);

        // The list's own menu: "検索" and "削除" for the selected entry, no "追加".
        list.setCurrentRow(2);
        watch.prepareListMenu();
        QVERIFY(!watch.addAction().isEnabled());
        QVERIFY(watch.searchAction().isEnabled());
        watch.searchAction().trigger();
        QCOMPARE(watch.result().text(), qs(FindWatchedHorse(*day, seventh.toStdString())));
        QVERIFY(watch.result().text() != qs("出走していません。"));
        watch.deleteAction().trigger();
        QCOMPARE(watch.names(), (QStringList{qs("テストホース"), qs(three.Bamei)}));
        QCOMPARE(list.currentRow(), 0);

        // Closing writes the list, CP932, full-width.
        race.close();
        QTRY_VERIFY(!d.w->raceWindow());
        std::string bytes;
        QVERIFY(readWholeFile(file, bytes));
        QCOMPARE(qs(decodeCp932(bytes)), qs("テストホース\r\n" + three.Bamei + "\r\n"));

        // Emptied and closed: an empty list on disk, and no names come back with the next window.
        d.race = nullptr;
        QVERIFY(d.open());
        WatchListPane& again = d.race->watchList();
        QCOMPARE(again.names(), (QStringList{qs("テストホース"), qs(three.Bamei)}));
        while (again.list().count() > 0) {
            again.list().setCurrentRow(0);
            again.deleteAction().trigger();
        }
        again.deleteAction().trigger();  // nothing selected: nothing happens
        d.race->close();
        QTRY_VERIFY(!d.w->raceWindow());
        std::string after;
        QVERIFY(readWholeFile(file, after));
        QCOMPARE(after, std::string());
        QVERIFY(d.g->dialogs.messages.isEmpty());
        d.race = nullptr;
        QVERIFY(d.open());
        QCOMPARE(d.race->watchList().names(), QStringList{});
    }

    void allRunsOfEveryRunnerOnTheYoungHorseViewsSecondTab() {
        DemoRace d(m_home.path());
        QVERIFY(d.open());
        frmRACE& race = *d.race;
        QAction* menu = race.menuAction(qs("過去全走(&S)"));
        QVERIFY(menu && menu->isEnabled());
        menu->trigger();
        frmNEWS* news = race.news();
        QVERIFY(news);
        QVERIFY(news->isVisible());
        QCOMPARE(news->tabs().currentIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!news->busy(), 30000);
        const Grid expected =
            FillGroupRuns(d.folders(), d.data().ZensoFiles, slashDate(d.data().raceDate).toStdString());
        QVERIFY(expected.rowCount() >= 3);
        GridView& v = news->allRuns();
        QVERIFY(v.grid() == expected);
        // Horse names: ascending, descending, ascending.
        clickHeader(v, 0);
        const QStringList up = columnTexts(v.grid(), 0);
        for (int i = 1; i < up.size(); ++i) QVERIFY(CompareGeneric(up[i - 1].toStdString(), up[i].toStdString()) <= 0);
        QVERIFY(up.first() != up.last());
        clickHeader(v, 0);
        QCOMPARE(columnTexts(v.grid(), 0).first(), up.last());
        clickHeader(v, 0);
        QCOMPARE(columnTexts(v.grid(), 0), up);

        // Another race refreshes the runner tab and leaves the list; the menu builds it again for
        // the race shown.
        const Grid firstNews = news->runners().grid();
        const std::string firstKey = d.data().raceKey;
        int other = -1;
        for (int row : d.racesOf(12)) {
            if (d.w->raceList().topLevelItem(row)->text(8).toStdString() != firstKey) other = row;
        }
        QVERIFY(other >= 0);
        QVERIFY(d.show(other));
        QVERIFY(d.data().raceKey != firstKey);
        QCOMPARE(race.news(), news);
        QCOMPARE(columnTexts(v.grid(), 0), up);
        QVERIFY(news->runners().grid() == d.data().news.grid);
        QVERIFY(!(news->runners().grid() == firstNews));
        QCOMPARE(news->header().text(), qs(d.data().news.header));
        menu->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!news->busy(), 30000);
        QVERIFY(v.grid() ==
                FillGroupRuns(d.folders(), d.data().ZensoFiles, slashDate(d.data().raceDate).toStdString()));
        // "HoseNews仔馬" brings the runner tab forward.
        race.menuAction(qs("HoseNews仔馬(&N)"))->trigger();
        QCOMPARE(news->tabs().currentIndex(), 0);

        // The race window takes it along when it closes.
        QPointer<frmNEWS> watched = news;
        race.close();
        QTRY_VERIFY(!watched);
    }
};

VELBROOK_GUI_TEST_MAIN(FrmRaceHistoryTest)
#include "frmrace_history_test.moc"
