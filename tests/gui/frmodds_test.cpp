#include "gui/odds/frmodds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <filesystem>
#include <memory>

#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/betting/bet_list.h"
#include "core/odds/odds_combos.h"
#include "core/odds/odds_controls.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_movement.h"
#include "core/race/load_race.h"
#include "core/text/fixed_width.h"
#include "gui/app/frmmain.h"
#include "gui/odds/oddschart.h"
#include "gui/race/frmrace.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool waitOdds(frmMain& w) {
    return QTest::qWaitFor([&] { return w.oddsWindow() && !w.oddsWindow()->busy() && w.oddsWindow()->isVisible(); },
                           30000);
}

bool waitBuilt(frmODDS& o) {
    return QTest::qWaitFor([&] { return !o.busy(); }, 30000);
}

// The data row of the odds list holding this horse.
int rowOfHorse(const Grid& oddsList, int horse) {
    for (std::size_t r = 0; r < oddsList.rowCount(); ++r)
        if (oddsList.text(r, kOddsColUma) == std::to_string(horse)) return static_cast<int>(r);
    return -1;
}

void clickCell(GridView& v, int row, int column) {
    v.scrollTo(v.model()->index(row, column));
    const QRect r = v.visualRect(v.model()->index(row, column));
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, r.center());
}

std::optional<Rgb> back(const GridView& v, int row, int column) {
    return v.grid().cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)).back;
}

// A main window on the demo store, its newest meeting day listed.
struct DemoMain {
    std::unique_ptr<guitest::GuiStore> g = std::make_unique<guitest::GuiStore>();
    std::unique_ptr<frmMain> w;

    explicit DemoMain(const QString& home) {
        guitest::UseDemoStore(*g, home);
        w = std::make_unique<frmMain>(g->ctx);
        w->show();
        w->showNewestRace();
    }

    Session& session() { return g->store.session(); }
    int runners(int row) const { return w->raceList().topLevelItem(row)->text(4).toInt(); }
    QString keyOf(int row) const { return w->raceList().topLevelItem(row)->text(8); }
    // The rows of the race list, most runners first.
    QList<int> biggestRaces() const {
        QList<int> rows;
        for (int r = 0; r < w->raceList().topLevelItemCount(); ++r) rows << r;
        std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) { return runners(a) > runners(b); });
        return rows;
    }
    // Picks the race of a list row and opens the odds window on it.
    frmODDS* openOn(int row) {
        w->pickRace(row);
        w->waitForRace();
        w->pressButton(1);
        return waitOdds(*w) ? w->oddsWindow() : nullptr;
    }
};

}  // namespace

