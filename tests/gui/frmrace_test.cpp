#include "gui/race/frmrace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <atomic>
#include <memory>

#include "core/app/session.h"
#include "core/betting/bet_list.h"
#include "core/race/race_state.h"
#include "gui/app/frmmain.h"
#include "gui/betting/frmipat.h"
#include "gui/race/racegrids.h"
#include "gui/race/tabrows.h"
#include "gui/widgets/gridcopy.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

QStringList captions(const TabRows& tabs) {
    QStringList out;
    for (int i = 0; i < tabs.count(); ++i) out << tabs.tabText(i);
    return out;
}

QStringList columnTexts(const Grid& g, std::size_t c) {
    QStringList out;
    for (std::size_t r = 0; r < g.rowCount(); ++r) out << qs(g.text(r, c));
    return out;
}

int headerColumn(const Grid& g, const char* header) {
    for (std::size_t c = 0; c < g.columnCount(); ++c) {
        if (g.columns()[c].header == header) return static_cast<int>(c);
    }
    return -1;
}

void clickCell(GridView& v, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    const QRect r = v.visualRect(v.model()->index(row, column));
    QTest::mouseClick(v.viewport(), button, {}, r.center());
}

// A widget's double-click as QTest sends it is the second press only: the first comes before.
void doubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

void clickHeader(GridView& v, int column) {
    QHeaderView* h = v.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

std::optional<Rgb> back(const GridView& v, int row, int column) {
    return v.grid().cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)).back;
}

bool isRankColour(const std::optional<Rgb>& c) {
    return c && std::find(kRankPalette.begin(), kRankPalette.end(), *c) != kRankPalette.end();
}

// Clicks a cell until it carries the odds mark (a rank colour clears first); false when it never does.
bool markOdds(GridView& v, int row, int column) {
    v.scrollTo(v.model()->index(row, column));
    for (int i = 0; i < 2 && back(v, row, column) != std::optional<Rgb>(kOddsMark); ++i) clickCell(v, row, column);
    return back(v, row, column) == std::optional<Rgb>(kOddsMark);
}

// The horse numbers of a suggested line (" 3- 7", " 5> 2", " 1- 2- 3"), without leading blanks.
QStringList lineHorses(const std::string& line) {
    QStringList out;
    for (const QString& p : qs(line).split(QRegularExpression(qs("[->]")))) out << QString::number(p.trimmed().toInt());
    return out;
}

bool waitBuilt(frmMain& w) {
    return QTest::qWaitFor([&] { return w.raceWindow() && !w.raceWindow()->busy(); }, 30000);
}

using DemoMain = guitest::DemoMainWindow;

}  // namespace

