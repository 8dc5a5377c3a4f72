#include "gui/betting/frmipat.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/app/session.h"
#include "core/betting/bet_keypad.h"
#include "core/betting/bet_list.h"
#include "core/odds/odds_types.h"
#include "core/store/meeting_table.h"
#include "gui/app/frmmain.h"
#include "gui/betting/frmlog.h"
#include "gui/odds/frmodds.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The demo store's folders, bet and log folders included, and its meeting table.
void useDemo(guitest::GuiStore& g, const QString& home) {
    guitest::UseDemoStore(g, home);
    Settings& s = g.store.settings();
    s.Dir[3] = QDir(home).filePath(QStringLiteral("BET")).toStdString() + "/";
    s.Dir[4] = QDir(home).filePath(QStringLiteral("LOG")).toStdString() + "/";
    g.store.session().refreshFolders();
    g.store.session().setMeetings(BuildMeetingTable(home.toStdString(), g.store.session().clock()));
}

BetLine line(const char* place, const char* race, const char* type, const char* a, const char* b, const char* c,
             const char* odds, const char* stake) {
    return BetLine{place, race, type, a, b, c, odds, stake, "", "", false};
}

// Rows as "column 0|1|...|7" texts.
QStringList rowsOf(const BetList& list, int fromColumn = 0) {
    QStringList out;
    for (const BetLine& l : list.lines()) {
        QStringList cells;
        for (int c = fromColumn; c < 8; ++c) cells << qs(l.column(c));
        out << cells.join(u'|');
    }
    return out;
}

QStringList shownRows(QTreeWidget& list) {
    QStringList out;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 8; ++c) cells << list.topLevelItem(r)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

QStringList betFiles(const std::string& dir) {
    return QDir(qs(dir)).entryList({QStringLiteral("*.bet")}, QDir::Files, QDir::Name);
}

}  // namespace

