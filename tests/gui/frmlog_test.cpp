#include "gui/betting/frmlog.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/app/session.h"
#include "core/betting/bet_list.h"
#include "core/betting/vote_balance.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

void useDemo(guitest::GuiStore& g, const QString& home) {
    guitest::UseDemoStore(g, home);
    Settings& s = g.store.settings();
    s.Dir[3] = QDir(home).filePath(QStringLiteral("BET")).toStdString() + "/";
    s.Dir[4] = QDir(home).filePath(QStringLiteral("LOG")).toStdString() + "/";
    g.store.session().refreshFolders();
    g.store.session().setMeetings(BuildMeetingTable(home.toStdString(), g.store.session().clock()));
}

long long number(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stoll(digits);
}

QStringList logFiles(const std::string& dir) {
    return QDir(qs(dir)).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

}  // namespace

// The vote log window: the day's log at load, "LOG読込" through the dialog with the balance
// after it, "収支再計算" judging every bet type against the store's payouts with the totals in
// the status bar, a log with a partial record at its end, and "クリア削除".
class FrmLogTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void readsTheDaysLogThenBalancesEveryLog() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        Session& session = g.store.session();
        const std::string day = session.meetings().meeting(1).xDate;
        const QStringList logs = logFiles(session.folders().log);
        QVERIFY2(logs.size() >= 2, qPrintable(logs.join(u',')));
        QVERIFY(logs.contains(qs(day + ".log")));

        frmLOG w(g.ctx, nullptr);
        QCOMPARE(w.windowTitle(), qs("投票ログ"));
        // The day's log, not yet judged: bets sold that day for its races, and the day before's
        // sale for the next day's.
        QVERIFY(!w.rows().empty());
        const std::string shownDay = day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
        for (const VoteRow& row : w.rows()) {
            if (row[13].starts_with("当日")) {
                QCOMPARE(qs(row[11]), qs(shownDay));
            } else {
                QVERIFY2(row[13].starts_with("前日") && row[11] > shownDay, row[13].c_str());
            }
            QVERIFY(row[8].empty());
        }
        QCOMPARE(w.list().grid().rowCount(), w.rows().size());
        QCOMPARE(w.panels().panel(1), QString());
        const std::size_t dayRows = w.rows().size();

        // "LOG読込" of the other day's log: its rows follow, then every row is judged.
        QString other;
        for (const QString& f : logs)
            if (f != qs(day + ".log")) other = f;
        g.dialogs.openFiles.enqueue(QDir(qs(session.folders().log)).filePath(other));
        w.button(frmLOG::kRead).click();
        QCOMPARE(g.dialogs.pickerTitles.last(), qs("ファイルを開く"));
        QCOMPARE(g.dialogs.openStarts.last(), qs(session.folders().log));
        QVERIFY2(g.dialogs.openFilters.last().startsWith(qs("当日ﾌｧｲﾙ (" + day + "*.log);;")),
                 qPrintable(g.dialogs.openFilters.last()));
        QVERIFY(w.rows().size() > dayRows);

        // Hits and misses of every bet type; the totals are the rows' sums.
        std::map<std::string, std::set<std::string>> verdicts;
        long long stakes = 0;
        long long payouts = 0;
        for (const VoteRow& row : w.rows()) {
            QVERIFY2(row[8] == "○" || row[8] == "-", row[2].c_str());
            verdicts[row[2]].insert(row[8]);
            const long long stake = number(row[7]);
            const long long pay = number(row[10]);
            QCOMPARE(row[8] == "○", pay > 0);
            stakes += stake;
            payouts += pay * stake / 100;
        }
        for (int t = 1; t <= 8; ++t) {
            const std::string type(BetTypeOfNumber(t));
            QVERIFY2(verdicts[type] == (std::set<std::string>{"○", "-"}), type.c_str());
        }
        QCOMPARE(w.panels().panel(1), qs(BalancePanel("購入", stakes)));
        QCOMPARE(w.panels().panel(2), qs(BalancePanel("払戻", payouts)));
        QCOMPARE(w.panels().panel(3), qs(BalancePanel("収支", payouts - stakes)));
        QCOMPARE(w.list().grid().text(0, 8), w.rows()[0][8]);

        // A cancelled dialog changes nothing; "クリア削除" empties the list.
        const std::size_t all = w.rows().size();
        w.button(frmLOG::kRead).click();
        QCOMPARE(w.rows().size(), all);
        w.button(frmLOG::kClear).click();
        QVERIFY(w.rows().empty());
        QCOMPARE(w.list().grid().rowCount(), std::size_t{0});
        QVERIFY(g.dialogs.messages.isEmpty());
    }

    void aPartialRecordIsReportedAndTheBalanceNeedsAMeetingTable() {
        guitest::GuiStore g;
        useDemo(g, m_home.path());
        Session& session = g.store.session();
        const QStringList logs = logFiles(session.folders().log);
        QVERIFY(!logs.isEmpty());
        const std::filesystem::path source = session.folders().log + logs.first().toStdString();

        // A copy of a log with 100 bytes of a record that never ended.
        QTemporaryDir dir;
        const std::filesystem::path cut = std::filesystem::path(dir.path().toStdString()) / "cut.log";
        std::filesystem::copy_file(source, cut);
        { std::ofstream(cut, std::ios::app | std::ios::binary) << std::string(100, '2'); }

        // No meeting day: the load reads today's log (none), the balance does nothing.
        session.setMeetings(MeetingTable());
        frmLOG w(g.ctx, nullptr);
        QVERIFY(w.rows().empty());
        const int whole = w.readFile(qs(source.string()));
        QVERIFY(whole > 0);
        QVERIFY(g.dialogs.messages.isEmpty());
        QCOMPARE(w.readFile(qs(cut.string())), whole);
        QCOMPARE(g.dialogs.messages.size(), 1);
        QVERIFY(g.dialogs.messages[0].contains(qs("100")));
        w.button(frmLOG::kBalance).click();
        for (const VoteRow& row : w.rows()) QVERIFY(row[8].empty());
        QCOMPARE(w.panels().panel(1), QString());

        // A missing log adds nothing and says nothing; one that cannot be read says so.
        QCOMPARE(w.readFile(QDir(dir.path()).filePath(QStringLiteral("none.log"))), 0);
        QCOMPARE(g.dialogs.messages.size(), 1);
        QCOMPARE(w.readFile(dir.path()), 0);
        QCOMPARE(g.dialogs.messages.size(), 2);
        QCOMPARE(w.rows().size(), static_cast<std::size_t>(2 * whole));
    }

    void keepsItsPlacement() {
        guitest::GuiStore g;
        IniFile& ini = g.store.session().ini();
        {
            frmLOG w(g.ctx, nullptr);
            // Its minimum: 9600 x 6000 twips.
            QCOMPARE(w.minimumSize(), QSize(twipsToPixels(9600), twipsToPixels(6000)));
            w.show();
            w.resize(900, 500);
            w.close();
        }
        QCOMPARE(qs(ini.ReadIni("Preview Window", "LogWidth")), qs("13500"));
        frmLOG again(g.ctx, nullptr);
        QCOMPARE(again.width(), 900);
    }
};

VELBROOK_GUI_TEST_MAIN(FrmLogTest)
#include "frmlog_test.moc"