// The race window on a demo store: opened from the main window, every tab, sorts, marks, the
// combos, size limits and placement, copy and CSV save, and the newest pick winning.
class FrmRaceTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

    // The main window with a 12-runner race picked and the race window built on it.
    std::unique_ptr<DemoMain> opened(int* row = nullptr) {
        auto d = std::make_unique<DemoMain>(m_home.path());
        const QList<int> twelve = d->racesOf(12);
        if (twelve.isEmpty()) return nullptr;
        d->w->pickRace(twelve.first());
        d->w->waitForRace();
        d->w->pressButton(0);
        if (!waitBuilt(*d->w)) return nullptr;
        if (row) *row = twelve.first();
        return d;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // The held build below must not keep the next one from a worker.
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void theMainWindowOpensItAndItShowsEveryTab() {
        DemoMain d(m_home.path());
        frmMain& w = *d.w;
        const QList<int> twelve = d.racesOf(12);
        QVERIFY(twelve.size() >= 3);
        w.pickRace(twelve[0]);
        w.waitForRace();
        QVERIFY(!w.raceWindow());  // "レース" is not ticked: picking opens nothing

        // Button 0 builds on a worker; the main window's lists wait for it.
        w.pressButton(0);
        frmRACE* race = w.raceWindow();
        QVERIFY(race);
        QVERIFY(race->busy());
        QVERIFY(!w.raceList().isEnabled());
        QVERIFY(!w.dayList().isEnabled());
        QVERIFY(!w.button(0).isEnabled());
        QVERIFY(waitBuilt(w));
        QVERIFY(w.raceList().isEnabled());
        QVERIFY(w.button(0).isEnabled());
        QVERIFY(race->isVisible());

        const RaceWindowData& data = race->data();
        QCOMPARE(qs(data.raceKey), d.keyOf(twelve[0]));
        QCOMPARE(data.RaceTosu, 12);
        QCOMPARE(race->windowTitle(), qs(data.caption));
        QVERIFY(race->windowTitle().startsWith(w.raceList().topLevelItem(twelve[0])->text(0) + qs(" ")));
        QVERIFY(race->panels().panel(1).startsWith(qs("単複枠　")));
        QVERIFY(race->panels().panel(6).startsWith(qs("３連単　")));

        // All 28 tabs, each shown in turn.
        QCOMPARE(captions(race->leftTabs()),
                 (QStringList{qs("出走馬"), qs("ＤＭ"), qs("騎手"), qs("調教師"), qs("投票券"), qs("注目馬"),
                              qs("本紙"), qs("穴党"), qs("賞金"), qs("ＣＬ"), qs("ＤＭ"), qs("ＤＲ")}));
        QCOMPARE(captions(race->rightTabs()),
                 (QStringList{qs("出馬表"), qs("成績"), qs("払戻"), qs("予想"), qs("四季報"), qs("坂路調教"),
                              qs("騎手"), qs("調教師"), qs("TOTAL"), qs("芝ダ"), qs("状態"), qs("距離"), qs("障害"),
                              qs("前５走"), qs("血統"), qs("馬主勝負服")}));
        for (TabRows* tabs : {&race->leftTabs(), &race->rightTabs()}) {
            for (int i = tabs->count() - 1; i >= 0; --i) {
                tabs->setCurrentIndex(i);
                QCOMPARE(tabs->currentIndex(), i);
                QVERIFY(tabs->widget(i)->isVisible());
            }
        }
        // The filled grids have a row per runner and agree with the main window's runners.
        for (const char* name : {"runners", "datamining", "racecard", "results", "owners", "records0", "records5"}) {
            QVERIFY2(race->grid(qs(name))->model()->rowCount() == 12, name);
        }
        QVERIFY(race->grid(qs("payouts"))->model()->rowCount() >= 8);
        QCOMPARE(qs(race->grid(qs("runners"))->grid().text(4, 1)), qs(w.grid().grid().text(4, 4)));
        for (const char* name : {"allRuns", "jockeyRides"}) {
            QVERIFY2(race->grid(qs(name))->model()->rowCount() == 0, name);
        }
        // The prediction tab has a row per runner; every method's totals a row per bet type.
        QCOMPARE(race->grid(qs("prediction"))->model()->rowCount(), 12);
        QCOMPARE(race->grid(qs("predictions11"))->model()->rowCount(), 6);

        // Every menu works; the watch-list menu is a context menu.
        for (const char* text : {"HoseNews仔馬(&N)", "プレビュー", "過去全走(&S)", "追加", "削除"}) {
            QAction* a = race->menuAction(qs(text));
            QVERIFY2(a && a->isEnabled(), text);
        }
        QVERIFY(!race->menuAction(qs("注目馬(&C)"))->isVisible());
        QVERIFY(race->menuAction(qs("オッズビュア(&O)"))->isEnabled());
        race->menuAction(qs("オッズビュア(&O)"))->trigger();  // the race has odds: no message
        QVERIFY(d.g->dialogs.messages.isEmpty());

        // Another pick refreshes the open window.
        w.pickRace(twelve[1]);
        w.waitForRace();
        QVERIFY(race->busy());
        QVERIFY(waitBuilt(w));
        QCOMPARE(w.raceWindow(), race);
        QCOMPARE(qs(race->data().raceKey), d.keyOf(twelve[1]));

        // Closed, it stays closed on a pick until "レース" is ticked or the race is double-clicked.
        race->menuAction(qs("閉じる(&X)"))->trigger();
        QTRY_VERIFY(!w.raceWindow());
        w.pickRace(twelve[2]);
        w.waitForRace();
        QVERIFY(!w.raceWindow());
        // The first click picks the race; the list waits for it (a few milliseconds, well inside a
        // double-click) before the second click opens the window.
        const QPoint at = w.raceList().visualItemRect(w.raceList().topLevelItem(twelve[0])).center();
        QTest::mouseClick(w.raceList().viewport(), Qt::LeftButton, {}, at);
        w.waitForRace();
        QTest::mouseDClick(w.raceList().viewport(), Qt::LeftButton, {}, at);
        QVERIFY(waitBuilt(w));
        QCOMPARE(qs(w.raceWindow()->data().raceKey), d.keyOf(twelve[0]));
        w.raceWindow()->close();
        QTRY_VERIFY(!w.raceWindow());
        w.findChild<QCheckBox*>(qs("Check1"))->setChecked(true);
        w.pickRace(twelve[2]);
        w.waitForRace();
        QVERIFY(waitBuilt(w));
        QCOMPARE(qs(w.raceWindow()->data().raceKey), d.keyOf(twelve[2]));
    }

    void headersSortAndCellsTakeMarks() {
        auto d = opened();
        QVERIFY(d);
        frmRACE& race = *d->w->raceWindow();
        race.rightTabs().setCurrentIndex(0);
        GridView& card = *race.grid(qs("racecard"));
        const int uma = headerColumn(card.grid(), "馬");
        QCOMPARE(uma, 1);
        QStringList inOrder;
        for (int n = 1; n <= 12; ++n) inOrder << QString::number(n);

        // By win odds first, then by horse number: 1 .. 12, not 1, 10, 11, 12, 2 ...
        clickHeader(card, 4);
        QVERIFY(columnTexts(card.grid(), 1) != inOrder);
        clickHeader(card, uma);
        QCOMPARE(columnTexts(card.grid(), 1), inOrder);
        // Rows keep their cells: the runner list agrees on every horse name.
        QCOMPARE(columnTexts(card.grid(), 3), columnTexts(race.grid(qs("runners"))->grid(), 1));
        // Owners do not sort.
        GridView& owners = *race.grid(qs("owners"));
        race.rightTabs().setCurrentIndex(15);
        const Grid ownersBefore = owners.grid();
        clickHeader(owners, 1);
        QVERIFY(owners.grid() == ownersBefore);
        race.rightTabs().setCurrentIndex(0);

        // A rank colour clears to white, and a second click marks the cell.
        int rankRow = -1, rankColumn = -1;
        for (int c = 4; c < static_cast<int>(card.grid().columnCount()) && rankRow < 0; ++c) {
            for (int r = 0; r < 12 && rankRow < 0; ++r) {
                if (isRankColour(back(card, r, c))) {
                    rankRow = r;
                    rankColumn = c;
                }
            }
        }
        QVERIFY(rankRow >= 0);
        card.scrollTo(card.model()->index(rankRow, rankColumn));
        clickCell(card, rankRow, rankColumn);
        QCOMPARE(back(card, rankRow, rankColumn), std::optional<Rgb>(kWhite));
        clickCell(card, rankRow, rankColumn);
        const Rgb second = rankColumn <= 6 ? kOddsMark : rankRow % 2 == 0 ? kOddRowMark : kEvenRowMark;
        QCOMPARE(back(card, rankRow, rankColumn), std::optional<Rgb>(second));
        clickCell(card, rankRow, rankColumn);
        QCOMPARE(back(card, rankRow, rankColumn), std::optional<Rgb>(kWhite));

        // A plain odds cell takes the odds mark; the name cells take the row marks.
        card.scrollTo(card.model()->index(0, 0));
        int plain = -1;
        for (int r = 0; r < 12 && plain < 0; ++r) {
            if (!back(card, r, 5)) plain = r;
        }
        QVERIFY(plain >= 0);
        clickCell(card, plain, 5);
        QCOMPARE(back(card, plain, 5), std::optional<Rgb>(kOddsMark));
        clickCell(card, plain, 5);
        QCOMPARE(back(card, plain, 5), std::optional<Rgb>(kWhite));
        for (int r : {0, 1}) {
            if (back(card, r, 3)) continue;  // placed runners carry their rank colour there
            clickCell(card, r, 3);
            QCOMPARE(back(card, r, 3), std::optional<Rgb>(r == 0 ? kOddRowMark : kEvenRowMark));
        }
    }

    void marksOfTheRaceCardAndTheLinesGoToTheBetList() {
        auto d = opened();
        QVERIFY(d);
        frmRACE& race = *d->w->raceWindow();
        BetList& bets = d->g->store.session().bets();
        bets.clear();
        auto* add = race.findChild<QPushButton*>(qs("Command3"));
        QVERIFY(add && add->isEnabled());
        QCOMPARE(add->text(), qs("買目追加"));

        // Nothing marked: the bet list opens, empty.
        add->click();
        auto* list = d->w->findChild<frmIPAT*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(list && list->isVisible());
        QCOMPARE(bets.size(), 0u);

        // The card sorted by win odds, so rows are not horses: the favourite's win odds, the
        // second row's upper place odds; then the first "本紙" line and its wide odds.
        race.rightTabs().setCurrentIndex(0);
        GridView& card = *race.grid(qs("racecard"));
        clickHeader(card, 4);
        QVERIFY(markOdds(card, 0, 4));
        QVERIFY(markOdds(card, 1, 6));
        race.leftTabs().setCurrentIndex(6);
        GridView& hon = *race.grid(qs("predictions0"));
        QVERIFY(hon.model()->rowCount() > 0);
        const Grid lines = hon.grid();
        QCOMPARE(qs(lines.text(0, 0)), qs("馬連"));
        QCOMPARE(qs(lines.columns()[3].header), qs("ワイド"));
        clickCell(hon, 0, 1);
        clickCell(hon, 0, 3);
        QCOMPARE(back(hon, 0, 3), std::optional<Rgb>(kOddsMark));
        const Grid shown = card.grid();

        add->click();
        QCOMPARE(bets.size(), 4u);
        // Place and race number as the race window names them ("阪神 12R ...").
        const QString title = qs(race.data().printTitle);
        const QString place = title.section(u' ', 0, 0);
        const QString number = QString::number(title.section(u' ', 1, 1).chopped(1).toInt());
        const QString stake = qs(UnitStake(d->g->store.session().settings()));
        QStringList got;
        for (const BetLine& l : bets.lines()) {
            QVERIFY2(qs(l.place).startsWith(place + u'(') && l.place.back() == ')', l.place.c_str());
            QCOMPARE(qs(l.race), number);
            QCOMPARE(qs(l.stake), stake);
            got << qs(l.type + " " + l.uma1 + "," + l.uma2 + "," + l.uma3 + " " + l.odds);
        }
        const QString pair = lineHorses(lines.text(0, 1)).join(u',');
        QCOMPARE(got, (QStringList{qs("単勝 ") + qs(shown.text(0, 1)).trimmed() + qs(",, ") + qs(shown.text(0, 4)),
                                   qs("複勝 ") + qs(shown.text(1, 1)).trimmed() + qs(",, ") + qs(shown.text(1, 6)),
                                   qs("馬連 ") + pair + qs(", ") + qs(lines.text(0, 2)),
                                   qs("ワイド ") + pair + qs(", ") + qs(lines.text(0, 3))}));
        QVERIFY(shown.text(0, 1) != "1" || shown.text(1, 1) != "2");  // the sort moved the horses
        // The list shows them; every mark is cleared.
        QCOMPARE(list->list().topLevelItemCount(), 4);
        QCOMPARE(back(card, 0, 4), std::optional<Rgb>(kWhite));
        QCOMPARE(back(card, 1, 6), std::optional<Rgb>(kWhite));
        QCOMPARE(back(hon, 0, 1), std::optional<Rgb>(kWhite));
        QCOMPARE(back(hon, 0, 3), std::optional<Rgb>(kWhite));
        QVERIFY(d->g->dialogs.messages.isEmpty());

        // A full list: one message however many marks, nothing added, the marks cleared all the same.
        while (!bets.full()) bets.append(BetLine{"東京(日)", "1", "単勝", "1", "", "", "2.0", "100", "", "", false});
        QVERIFY(markOdds(card, 2, 5));
        clickCell(hon, 0, 2);
        add->click();
        QCOMPARE(bets.size(), BetList::kMaxLines);
        QCOMPARE(d->g->dialogs.messages, QStringList{qs("最高２，７００件です。")});
        QVERIFY(d->g->dialogs.icons.size() == 1 && d->g->dialogs.icons[0] == BoxIcon::Critical);
        QCOMPARE(back(card, 2, 5), std::optional<Rgb>(kWhite));
        QCOMPARE(back(hon, 0, 2), std::optional<Rgb>(kWhite));
        bets.clear();
        list->close();
    }

    void combosPickTheirHorseAndTab() {
        auto d = opened();
        QVERIFY(d);
        frmRACE& race = *d->w->raceWindow();
        const RaceWindowData& data = race.data();
        QCOMPARE(race.combo(1).itemText(0), qs("血統"));
        QCOMPARE(race.combo(5).itemText(0), qs("DetaRame"));
        QCOMPARE(race.combo(3).count(), 13);
        QCOMPARE(race.combo(3).itemText(5), qs("05 " + data.uma(5)->Kisi));

        // The runner list tells what a double-click brings (a click only marks a cell).
        const auto* hint = race.leftTabs().widget(0)->findChild<QLabel*>(qs("RunnerHint"));
        QVERIFY(hint && hint->text().startsWith(qs("ダブルクリック")));

        // The pedigree tab comes up on the runner list's row the user is on, then on the horse
        // picked in its own list.
        GridView& list = *race.grid(qs("runners"));
        list.setCurrentIndex(list.model()->index(4, 1));
        const int onRow = std::stoi(list.grid().text(4, 0));
        QCOMPARE(race.combo(1).currentIndex(), 0);
        race.rightTabs().setCurrentIndex(14);
        QCOMPARE(race.combo(1).currentIndex(), onRow);
        QCOMPARE(race.pedigreeLabel(1).text(), qs(PedigreeLabels(data, onRow)[0]));
        QVERIFY(race.pedigreeLabel(1).text().size() > 1);
        race.combo(1).setCurrentIndex(3);
        race.rightTabs().setCurrentIndex(0);
        list.setCurrentIndex(list.model()->index(7, 1));
        race.rightTabs().setCurrentIndex(14);
        QCOMPARE(race.combo(1).currentIndex(), 3);
        const auto labels = PedigreeLabels(data, 3);
        for (int k = 1; k <= 14; ++k)
            QCOMPARE(race.pedigreeLabel(k).text(), qs(labels[static_cast<std::size_t>(k - 1)]));
        QVERIFY(race.pedigreeLabel(1).text().endsWith(qs("　")));
        QVERIFY(race.pedigreeLabel(1).text().size() > 1);
        QCOMPARE(race.pedigreeLabel(1).text(), qs(data.uma(3)->KettoBamei[1] + "　"));

        // Combos 2 to 5 show their tab; their titles do nothing.
        const std::pair<int, int> tabs[] = {{2, 4}, {3, 6}, {4, 7}, {5, 3}};
        for (const auto& [combo, tab] : tabs) {
            race.rightTabs().setCurrentIndex(0);
            race.combo(combo).setCurrentIndex(2);
            QCOMPARE(race.rightTabs().currentIndex(), tab);
            race.rightTabs().setCurrentIndex(0);
            race.combo(combo).setCurrentIndex(0);
            QCOMPARE(race.rightTabs().currentIndex(), 0);
        }

        // A double-click on the runner list picks the row's horse: the jockey column in combo 3,
        // the trainer column in combo 4, anywhere else in combo 2.
        race.leftTabs().setCurrentIndex(0);
        GridView& runners = *race.grid(qs("runners"));
        const int horse = runners.grid().text(6, 0) == "" ? 0 : std::stoi(runners.grid().text(6, 0));
        QCOMPARE(horse, 7);
        const std::pair<int, int> picks[] = {{2, 3}, {3, 4}, {1, 2}};
        for (const auto& [column, combo] : picks) {
            race.rightTabs().setCurrentIndex(0);
            doubleClick(runners.viewport(), runners.visualRect(runners.model()->index(6, column)).center());
            QCOMPARE(race.combo(combo).currentIndex(), horse);
            QVERIFY(race.rightTabs().currentIndex() != 0);
        }

        // A right click on a race-card row remembers its horse name and offers the watch list.
        race.rightTabs().setCurrentIndex(0);
        GridView& card = *race.grid(qs("racecard"));
        const QPoint at = card.visualRect(card.model()->index(2, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, card.viewport()->mapToGlobal(at));
        QApplication::sendEvent(card.viewport(), &event);
        QCOMPARE(race.grids().pickedName(), qs(card.grid().text(2, 3)));
        QMenu& menu = race.grids().contextMenu();
        QStringList items;
        for (QAction* a : menu.actions()) items << a->text();
        QCOMPARE(items,
                 (QStringList{qs("追加"), qs("検索"), QString(), qs("削除"), QString(), qs("コピー"), qs("CSV保存…")}));
        menu.close();
        // The payouts name no horse: only copy and save.
        race.grids().prepareContextMenu(qs("payouts"), 0);
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(race.grids().pickedName(), qs(card.grid().text(2, 3)));
    }

    void belowTheMinimumItSnapsBackAndItsPlacementIsKept() {
        auto d = opened();
        QVERIFY(d);
        frmRACE* race = d->w->raceWindow();
        race->resize(300, 200);
        QCOMPARE(race->size(), QSize(879, 520));  // 13185 x 7800 twips
        const int narrow = race->rightTabs().width();
        race->resize(1000, 700);
        QCOMPARE(race->rightTabs().width(), narrow + 121);
        QVERIFY(race->leftTabs().height() > 450);
        QCOMPARE(race->leftTabs().height(), race->rightTabs().height());

        race->close();
        QTRY_VERIFY(!d->w->raceWindow());
        IniFile& ini = d->g->store.session().ini();
        QCOMPARE(ini.ReadIni("Preview Window", "RaceWidth"), std::string("15000"));
        QCOMPARE(ini.ReadIni("Preview Window", "RaceHeight"), std::string("10500"));
        d->w->pressButton(0);
        QVERIFY(waitBuilt(*d->w));
        QCOMPARE(d->w->raceWindow()->size(), QSize(1000, 700));
    }

    void gridsCopyTheirSelectionAndSaveAsCsv() {
        auto d = opened();
        QVERIFY(d);
        frmRACE& race = *d->w->raceWindow();
        race.leftTabs().setCurrentIndex(0);
        GridView& runners = *race.grid(qs("runners"));
        const Grid& g = runners.grid();
        QString expected;
        for (std::size_t r = 1; r <= 3; ++r) expected += qs(g.text(r, 0) + "\t" + g.text(r, 1) + "\n");

        // Ctrl+C on a block of cells.
        runners.selectionModel()->select(QItemSelection(runners.model()->index(1, 0), runners.model()->index(3, 1)),
                                         QItemSelectionModel::ClearAndSelect);
        runners.setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(&runners, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);
        // The context menu's "コピー" copies the same.
        QApplication::clipboard()->clear();
        race.grids().prepareContextMenu(qs("runners"), 1);
        race.grids().copyActions(qs("runners"))->copyAction()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // "CSV保存…": the whole grid, header first, UTF-8 with its byte-order mark.
        QTemporaryDir out;
        const QString file = QDir(out.path()).filePath(qs("runners.csv"));
        d->g->dialogs.saveFiles << file;
        race.grids().copyActions(qs("runners"))->saveAction()->trigger();
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(qs("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[0], qs("馬,馬名,騎手,調教師,属"));
        QVERIFY(lines[5].startsWith(qs(g.text(4, 0) + "," + g.text(4, 1) + ",")));
        QVERIFY(d->g->dialogs.saveStarts.last().endsWith(qs("runners.csv")));
        // Cancelled: nothing written.
        QVERIFY(QFile::remove(file));
        QVERIFY(!race.grids().copyActions(qs("runners"))->saveCsv());
        QVERIFY(!QFile::exists(file));
    }

    void theNewestPickWinsAndAStaleBuildIsDropped() {
        int first = -1;
        auto d = opened(&first);
        QVERIFY(d);
        frmMain& w = *d->w;
        frmRACE& race = *w.raceWindow();
        const QList<int> rows = d->racesOf(12);
        QVERIFY(rows.size() >= 3);
        const QString slow = d->keyOf(rows[1]);
        const QString quick = d->keyOf(rows[2]);

        // The build of `slow` is held on its worker until the quicker pick is on screen.
        QSemaphore release;
        std::atomic<bool> held{false};
        race.setBuildHook([&](const std::string& key) {
            if (qs(key) != slow) return;
            held = true;
            release.tryAcquire(1, 30000);
        });
        QSignalSpy shown(&race, &frmRACE::shown);
        w.pickRace(rows[1]);
        w.waitForRace();
        QTRY_VERIFY(held);
        w.pickRace(rows[2]);
        w.waitForRace();
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(qs(race.data().raceKey), quick);
        QVERIFY(!race.busy());
        QVERIFY(w.raceList().isEnabled());

        // The held build ends later; its result is dropped.
        release.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(qs(race.data().raceKey), quick);
        QCOMPARE(race.windowTitle(), qs(race.data().caption));
        QVERIFY(w.raceList().isEnabled());
    }
};

VELBROOK_GUI_TEST_MAIN(FrmRaceTest)
#include "frmrace_test.moc"