// The bet list window: bets sent from the odds window, the keypad and the unit stake it keeps,
// ticks and the edit buttons, sorting, saving and reading bet files through the dialogs, the
// limit, and the main window's items that open it and the vote log.
class FrmIpatTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void oddsWindowBetsOpenTheListWithTheStoredUnitStake() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        g.store.session().ini().WriteIni("Bet Money", "Money", "300");
        frmMain main(g.ctx);
        main.show();
        QVERIFY(main.showNewestRace());
        main.waitForRace();
        // The race with the most runners.
        int biggest = 0;
        for (int r = 1; r < main.raceList().topLevelItemCount(); ++r) {
            if (main.raceList().topLevelItem(r)->text(4).toInt() >
                main.raceList().topLevelItem(biggest)->text(4).toInt())
                biggest = r;
        }
        main.pickRace(biggest);
        main.waitForRace();
        QVERIFY(g.store.session().race().RaceTosu >= 12);
        main.pressButton(1);
        QVERIFY(QTest::qWaitFor([&] { return main.oddsWindow() && !main.oddsWindow()->busy(); }, 30000));
        frmODDS& odds = *main.oddsWindow();
        QVERIFY(main.findChild<frmIPAT*>() == nullptr);

        odds.modeAction(BetType::Umaren, 0)->trigger();
        odds.matrixGrid(BetType::Umaren).clickCell(4, 12);
        odds.button(4).click();
        frmIPAT* list = main.findChild<frmIPAT*>();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QCOMPARE(list->list().topLevelItemCount(), 1);
        QCOMPARE(list->list().topLevelItem(0)->text(2), qs("馬連"));
        QCOMPARE(list->list().topLevelItem(0)->text(7), qs("300"));
        QCOMPARE(list->display().text(), qs("300"));

        // A second send shows its row in the same window, with the stake the keypad set.
        list->pressKey(kKeypadClear);
        list->pressKey(5);
        list->pressKey(kKeypadDoubleZero);
        odds.matrixGrid(BetType::Umaren).clickCell(4, 11);
        odds.button(4).click();
        QCOMPARE(main.findChildren<frmIPAT*>().size(), 1);
        QCOMPARE(list->list().topLevelItemCount(), 2);
        QCOMPARE(list->list().topLevelItem(1)->text(7), qs("500"));
        QVERIFY(g.dialogs.messages.isEmpty());

        // The rows carry the race date ("開催日"), the weekday with the course, "送出" empty; saved
        // and read back they come under the same dated heading and keep both.
        const JvDen& den = g.store.session().race().CurDen;
        const QString place = qs(den.Baba() + "(" + den.Week() + ")");
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(list->list().topLevelItem(r)->text(0), place);
            QCOMPARE(list->list().topLevelItem(r)->text(8), QString());
            QCOMPARE(list->list().topLevelItem(r)->text(9), qs(den.JvDate()));
        }
        BetList& bets = g.store.session().bets();
        const std::vector<BetLine> sent = bets.lines();
        const QString name = list->save();
        QVERIFY(!name.isEmpty());
        bets.clear();
        QVERIFY(list->loadFile(QDir(qs(g.store.session().folders().bet)).filePath(name)));
        QCOMPARE(bets.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            QCOMPARE(qs(bets.lines()[i].place), qs(sent[i].place));
            QCOMPARE(qs(bets.lines()[i].day), qs(sent[i].day));
            QCOMPARE(qs(bets.lines()[i].uma1), qs(sent[i].uma1));
        }
        QVERIFY(!bets.unsaved());  // what was read is in its file
        bets.clear();
    }

    void theKeypadSetsTheUnitStakeAndCloseKeepsIt() {
        guitest::GuiStore g;
        IniFile& ini = g.store.session().ini();
        ini.WriteIni("Bet Money", "Money", "0");
        auto* w = new frmIPAT(g.ctx, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A stake of 0 counts as none: 100, written back.
        QCOMPARE(w->display().text(), qs("100"));
        QCOMPARE(w->amount().text(), qs("00"));
        QCOMPARE(qs(ini.ReadIni("Bet Money", "Money")), qs("100"));

        // Keys by their buttons: captions, the display and the unit stake after each.
        struct Press {
            int key;
            const char* caption;
            const char* display;
            const char* stake;
        };
        const Press presses[] = {{kKeypadClear, "Ｃ", "", "100"},
                                 {0, "０", "1", "1"},
                                 {2, "２", "12", "12"},
                                 {kKeypadDoubleZero, "00", "1200", "1200"},
                                 {7, "７", "12007", "12007"},
                                 {9, "９", "12007", "12007"},
                                 {kKeypadClear, "Ｃ", "", "12007"},
                                 {kKeypadDoubleZero, "00", "1", "1"},
                                 {5, "５", "15", "15"},
                                 {0, "０", "150", "150"}};
        for (const Press& p : presses) {
            QCOMPARE(w->key(p.key).text(), qs(p.caption));
            w->key(p.key).click();
            QCOMPARE(w->display().text(), qs(p.display));
            QCOMPARE(qs(g.store.settings().BetMoney), qs(p.stake));
        }
        // New rows take it.
        QCOMPARE(qs(UnitStake(g.store.settings())), qs("150"));

        // Closing keeps the unit stake, not the amount box beside it.
        w->amount().setText(QStringLiteral("00"));
        w->button(frmIPAT::kClose).click();
        QCOMPARE(qs(ini.ReadIni("Bet Money", "Money")), qs("150"));
        frmIPAT again(g.ctx, nullptr);
        QCOMPARE(again.display().text(), qs("150"));
    }

    void ticksAndEditButtons() {
        guitest::GuiStore g;
        BetList& bets = g.store.session().bets();
        bets.append(line("東京(日)", "11", "馬連", "5", "12", "", "23.5", "1000"));
        bets.append(line("京都(日)", "3", "単勝", "7", "", "", "4.1", "100"));
        bets.append(line("東京(日)", "2", "３連単", "1", "2", "3", "120.0", "200"));
        bets.append(line("京都(日)", "10", "ワイド", "1", "8", "", "8.8", "300"));
        frmIPAT w(g.ctx, nullptr);
        w.show();
        QTreeWidget& list = w.list();
        QCOMPARE(shownRows(list), rowsOf(bets));

        // A double click flips a tick; the check box sets one.
        const QRect r1 = list.visualItemRect(list.topLevelItem(1));
        // A double click as the system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r1.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r1.center());
        QVERIFY(bets.lines()[1].ticked);
        QCOMPARE(list.topLevelItem(1)->checkState(0), Qt::Checked);
        list.topLevelItem(3)->setCheckState(0, Qt::Checked);
        QVERIFY(bets.lines()[3].ticked);
        QCOMPARE(bets.tickedCount(), std::size_t{2});

        // "金額変更" takes the amount box from 100 up, only to the ticked rows; the keypad's
        // display is the unit stake of new rows, not the amount, and the status bar says so.
        w.pressKey(kKeypadClear);
        w.pressKey(3);
        w.pressKey(kKeypadDoubleZero);
        QCOMPARE(w.display().text(), qs("300"));
        w.button(frmIPAT::kChangeStake).click();
        QCOMPARE(qs(bets.lines()[1].stake), qs("100"));
        QCOMPARE(w.panels().panel(1), qs(StakeChangeNote(bets, "00")));
        w.amount().setText(QStringLiteral("99"));
        w.button(frmIPAT::kChangeStake).click();
        QCOMPARE(qs(bets.lines()[1].stake), qs("100"));
        w.amount().setText(QStringLiteral("500"));
        w.button(frmIPAT::kChangeStake).click();
        QCOMPARE(list.topLevelItem(1)->text(7), qs("500"));
        QCOMPARE(list.topLevelItem(3)->text(7), qs("500"));
        QCOMPARE(list.topLevelItem(0)->text(7), qs("1000"));
        QCOMPARE(list.topLevelItem(1)->checkState(0), Qt::Checked);
        QVERIFY(w.panels().panel(1).contains(qs("500")));

        // "一部削除": the ticked rows go, the others keep their order.
        w.button(frmIPAT::kRemoveTicked).click();
        QCOMPARE(shownRows(list),
                 (QStringList{qs("東京(日)|11|馬連|5|12||23.5|1000"), qs("東京(日)|2|３連単|1|2|3|120.0|200")}));
        QCOMPARE(shownRows(list), rowsOf(bets));

        // "オン" / "オフ".
        w.button(frmIPAT::kTickOn).click();
        QCOMPARE(bets.tickedCount(), std::size_t{2});
        QCOMPARE(list.topLevelItem(1)->checkState(0), Qt::Checked);
        w.button(frmIPAT::kTickOff).click();
        QCOMPARE(bets.tickedCount(), std::size_t{0});
        QCOMPARE(list.topLevelItem(0)->checkState(0), Qt::Unchecked);

        // A header click sorts numbers by value, the next click on it the other way; the tool
        // tip counts the selected row.
        list.header()->sectionClicked(1);
        QCOMPARE(list.topLevelItem(0)->text(1), qs("2"));
        QCOMPARE(list.topLevelItem(1)->text(1), qs("11"));
        list.header()->sectionClicked(1);
        QCOMPARE(list.topLevelItem(0)->text(1), qs("11"));
        list.setCurrentItem(list.topLevelItem(1));
        QCOMPARE(list.toolTip(), qs(" 2 / 2"));

        // "全て削除" of unsaved bets asks first: "No" keeps them, "Yes" lets them go.
        const qsizetype asked = g.dialogs.messages.size();
        w.button(frmIPAT::kRemoveAll).click();
        QCOMPARE(g.dialogs.messages.size(), asked + 1);
        QCOMPARE(g.dialogs.icons.last(), BoxIcon::Question);
        QCOMPARE(list.topLevelItemCount(), 2);
        g.dialogs.answers.enqueue(BoxAnswer::Yes);
        w.button(frmIPAT::kRemoveAll).click();
        QCOMPARE(list.topLevelItemCount(), 0);
        QVERIFY(bets.empty());
    }

    // Leaving the program with unsaved bets asks first; "No" keeps the program and shows the list.
    void leavingWithUnsavedBetsAsksFirst() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        BetList& bets = g.store.session().bets();
        frmMain main(g.ctx);
        main.show();
        bets.append(line("東京(日)", "11", "馬連", "5", "12", "", "23.5", "1000"));
        QVERIFY(!main.close());
        QCOMPARE(g.dialogs.messages.size(), 1);
        QVERIFY(g.dialogs.messages.last().contains(qs("1件")));
        QVERIFY(main.isVisible());
        frmIPAT* list = main.findChild<frmIPAT*>();
        QVERIFY(list && list->isVisible());

        // Saved, nothing is asked; a change after the save asks again, and "Yes" ends the program.
        QVERIFY(!list->save().isEmpty());
        bets.append(line("東京(日)", "12", "単勝", "3", "", "", "2.5", "100"));
        g.dialogs.answers.enqueue(BoxAnswer::Yes);
        QVERIFY(main.close());
        QCOMPARE(g.dialogs.messages.size(), 2);
        bets.clear();
        frmMain again(g.ctx);
        again.show();
        QVERIFY(again.close());
        QCOMPARE(g.dialogs.messages.size(), 2);
    }

    void saveAndReadBack() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        Session& session = g.store.session();
        QVERIFY(!session.meetings().empty());
        const std::string yymmdd = session.meetings().meeting(1).xDate.substr(2);
        const std::string betDir = session.folders().bet;
        const QStringList before = betFiles(betDir);
        BetList& bets = session.bets();
        bets.append(line("東京(日)", "11", "馬連", "5", "12", "", "23.5", "1000"));
        bets.append(line("東京(日)", "5", "３連単", "12", "1", "3", "812.3", "100"));
        bets.append(line("京都(日)", "3", "単勝", "7", "", "", "4.1", "200"));
        bets.append(line("京都(日)", "3", "枠連", "2", "8", "", "15.0", "300"));
        const QStringList sent = rowsOf(bets, 1);
        frmIPAT w(g.ctx, nullptr);

        // Two saves: two new files of the first meeting's day, one number apart.
        w.button(frmIPAT::kSave).click();
        const QString second = w.save();
        const QStringList after = betFiles(betDir);
        QCOMPARE(after.size(), before.size() + 2);
        QVERIFY(second.startsWith(qs(yymmdd)));
        QVERIFY(after.contains(second));
        const QString first =
            qs(yymmdd) + QStringLiteral("%1.bet").arg(second.mid(6, 2).toInt() - 1, 2, 10, QChar(u'0'));
        QVERIFY2(after.contains(first), qPrintable(first));
        QVERIFY(w.panels().panel(1).endsWith(second));
        QCOMPARE(rowsOf(bets, 1), sent);  // saving leaves the list alone

        // "BET読込": a cancelled dialog changes nothing; the saved file gives the same rows.
        w.button(frmIPAT::kRemoveAll).click();
        w.button(frmIPAT::kLoad).click();
        QVERIFY(bets.empty());
        QCOMPARE(g.dialogs.pickerTitles.last(), qs("ファイルを開く"));
        QCOMPARE(g.dialogs.openStarts.last(), qs(betDir));
        QVERIFY2(g.dialogs.openFilters.last().startsWith(qs("当日ﾌｧｲﾙ (" + yymmdd + "*.bet);;")),
                 qPrintable(g.dialogs.openFilters.last()));
        g.dialogs.openFiles.enqueue(QDir(qs(betDir)).filePath(second));
        w.button(frmIPAT::kLoad).click();
        QCOMPARE(rowsOf(bets, 1), sent);
        QVERIFY(bets.lines()[0].place.starts_with("東京"));
        QVERIFY(bets.lines()[2].place.starts_with("京都"));
        QCOMPARE(shownRows(w.list()), rowsOf(bets));
        QVERIFY(g.dialogs.messages.isEmpty());

        // Without a meeting day nothing is saved.
        session.setMeetings(MeetingTable());
        QCOMPARE(w.save(), QString());
        QCOMPARE(betFiles(betDir).size(), after.size());
        bets.clear();
    }

    void badFilesAndAFailedSaveKeepTheList() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        Session& session = g.store.session();
        BetList& bets = session.bets();
        bets.append(line("東京(日)", "11", "馬連", "5", "12", "", "23.5", "1000"));
        frmIPAT w(g.ctx, nullptr);
        QTemporaryDir dir;

        // A garbled bet file and a CSV line that names no bet add nothing; a text file is passed over.
        const QString garbled = QDir(dir.path()).filePath(QStringLiteral("x.bet"));
        {
            std::ofstream out(garbled.toStdString(), std::ios::binary);
            out << "\x81\xff\x00=== 11R\r\n\xe0\xe0 - - 100\r\nTK 11R U 1-\r\n";
        }
        const QString csv = QDir(dir.path()).filePath(QStringLiteral("x.csv"));
        {
            std::ofstream out(csv.toStdString(), std::ios::binary);
            out << "TK,11R,U,,100\r\n";
        }
        const QString text = QDir(dir.path()).filePath(QStringLiteral("x.txt"));
        {
            std::ofstream out(text.toStdString(), std::ios::binary);
            out << "TK 11R U 1-2 100\r\n";
        }
        QVERIFY(w.loadFile(garbled));
        QVERIFY(w.loadFile(csv));
        QVERIFY(!w.loadFile(text));
        QCOMPARE(bets.size(), std::size_t{1});
        QVERIFY(g.dialogs.messages.isEmpty());

        // A file that cannot be read says so.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("folder.bet"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!w.loadFile(folder));
        QCOMPARE(g.dialogs.messages.size(), 1);
        QCOMPARE(g.dialogs.icons.last(), BoxIcon::Critical);
        QCOMPARE(bets.size(), std::size_t{1});

        // A bet folder that is a file: the save fails with a message and the list stays.
        const QString blocked = QDir(dir.path()).filePath(QStringLiteral("blocked"));
        { std::ofstream(blocked.toStdString()) << "x"; }
        session.settings().Dir[3] = blocked.toStdString() + "/";
        session.refreshFolders();
        QCOMPARE(w.save(), QString());
        QCOMPARE(g.dialogs.messages.size(), 2);
        QCOMPARE(bets.size(), std::size_t{1});
        QCOMPARE(w.list().topLevelItemCount(), 1);
        bets.clear();
    }

    void readingStopsAtTheLimit() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        BetList& bets = g.store.session().bets();
        while (bets.size() < BetList::kMaxLines - 1)
            bets.append(line("東京(日)", "1", "単勝", "1", "", "", "2.0", "100"));
        frmIPAT w(g.ctx, nullptr);
        const QStringList files = betFiles(g.store.session().folders().bet);
        QVERIFY(!files.isEmpty());
        QVERIFY(w.loadFile(QDir(qs(g.store.session().folders().bet)).filePath(files.first())));
        QCOMPARE(bets.size(), BetList::kMaxLines);
        QCOMPARE(w.list().topLevelItemCount(), static_cast<int>(BetList::kMaxLines));
        QVERIFY(w.panels().panel(1).contains(qs("最高２，７００件です。")));
        bets.clear();
    }

    void theMainWindowOpensTheBetListAndTheVoteLog() {
        guitest::GuiStore g;
        frmMain main(g.ctx);
        QAction* item = main.menuAction(qs("買い目ファイル出力"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        frmIPAT* list = main.findChild<frmIPAT*>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(), qs("BET FILE"));
        QCOMPARE(list->size(), QSize(twipsToPixels(10515), twipsToPixels(6000)));
        item->trigger();
        QCOMPARE(main.findChildren<frmIPAT*>().size(), 1);
        // Closed, it is made anew.
        list->close();
        item->trigger();
        frmIPAT* next = nullptr;
        for (frmIPAT* w : main.findChildren<frmIPAT*>()) {
            if (!w->closed()) next = w;
        }
        QVERIFY(next && next != list && next->isVisible());

        QVERIFY(main.button(6).isEnabled());
        QCOMPARE(main.button(6).text(), qs("投票ログ"));
        main.button(6).click();
        frmLOG* log = main.findChild<frmLOG*>();
        QVERIFY(log && log->isVisible());
        QCOMPARE(log->windowTitle(), qs("投票ログ"));
    }
};

VELBROOK_GUI_TEST_MAIN(FrmIpatTest)
#include "frmipat_test.moc"