// The odds window on a demo store: opened from the main window and the race window, every
// display mode of every matrix, the axis lists, the odds time kept until "更新", marks and the
// multi-odds tables, highlights sent as bets (and the bet list's limit), the movement chart, a
// new pick redrawing or closing it, size limits and what it keeps in the settings file.
class FrmOddsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

    // The main window with the biggest race of the newest day picked and the odds window open on it.
    std::unique_ptr<DemoMain> opened() {
        auto d = std::make_unique<DemoMain>(m_home.path());
        const QList<int> rows = d->biggestRaces();
        if (rows.isEmpty() || !d->openOn(rows.first())) return nullptr;
        return d;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void theMainWindowAndTheRaceWindowOpenIt() {
        DemoMain d(m_home.path());
        const QList<int> rows = d.biggestRaces();
        QVERIFY(!rows.isEmpty());
        QVERIFY(d.runners(rows.first()) >= 12);
        d.w->pickRace(rows.first());
        d.w->waitForRace();
        QVERIFY(!d.w->oddsWindow());  // "オッズ" is not ticked: a pick opens nothing

        // "オッズビュア" builds on a worker, then shows the window.
        d.w->pressButton(1);
        frmODDS* odds = d.w->oddsWindow();
        QVERIFY(odds);
        QVERIFY(odds->busy());
        QVERIFY(!odds->button(1).isEnabled());  // no refresh while a load is on its way
        QCOMPARE(odds->windowTitle(), qs("オッズビュア"));
        QVERIFY(waitOdds(*d.w));
        QVERIFY(odds->button(1).isEnabled());
        QVERIFY(d.g->dialogs.messages.isEmpty());

        const RaceState& race = *odds->race();
        const int n = race.RaceTosu;
        QCOMPARE(qs(race.raceKey), d.keyOf(rows.first()));
        QCOMPARE(n, d.runners(rows.first()));
        const OddsShowData show = OddsShow(race, UmaMark{});
        QCOMPARE(odds->windowTitle(), qs(show.caption));
        QVERIFY(odds->windowTitle().contains(qs("m　発走 ")));
        QVERIFY(odds->sideGrid(0).grid() == show.oddsList);
        QVERIFY(odds->sideGrid(1).grid() == show.popularity);
        QVERIFY(odds->sideGrid(2).grid() == show.payouts);
        QVERIFY(odds->panels().panel(1).startsWith(qs("単複枠　")));
        QVERIFY(odds->panels().panel(6).startsWith(qs("３連単　")));
        QCOMPARE(odds->panels().panel(7), qs(show.panels[6]).trimmed());
        QVERIFY(!odds->panels().panel(7).isEmpty());

        // Tabs "オッズ" and "馬連" first; both axis lists on the favourite.
        QStringList left, right;
        for (int i = 0; i < odds->leftTabs().count(); ++i) left << odds->leftTabs().tabText(i);
        for (int i = 0; i < odds->rightTabs().count(); ++i) right << odds->rightTabs().tabText(i);
        QCOMPARE(left, (QStringList{qs("オッズ"), qs("人気"), qs("成績")}));
        QCOMPARE(right, (QStringList{qs("枠連"), qs("馬連"), qs("ワイド"), qs("馬単"), qs("３連複"), qs("３連単"),
                                     qs("マルチ"), qs("マルチ３"), qs("人気"), qs("人気３"), qs("推移")}));
        QCOMPARE(odds->leftTabs().currentIndex(), 0);
        QCOMPARE(odds->rightTabs().currentIndex(), 1);
        const int favourite = race.CurWak.SrtTanUma(1);
        QVERIFY(favourite >= 1 && favourite <= n);
        for (int c : {4, 5}) {
            QCOMPARE(odds->combo(c).count(), n + 1);
            QCOMPARE(odds->combo(c).currentIndex(), favourite);
            QCOMPARE(odds->combo(c).itemText(favourite).left(3),
                     QStringLiteral("%1 ").arg(favourite, 2, 10, QChar(u'0')));
        }
        QCOMPARE(odds->combo(4).itemText(0), qs("３連複"));
        QCOMPARE(odds->combo(5).itemText(0), qs("３連単"));
        QCOMPARE(odds->combo(1).count(), 10);
        QCOMPARE(odds->combo(2).count(), 12);
        QCOMPARE(odds->combo(3).count(), 19);

        // Every matrix drawn, the popularity lists in quinella and trio order, no multi tables yet.
        QCOMPARE(odds->matrixGrid(BetType::Wakren).model()->rowCount(), 8);
        for (int t = 1; t < kBetTypeCount; ++t)
            QCOMPARE(odds->matrixGrid(static_cast<BetType>(t)).model()->rowCount(), n);
        QCOMPARE(odds->matrixGrid(BetType::Sanrentan).grid(), MatrixUma(race, 0, BetType::Sanrentan, favourite)->grid);
        QCOMPARE(odds->pairGrid(1).model()->rowCount(), n * (n - 1) / 2);
        QCOMPARE(odds->tripleGrid(1).model()->rowCount(), n * (n - 1) * (n - 2) / 6);
        QVERIFY(odds->pairGrid(1).grid() == *NinkiList(race, 0));
        QCOMPARE(odds->pairGrid(0).model()->rowCount(), 0);
        QCOMPARE(odds->tripleGrid(0).model()->rowCount(), 0);
        // The matrix headers carry the horses' bracket colours.
        const QVariant headerBack =
            odds->matrixGrid(BetType::Umaren).model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole);
        QVERIFY(headerBack.isValid());

        // Printing waits for the print preview and says so.
        QVERIFY(!odds->button(2).isEnabled());
        QVERIFY(!odds->button(2).toolTip().isEmpty());

        // The race window's menu brings up the same window.
        d.w->pressButton(0);
        QVERIFY(QTest::qWaitFor([&] { return d.w->raceWindow() && !d.w->raceWindow()->busy(); }, 30000));
        d.w->raceWindow()->menuAction(qs("オッズビュア(&O)"))->trigger();
        QCOMPARE(d.w->oddsWindow(), odds);
        QVERIFY(waitOdds(*d.w));
        QVERIFY(d.g->dialogs.messages.isEmpty());

        // "閉じる" closes it; the button opens it again.
        odds->menuAction(qs("閉じる(&X)"))->trigger();
        QTRY_VERIFY(!d.w->oddsWindow());
        d.w->pressButton(1);
        QVERIFY(waitOdds(*d.w));
    }

    void everyDisplayModeOfEveryMatrix() {
        auto d = opened();
        QVERIFY(d);
        frmODDS& odds = *d->w->oddsWindow();
        const RaceState& race = *odds.race();
        Settings& settings = d->session().settings();
        for (int t = 0; t < kBetTypeCount; ++t) {
            const auto type = static_cast<BetType>(t);
            const int modes = type == BetType::Wakren ? kBracketMatrixModes : kMatrixModes;
            QVERIFY(!odds.modeAction(type, modes));
            const int axis = type == BetType::Sanrenpuku  ? odds.combo(4).currentIndex()
                             : type == BetType::Sanrentan ? odds.combo(5).currentIndex()
                                                          : 0;
            for (int mode = modes - 1; mode >= 0; --mode) {
                const QString what = QStringLiteral("type %1 mode %2").arg(t).arg(mode);
                odds.rightTabs().setCurrentIndex(kBetTypeCount);
                QAction* item = odds.modeAction(type, mode);
                QVERIFY2(item, qPrintable(what));
                QCOMPARE(item->text(), qs(MatrixModeItems(type)[static_cast<std::size_t>(mode)]));
                item->trigger();
                QVERIFY2(item->isChecked(), qPrintable(what));
                QCOMPARE(odds.rightTabs().currentIndex(), t);
                QCOMPARE(settings.OddsView[static_cast<std::size_t>(t)], mode);
                GridView& view = odds.matrixGrid(type);
                QVERIFY2(view.isVisible(), qPrintable(what));
                const std::optional<OddsMatrix> expected = MatrixUma(race, mode, type, axis);
                QVERIFY2(expected, qPrintable(what));
                QVERIFY2(view.grid() == expected->grid, qPrintable(what));
                const QString corner =
                    type == BetType::Wakren ? (mode == 0 ? qs("標準") : qs("人気")) : qs(MatrixCornerText(mode));
                QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), corner);
            }
        }

        // Exacta cells read column horse first, trio and trifecta cells axis first.
        odds.modeAction(BetType::Umatan, 0)->trigger();
        const Grid& exacta = odds.matrixGrid(BetType::Umatan).grid();
        QCOMPARE(qs(exacta.text(1, 7)), qs(race.CurTan.Odds(7, 2)));
        QVERIFY(!exacta.text(1, 7).empty());

        // Another trifecta axis: its row and column stay empty.
        odds.modeAction(BetType::Sanrentan, 0)->trigger();
        odds.rightTabs().setCurrentIndex(0);
        odds.combo(5).setCurrentIndex(4);
        QCOMPARE(odds.rightTabs().currentIndex(), static_cast<int>(BetType::Sanrentan));
        const Grid& trifecta = odds.matrixGrid(BetType::Sanrentan).grid();
        QVERIFY(trifecta == MatrixUma(race, 0, BetType::Sanrentan, 4)->grid);
        QCOMPARE(qs(trifecta.text(8, 2)), qs(race.CurTan3.Odds(4, 2, 9)));
        QVERIFY(!trifecta.text(8, 2).empty());
        for (std::size_t c = 1; c < trifecta.columnCount(); ++c) QVERIFY(trifecta.text(3, c).empty());
        for (std::size_t r = 0; r < trifecta.rowCount(); ++r) QVERIFY(trifecta.text(r, 4).empty());
        // Without a chosen axis a mode change leaves the trio matrix as it is.
        odds.combo(4).setCurrentIndex(0);
        const Grid trioBefore = odds.matrixGrid(BetType::Sanrenpuku).grid();
        odds.modeAction(BetType::Sanrenpuku, 5)->trigger();
        QVERIFY(odds.matrixGrid(BetType::Sanrenpuku).grid() == trioBefore);
        QCOMPARE(settings.OddsView[4], 5);

        // The modes stay in [Odds Viewer] and come back with the window.
        odds.close();
        QTRY_VERIFY(!d->w->oddsWindow());
        IniFile& ini = d->session().ini();
        const std::array<std::string, kBetTypeCount> stored{"0", "0", "0", "0", "5", "0"};
        for (std::size_t t = 0; t < kOddsViewKeys.size(); ++t)
            QCOMPARE(ini.ReadIni("Odds Viewer", kOddsViewKeys[t]), stored[t]);
        ini.WriteIni("Odds Viewer", "Uma", "6");
        d->w->pressButton(1);
        QVERIFY(waitOdds(*d->w));
        frmODDS& again = *d->w->oddsWindow();
        QVERIFY(again.modeAction(BetType::Umaren, 6)->isChecked());
        QCOMPARE(again.matrixGrid(BetType::Umaren).model()->headerData(0, Qt::Horizontal).toString(), qs("O-O"));
    }

    void theOddsTimeIsKeptUntilRefresh() {
        auto d = opened();
        QVERIFY(d);
        frmODDS& odds = *d->w->oddsWindow();
        Settings& settings = d->session().settings();
        const std::string key = odds.race()->raceKey;
        const std::string dayDir = odds.race()->dayDir;
        QVERIFY(odds.race()->oddsKey.empty());

        // The stored snapshots of the race, and a clock time between the first two.
        const OddsMovement stored = BuildOddsMovement(d->session().folders(), key, MovementType::Win);
        QVERIFY(stored.times.size() >= 3);
        const std::string first = stored.times[0];
        const int minutes = std::stoi(first.substr(8, 2)) * 60 + std::stoi(first.substr(10, 2));
        const int pick = (minutes + 4) / 5 * 5;  // the first five-minute mark at or after it
        char wanted[16];
        std::snprintf(wanted, sizeof wanted, "%s%02d%02d", first.substr(0, 8).c_str(), pick / 60, pick % 60);
        QVERIFY2(std::string(wanted) < stored.times[1], wanted);

        // A choice changes the settings in memory and nothing shown.
        const Grid before = odds.sideGrid(0).grid();
        const int trioAxis = odds.combo(4).currentIndex();
        odds.timeOption(1).click();
        odds.combo(1).setCurrentIndex(pick / 60 - 7);
        odds.combo(2).setCurrentIndex(pick % 60 / 5);
        QCOMPARE(settings.OdzTime, 1);
        QCOMPARE(settings.OdzHour, pick / 60 - 7);
        QCOMPARE(settings.OdzMinute, pick % 60 / 5);
        QVERIFY(!odds.busy());
        QVERIFY(odds.sideGrid(0).grid() == before);
        QVERIFY(odds.race()->oddsKey.empty());

        // "更新" reads the odds of that moment and empties the lists.
        odds.showPopular(1);
        QVERIFY(odds.pairGrid(1).model()->rowCount() > 0);
        QSignalSpy shown(&odds, &frmODDS::shown);
        odds.button(1).click();
        QVERIFY(odds.busy());
        QVERIFY(waitBuilt(odds));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(qs(odds.race()->oddsKey), qs(wanted));
        const RaceState atThen = LoadRaceOddsAt(d->session().folders(), settings, dayDir, key, wanted);
        QVERIFY(odds.sideGrid(0).grid() == OddsShow(atThen, UmaMark{}).oddsList);
        QVERIFY(!(odds.sideGrid(0).grid() == before));
        QVERIFY(odds.matrixGrid(BetType::Umaren).grid() == MatrixUma(atThen, 0, BetType::Umaren, 0)->grid);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(odds.pairGrid(i).model()->rowCount(), 0);
            QCOMPARE(odds.tripleGrid(i).model()->rowCount(), 0);
        }
        // The axis lists keep their pick.
        QCOMPARE(odds.combo(4).currentIndex(), trioAxis);
        QVERIFY(odds.matrixGrid(BetType::Sanrenpuku).grid() ==
                MatrixUma(atThen, 0, BetType::Sanrenpuku, trioAxis)->grid);

        // Minutes before the start.
        odds.timeOption(2).click();
        odds.combo(3).setCurrentIndex(6);
        QCOMPARE(settings.OdzTime, 2);
        QCOMPARE(settings.OdzStart, 6);
        odds.refresh();
        QVERIFY(waitBuilt(odds));
        QCOMPARE(qs(odds.race()->oddsKey),
                 qs(OddsSnapshotKey(settings, odds.race()->CurDen.xDate(), odds.race()->CurDen.StartTime())));
        QVERIFY(!odds.race()->oddsKey.empty());

        // The latest again.
        odds.timeOption(0).click();
        odds.refresh();
        QVERIFY(waitBuilt(odds));
        QVERIFY(odds.race()->oddsKey.empty());

        // The choices stay in [Option] when the window closes.
        odds.timeOption(1).click();
        odds.close();
        QTRY_VERIFY(!d->w->oddsWindow());
        IniFile& ini = d->session().ini();
        QCOMPARE(ini.ReadIni("Option", "OdzTime"), std::string("1"));
        QCOMPARE(ini.ReadIni("Option", "OdzHour"), std::to_string(pick / 60 - 7));
        QCOMPARE(ini.ReadIni("Option", "OdzMinute"), std::to_string(pick % 60 / 5));
        QCOMPARE(ini.ReadIni("Option", "OdzStart"), std::string("6"));
    }

    void marksMakeTheMultiTables() {
        auto d = opened();
        QVERIFY(d);
        frmODDS& odds = *d->w->oddsWindow();
        const RaceState& race = *odds.race();
        const int n = race.RaceTosu;
        GridView& list = odds.sideGrid(0);
        auto mark = [&](int horse, int kind) { clickCell(list, rowOfHorse(list.grid(), horse), kOddsColMark1 + kind); };

        // Box: two "◎" give one pair, three give three pairs and a triple.
        mark(1, 0);
        QVERIFY(odds.marks().has(0, 1));
        QCOMPARE(qs(list.grid().text(static_cast<std::size_t>(rowOfHorse(list.grid(), 1)), kOddsColMark1)), qs("◎"));
        mark(2, 0);
        QCOMPARE(odds.pairGrid(0).model()->rowCount(), 1);
        QCOMPARE(odds.tripleGrid(0).model()->rowCount(), 0);
        mark(3, 0);
        QCOMPARE(odds.pairGrid(0).model()->rowCount(), 3);
        QCOMPARE(odds.tripleGrid(0).model()->rowCount(), 1);
        QVERIFY(odds.pairGrid(0).grid() == MultiSelect(race, MultiMode::Box, odds.marks())->pairs);

        // The same cell twice: the mark and the count as before.
        const UmaMark before = odds.marks();
        mark(5, 1);
        QCOMPARE(odds.marks().count(1), 1);
        mark(5, 1);
        QVERIFY(odds.marks() == before);
        QVERIFY(list.grid().text(static_cast<std::size_t>(rowOfHorse(list.grid(), 5)), kOddsColMark2).empty());

        // Another construction recomputes from the same marks: the axis-two flow of 1 and 5.
        odds.multiOption(2).click();
        mark(5, 1);
        const std::optional<ComboLists> flow = MultiSelect(race, MultiMode::Axis2, odds.marks());
        QVERIFY(flow);
        QVERIFY(odds.pairGrid(0).grid() == flow->pairs);
        QVERIFY(odds.tripleGrid(0).grid() == flow->triples);
        QVERIFY(odds.tripleGrid(0).model()->rowCount() > 0);

        // "クリア" empties the marks; the tables stay until the next marks.
        QTest::mouseClick(&odds.button(3), Qt::LeftButton);
        QVERIFY(odds.marks() == UmaMark{});
        for (std::size_t r = 0; r < list.grid().rowCount(); ++r)
            for (std::size_t c = kOddsColMark1; c <= kOddsColMark3; ++c) QVERIFY(list.grid().text(r, c).empty());
        QVERIFY(odds.pairGrid(0).grid() == flow->pairs);
        odds.multiOption(0).click();
        mark(4, 0);
        mark(6, 0);
        QVERIFY(odds.pairGrid(0).grid() == MultiSelect(race, MultiMode::Box, odds.marks())->pairs);
        QCOMPARE(odds.pairGrid(0).model()->rowCount(), 1);

        // A double click on a horse: every pair and triple of it, on "マルチ".
        const int row = rowOfHorse(list.grid(), 2);
        const QPoint at = list.visualRect(list.model()->index(row, kOddsColName)).center();
        // QTest's double click is the second press only: the first comes before.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(odds.rightTabs().currentIndex(), static_cast<int>(frmODDS::kMulti));
        QCOMPARE(odds.pairGrid(0).model()->rowCount(), n);
        QCOMPARE(odds.tripleGrid(0).model()->rowCount(), (n - 1) * (n - 2) / 2);
        QVERIFY(odds.tripleGrid(0).grid() == MultiUma(race, 2)->triples);

        // "単人気" shows the exacta and trifecta order on "人気"; "複人気" keeps the tab.
        QTest::mouseClick(&odds.button(6), Qt::LeftButton);
        QCOMPARE(odds.rightTabs().currentIndex(), static_cast<int>(frmODDS::kPopular));
        QCOMPARE(odds.pairGrid(1).model()->rowCount(), n * (n - 1));
        QCOMPARE(odds.tripleGrid(1).model()->rowCount(), n * (n - 1) * (n - 2));
        QVERIFY(odds.tripleGrid(1).grid() == *NinkiList3(race, 1));
        odds.rightTabs().setCurrentIndex(0);
        QTest::mouseClick(&odds.button(5), Qt::LeftButton);
        QCOMPARE(odds.rightTabs().currentIndex(), 0);
        QCOMPARE(odds.pairGrid(1).model()->rowCount(), n * (n - 1) / 2);

        // Headers sort the lists with the generic order.
        odds.rightTabs().setCurrentIndex(frmODDS::kPopular);
        odds.pairGrid(1).clickHeader(kPairUma);
        QCOMPARE(qs(odds.pairGrid(1).grid().text(0, kPairUma)), qs("01-02"));
    }

    void highlightedCellsGoToTheBetList() {
        auto d = opened();
        QVERIFY(d);
        frmODDS& odds = *d->w->oddsWindow();
        const RaceState& race = *odds.race();
        QVERIFY(race.RaceTosu >= 12);
        BetList& bets = d->session().bets();
        bets.clear();

        // The win odds of horse 3; quinella and exacta cells of column 12, row 5; a trio cell.
        GridView& list = odds.sideGrid(0);
        const int row3 = rowOfHorse(list.grid(), 3);
        const std::string win3 = list.grid().text(static_cast<std::size_t>(row3), kOddsColTan);
        clickCell(list, row3, kOddsColTan);
        QCOMPARE(back(list, row3, kOddsColTan), std::optional<Rgb>(kOddsHighlight));
        clickCell(list, row3, kOddsColName);  // not a bet: no highlight
        QVERIFY(back(list, row3, kOddsColName) != std::optional<Rgb>(kOddsHighlight));
        odds.modeAction(BetType::Umaren, 0)->trigger();
        odds.modeAction(BetType::Umatan, 0)->trigger();
        odds.matrixGrid(BetType::Umaren).clickCell(4, 12);
        odds.matrixGrid(BetType::Umatan).clickCell(4, 12);
        odds.matrixGrid(BetType::Umatan).clickCell(0, 0);  // the row head: nothing
        odds.combo(4).setCurrentIndex(1);
        odds.modeAction(BetType::Sanrenpuku, 0)->trigger();
        odds.matrixGrid(BetType::Sanrenpuku).clickCell(6, 3);
        // The first row of "人気３" in its trio column, and a cell clicked twice (no bet).
        odds.tripleGrid(1).clickCell(0, kTripleSanrenpuku);
        odds.pairGrid(1).clickCell(0, kPairUmaren);
        odds.pairGrid(1).clickCell(0, kPairUmaren);
        const std::string trio = Trim(odds.tripleGrid(1).grid().text(0, kTripleSanrenpukuText));
        const std::string trioOdds = Trim(odds.tripleGrid(1).grid().text(0, kTripleSanrenpuku));
        QVERIFY(!trio.empty() && !trioOdds.empty());

        QTest::mouseClick(&odds.button(4), Qt::LeftButton);
        QStringList lines;
        for (const BetLine& l : bets.lines()) {
            QCOMPARE(qs(l.race), qs(std::to_string(std::stoi(race.CurDen.Race()))));
            QCOMPARE(qs(l.stake), qs("100"));
            lines << qs(l.type + " " + l.uma1 + "," + l.uma2 + "," + l.uma3 + " " + Trim(l.odds));
        }
        auto parts = [](const std::string& text) {
            QStringList out;
            for (const QString& p : qs(text).split(u'-')) out << QString::number(p.trimmed().toInt());
            return out.join(u',');
        };
        // Odds list first, then the lists, then the matrices; a matrix cell's combination is
        // column horse first for the exacta, the axis first for the trio.
        QCOMPARE(lines, (QStringList{qs("単勝 3,, " + Trim(win3)), qs("３連複 ") + parts(trio) + qs(" ") + qs(trioOdds),
                                     qs("馬連 5,12, " + Trim(race.CurUma.Odds(5, 12))),
                                     qs("馬単 12,5, " + Trim(race.CurTan.Odds(12, 5))),
                                     qs("３連複 1,3,7 " + Trim(race.CurFuk.Odds(1, 3, 7)))}));
        QCOMPARE(qs(bets.lines()[0].place), qs(race.CurDen.Baba() + "(" + race.CurDen.Week() + ")"));
        QVERIFY(odds.panels().currentMessage().contains(qs("5件")));
        // Sent cells are white again.
        QCOMPARE(back(list, row3, kOddsColTan), std::optional<Rgb>(kWhite));
        QCOMPARE(back(odds.matrixGrid(BetType::Umatan), 4, 12), std::optional<Rgb>(kWhite));
        QVERIFY(HighlightedCells(odds.tripleGrid(1).grid(), OddsGridKind::TripleList).empty());
        QVERIFY(d->g->dialogs.messages.isEmpty());

        // At the limit: one message, nothing added, the cells reset all the same.
        while (!bets.full()) bets.append(BetLine{"東京(日)", "1", "単勝", "1", "", "", "2.0", "100", "", ""});
        odds.matrixGrid(BetType::Umaren).clickCell(4, 12);
        clickCell(list, row3, kOddsColFuk);
        QTest::mouseClick(&odds.button(4), Qt::LeftButton);
        QCOMPARE(bets.size(), BetList::kMaxLines);
        QCOMPARE(d->g->dialogs.messages, QStringList{qs("最高２，７００件です。")});
        QVERIFY(d->g->dialogs.icons.size() == 1 && d->g->dialogs.icons[0] == BoxIcon::Critical);
        QCOMPARE(back(list, row3, kOddsColFuk), std::optional<Rgb>(kWhite));
        QCOMPARE(back(odds.matrixGrid(BetType::Umaren), 4, 12), std::optional<Rgb>(kWhite));
        bets.clear();
    }

    void theMovementTabChartsTheStoredSnapshots() {
        auto d = opened();
        QVERIFY(d);
        frmODDS& odds = *d->w->oddsWindow();
        const std::string key = odds.race()->raceKey;
        QVERIFY(!odds.movementBusy());  // built only when shown
        QSignalSpy drawn(&odds, &frmODDS::movementShown);
        odds.rightTabs().setCurrentIndex(frmODDS::kMovement);
        QVERIFY(odds.movementBusy());
        QTRY_COMPARE_WITH_TIMEOUT(drawn.count(), 1, 30000);

        const OddsMovement win = BuildOddsMovement(d->session().folders(), key, MovementType::Win);
        OddsChart& chart = odds.chart();
        QCOMPARE(chart.movement().times, win.times);
        QCOMPARE(chart.movement().series.size(), win.series.size());
        QCOMPARE(chart.movement().favourite, win.favourite);
        QVERIFY(win.favourite >= 0);
        QVERIFY(chart.chart().series().size() >= static_cast<int>(win.series.size()));
        // Time of day along the bottom, odds on a log scale.
        QVERIFY(qobject_cast<QDateTimeAxis*>(chart.chart().axes(Qt::Horizontal).value(0)));
        auto* y = qobject_cast<QLogValueAxis*>(chart.chart().axes(Qt::Vertical).value(0));
        QVERIFY(y);
        // The favourite's line is the thick one.
        const QString favourite = qs(win.series[static_cast<std::size_t>(win.favourite)].label);
        const int favouriteHorse = win.series[static_cast<std::size_t>(win.favourite)].horses.at(0);
        const QString named = favourite + qs(" ") + qs(odds.race()->uma(favouriteHorse)->Bamei);
        int namedLines = 0;
        for (QAbstractSeries* s : chart.chart().series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            QVERIFY(line);
            namedLines += line->name() == named;
            // Each horse's line carries its number and name.
            QCOMPARE(line->pen().widthF() > 2, line->name().section(u' ', 0, 0) == favourite);
            for (const QPointF& p : line->points()) QVERIFY(p.y() >= y->min() && p.y() <= y->max());
        }
        QVERIFY(namedLines >= 1);
        // The tool tip gives the snapshot's exact figure.
        const auto& first = win.series[static_cast<std::size_t>(win.favourite)].odds[0];
        QVERIFY(first);
        const QString tip = chart.toolTipText(win.favourite, 0);
        QVERIFY2(tip.contains(favourite) && tip.contains(QString::number(*first, 'f', 1)), qPrintable(tip));
        QVERIFY(tip.contains(qs(win.times[0].substr(8, 2) + ":" + win.times[0].substr(10, 2))));

        // Another type: the ten leading trifecta combinations.
        chart.typeList().setCurrentIndex(static_cast<int>(MovementType::Sanrentan));
        QTRY_COMPARE_WITH_TIMEOUT(drawn.count(), 2, 30000);
        QCOMPARE(chart.movement().type, MovementType::Sanrentan);
        QCOMPARE(chart.movement().series.size(), std::size_t{10});
        QCOMPARE(qs(chart.movement().series[0].label).count(u'-'), 2);
        // Showing the tab again builds nothing new.
        odds.rightTabs().setCurrentIndex(0);
        odds.rightTabs().setCurrentIndex(frmODDS::kMovement);
        QVERIFY(!odds.movementBusy());
    }

    void theChartBreaksLinesWhereOddsAreMissing() {
        OddsChart chart;
        chart.resize(600, 400);
        OddsMovement m;
        m.times = {"202405261200", "202405261230", "202405261300", "202405261330", "確定"};
        m.series = {{"1", {1}, {2.5, std::nullopt, 3.0, 3.1, 3.2}},
                    {"2", {2}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                    {"3", {3}, {12.0, 15.5, 14.0, std::nullopt, 20.0}}};
        m.favourite = 0;
        chart.setMovement(m);
        QCOMPARE(chart.pieces(0), 2);
        QCOMPARE(chart.pieces(1), 0);  // scratched throughout: no line
        QCOMPARE(chart.pieces(2), 2);
        QCOMPARE(chart.chart().series().size(), 4);
        QCOMPARE(chart.toolTipText(0, 1), qs("単勝 1\n12:30  ―"));
        QCOMPARE(chart.toolTipText(2, 4), qs("単勝 3\n確定  20.0"));
        QVERIFY(chart.note().contains(qs("確定")));
        // Nothing stored: a note and no lines.
        chart.setMovement(OddsMovement{});
        QCOMPARE(chart.chart().series().size(), 0);
        QVERIFY(!chart.note().isEmpty());
    }

    void anotherPickRedrawsItOrClosesIt() {
        auto d = opened();
        QVERIFY(d);
        frmMain& w = *d->w;
        frmODDS* odds = w.oddsWindow();
        const QList<int> rows = d->biggestRaces();
        QVERIFY(rows.size() >= 3);
        GridView& list = odds->sideGrid(0);
        clickCell(list, rowOfHorse(list.grid(), 1), kOddsColMark1);
        clickCell(list, rowOfHorse(list.grid(), 2), kOddsColMark1);
        odds->leftTabs().setCurrentIndex(1);
        odds->rightTabs().setCurrentIndex(3);

        // The next race: the same window, the marks kept, the tables made anew, the tabs kept.
        w.pickRace(rows[1]);
        w.waitForRace();
        QVERIFY(odds->busy());
        QVERIFY(waitOdds(w));
        QCOMPARE(w.oddsWindow(), odds);
        QCOMPARE(qs(odds->race()->raceKey), d->keyOf(rows[1]));
        QVERIFY(odds->marks().has(0, 1) && odds->marks().has(0, 2));
        QCOMPARE(qs(list.grid().text(static_cast<std::size_t>(rowOfHorse(list.grid(), 2)), kOddsColMark1)), qs("◎"));
        QVERIFY(odds->pairGrid(0).grid() == MultiSelect(*odds->race(), MultiMode::Box, odds->marks())->pairs);
        QCOMPARE(odds->leftTabs().currentIndex(), 1);
        QCOMPARE(odds->rightTabs().currentIndex(), 3);
        QCOMPARE(odds->combo(5).currentIndex(), odds->race()->CurWak.SrtTanUma(1));
        QCOMPARE(odds->combo(5).count(), odds->race()->RaceTosu + 1);

        // A race whose odds are gone (the live series and the stored final odds): the window
        // closes and says why.
        const std::string bare = d->keyOf(rows[2]).toStdString();
        int removed = 0;
        for (const std::string& area : {d->session().folders().odds, d->session().folders().race}) {
            const std::filesystem::path day = std::filesystem::path(area) / bare.substr(0, 4) / bare.substr(0, 8);
            for (const char* kind : {"ZO", "UO", "WO", "SO", "YO", "QO"}) {
                for (const char* ext : {".odz", ".txt"}) removed += std::filesystem::remove(day / (kind + bare + ext));
            }
        }
        QVERIFY(removed > 0);
        w.pickRace(rows[2]);
        w.waitForRace();
        QTRY_VERIFY(!w.oddsWindow());
        QCOMPARE(d->g->dialogs.messages, QStringList{qs("オッズが見つかりません　　　　　")});

        // With "オッズ" ticked a pick opens it, but not on that race, and without a word.
        w.findChild<QCheckBox*>(qs("Check2"))->setChecked(true);
        w.pickRace(rows[2]);
        w.waitForRace();
        QVERIFY(!w.oddsWindow());
        QCOMPARE(d->g->dialogs.messages.size(), 1);
        w.pickRace(rows[0]);
        w.waitForRace();
        QVERIFY(waitOdds(w));
        QCOMPARE(qs(w.oddsWindow()->race()->raceKey), d->keyOf(rows[0]));
        // "オッズビュア" on the bare race says so and opens nothing more.
        w.oddsWindow()->close();
        QTRY_VERIFY(!w.oddsWindow());
        w.findChild<QCheckBox*>(qs("Check2"))->setChecked(false);
        w.pickRace(rows[2]);
        w.waitForRace();
        w.pressButton(1);
        QVERIFY(!w.oddsWindow());
        QCOMPARE(d->g->dialogs.messages.size(), 2);
    }

    void belowTheMinimumItSnapsBackAndItsPlacementIsKept() {
        auto d = opened();
        QVERIFY(d);
        frmODDS* odds = d->w->oddsWindow();
        QCOMPARE(odds->size(), QSize(1280, 760));  // no placement stored yet
        odds->resize(300, 200);
        QCOMPARE(odds->size(), QSize(800, 549));  // 12000 x 8235 twips
        const int narrow = odds->rightTabs().width();
        const int low = odds->leftTabs().height();
        odds->resize(1000, 700);
        QCOMPARE(odds->rightTabs().width(), narrow + 200);
        QCOMPARE(odds->leftTabs().height(), low + 151);
        QCOMPARE(odds->leftTabs().height(), odds->rightTabs().height());
        QCOMPARE(odds->leftTabs().width(), 344);  // the left tabs keep their width

        odds->close();
        QTRY_VERIFY(!d->w->oddsWindow());
        IniFile& ini = d->session().ini();
        QCOMPARE(ini.ReadIni("Preview Window", "OddsWidth"), std::string("15000"));
        QCOMPARE(ini.ReadIni("Preview Window", "OddsHeight"), std::string("10500"));
        d->w->pressButton(1);
        QVERIFY(waitOdds(*d->w));
        QCOMPARE(d->w->oddsWindow()->size(), QSize(1000, 700));
        // The main menu item brings the main window forward.
        QVERIFY(d->w->oddsWindow()->menuAction(qs("メインメニュー(&M)")));
    }
};

VELBROOK_GUI_TEST_MAIN(FrmOddsTest)
#include "frmodds_test.moc"
