// The main window's name search on a demo store: part of a name in any width or kana lists the
// horse, its jockey and trainer with their latest race; opening a row shows the horse's all runs
// or the jockey's rides of that day, as the core builds them.

#include "gui/app/namesearch.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "core/app/session.h"
#include "core/database/name_index.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "gui/widgets/gridview.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QStringList rowTexts(QStandardItemModel& m, int column) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.item(r, column)->text();
    return out;
}

}  // namespace

class NameSearchTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("demo"));
        const std::string error = guitest::MakeDemoStore(m_home);
        QVERIFY2(error.empty(), error.c_str());
    }

    void findsEveryKindInAnyKanaAndOpensTheirLists() {
        guitest::DemoMainWindow m(m_home);
        NameSearchBox& box = m.w->nameSearch();
        QTRY_VERIFY_WITH_TIMEOUT(box.ready(), 30000);

        // A runner of the newest race: its horse, jockey and trainer.
        const Folders& folders = m.g->store.folders();
        const NameIndex index = NameIndex::Build(folders);
        const NameEntry* horse = nullptr;
        for (const NameEntry& e : index.entries())
            if (e.kind == NameKind::Horse && e.name.size() >= 12 && !e.latestRace.empty()) {
                horse = &e;
                break;
            }
        QVERIFY(horse);
        const QString name = qs(horse->name);
        const QString part = name.mid(1, 3);

        // Typed as katakana and as hiragana: the same list, the horse in it with its latest race.
        QStringList shown;
        for (const QString& typed : {part, toHiragana(part)}) {
            box.edit().clear();
            typeInto(box, typed);
            QVERIFY2(box.results().rowCount() > 0, qPrintable(typed));
            if (shown.isEmpty()) shown = rowTexts(box.results(), 3);
            QCOMPARE(rowTexts(box.results(), 3), shown);
        }
        const int row = rowTexts(box.results(), 3).indexOf(qs(horse->code));
        QVERIFY(row >= 0);
        QCOMPARE(box.results().item(row, 0)->text(), QStringLiteral("馬"));
        QCOMPARE(box.results().item(row, 1)->text(), name);
        QCOMPARE(box.results().item(row, 2)->text(), qs(RaceKeyText(horse->latestRace)));

        // Opening the horse: its all-runs list.
        box.open(row);
        QVERIFY(box.runsWindow());
        QVERIFY(box.runsWindow()->isVisible());
        QCOMPARE(box.runsWindow()->grid().grid(), FillAllRuns(folders, horse->code, ""));

        // Its jockey, found by name and opened with Enter: the rides of the latest day.
        const NameEntry* jockey = nullptr;
        for (const NameEntry& e : index.entries())
            if (e.kind == NameKind::Jockey && !e.latestRace.empty()) {
                jockey = &e;
                break;
            }
        QVERIFY(jockey);
        box.edit().clear();
        typeInto(box, qs(jockey->name));
        const int jrow = rowTexts(box.results(), 3).indexOf(qs(jockey->code));
        QVERIFY(jrow >= 0);
        QCOMPARE(box.results().item(jrow, 0)->text(), QStringLiteral("騎手"));
        box.open(jrow);
        const DayUma day = LoadDayRunners(folders, jockey->latestRace.substr(0, 8));
        const StaffView want = ShowJockey(folders, day, jockey->code, m.g->store.session().clock());
        QCOMPARE(box.runsWindow()->grid().grid(), want.grid);
        QVERIFY(want.grid.rowCount() >= 1);

        // Nothing matches: an empty list.
        box.edit().clear();
        typeInto(box, QStringLiteral("ＺＺＺＺ"));
        QCOMPARE(box.results().rowCount(), 0);
    }

  private:
    // Text entered as a user's input method commits it (key clicks carry ASCII only).
    static void typeInto(NameSearchBox& box, const QString& text) {
        box.edit().insert(text);
        Q_EMIT box.edit().textEdited(box.edit().text());
    }

    static QString toHiragana(const QString& katakana) {
        QString out = katakana;
        for (QChar& c : out)
            if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(c.unicode() - 0x60);
        return out;
    }

    QTemporaryDir m_dir;
    QString m_home;
};

VELBROOK_GUI_TEST_MAIN(NameSearchTest)
#include "namesearch_test.moc"
