/*
 * Tests three dialog paths, each with a guitest::ScriptedDialogs that records messages instead of
 * showing them. ShowHelp keeps at most one visible help window, brings it forward on a second
 * open, and deletes it on close. FeedSettingsDialog writes the folder and service key it is given
 * to the settings file. FeedJvLink::JVSetUIProperties runs that dialog modally through its
 * settings host. Each modal dialog is answered by a zero-delay timer set up before the blocking
 * call, which fires inside the dialog's own event loop.
 */
#include "gui/app/helpwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include "feed/feed_jv_link.h"
#include "gui/acquisition/feedsettingsdialog.h"
#include "gui_test_main.h"
#include "scripted_dialogs.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

// Only visible top-level widgets with the exact help title count, so a closed window that has not
// yet been deleted is not counted.
QList<QWidget*> helpWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == qs("Velbrook for JRA-VAN HELP")) out << w;
    }
    return out;
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void openBringsOneHelpForwardAndCloseClosesIt() {
        guitest::ScriptedDialogs dialogs;
        ShowHelp(HelpMode::Close, dialogs, nullptr);  // nothing open: nothing happens
        QVERIFY(helpWindows().isEmpty());
        ShowHelp(HelpMode::Open, dialogs, nullptr);
        QCOMPARE(helpWindows().size(), 1);
        auto* help = qobject_cast<HelpWindow*>(helpWindows().first());
        QVERIFY(help);
        // The bundled pages describe the program's windows.
        const QString text = help->browser().toPlainText();
        QVERIFY(text.contains(qs("メイン画面")));
        QVERIFY(text.contains(qs("初期設定")));
        QVERIFY(text.contains(qs("パドック")));
        // A second Open must reuse the existing window, so the count stays at one.
        ShowHelp(HelpMode::Open, dialogs, nullptr);
        QCOMPARE(helpWindows().size(), 1);
        // QPointer turns null once the widget is deleted, which lets the test wait for the
        // deferred deletion after the close.
        QPointer<QWidget> guard(help);
        ShowHelp(HelpMode::Close, dialogs, nullptr);
        QVERIFY(helpWindows().isEmpty());
        QTRY_VERIFY(guard.isNull());  // deleted once closed
        QVERIFY(dialogs.messages.isEmpty());
    }

    void feedSettingsDialogWritesTheStandInsFile() {
        QTemporaryDir dir;
        const std::filesystem::path file = feedSettingsPath(dir.path().toStdString());
        guitest::ScriptedDialogs dialogs;
        {
            FeedSettingsDialog d(file, dialogs);
            QCOMPARE(d.feedFolderBox().text(), qs("feed"));
            d.feedFolderBox().setText(qs("/srv/feed"));
            d.serviceKeyList().setCurrentIndex(2);
            d.save();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        FeedSettings s = loadFeedSettings(file);
        QCOMPARE(QString::fromStdString(s.feedFolder), qs("/srv/feed"));
        QVERIFY(s.serviceKey == ServiceKeyState::Expired);

        // An empty folder is refused and the dialog stays.
        FeedSettingsDialog d(file, dialogs);
        d.savePathBox().clear();
        d.save();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The refused save must post exactly one message through the scripted dialogs; the
        // successful save above posted none.
        QCOMPARE(dialogs.messages.size(), 1);
    }

    void standInsSettingsCallShowsTheDialog() {
        QTemporaryDir dir;
        const std::filesystem::path file = feedSettingsPath(dir.path().toStdString());
        guitest::ScriptedDialogs dialogs;
        FeedJvLink link(file);
        // The host lambda runs the real dialog against the same scripted dialogs, so the link's
        // settings call blocks in a modal loop until a timer answers it.
        link.setSettingsHost(
            [&](const std::filesystem::path& f) { return FeedSettingsDialog::Run(f, dialogs, nullptr); });
        // Answer the modal dialog: a cancel, then an OK with a new service key.
        QTimer::singleShot(0, [] {
            // activeModalWidget is the dialog shown by JVSetUIProperties; when none is active the
            // lambda leaves everything alone.
            auto* d = qobject_cast<FeedSettingsDialog*>(QApplication::activeModalWidget());
            if (d) d->reject();
        });
        QCOMPARE(link.JVSetUIProperties(), -2);
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<FeedSettingsDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            d->serviceKeyList().setCurrentIndex(1);
            d->save();
        });
        QCOMPARE(link.JVSetUIProperties(), 0);
        QCOMPARE(link.JVInit("SA000000/SD000000/Velbrook/Ver.7.8.0"), -303);  // missing service key
    }
};

VELBROOK_GUI_TEST_MAIN(HelpWindowTest)
#include "helpwindow_test.moc"
