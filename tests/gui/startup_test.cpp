/*
 * Tests the program's start: command-line parsing, the single-instance lock, whether the settings
 * dialog opens for the data folders found, the end after a service-key failure, and the lock held
 * by a real running process. Tests that call Main in this process use RunWatcher, whose timer
 * fires inside whichever event loop is running, Main's own or a modal dialog's. It records and
 * cancels each modal it sees, then closes the main window once a single-shot timer sets closeMain.
 * HOME is pointed at a temporary folder first, so the default folders below it exist only when a
 * test creates them.
 */
#include "gui/app/startup.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "core/app/ini_file.h"
#include "feed/feed_settings.h"
#include "gui/app/singleinstance.h"
#include "gui_test_main.h"
#include "scripted_dialogs.h"

using namespace velbrook::gui;

namespace {

// Builds each string explicitly from UTF-8, so the non-ASCII expected messages below compare as
// the same characters.
QString qs(const char* s) { return QString::fromUtf8(s); }

// Starts from the full system environment so everything else still reaches the child, then adds
// the offscreen platform (no display needed), the in-memory credential store and a temporary HOME.
QProcessEnvironment offscreenEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(qs("QT_QPA_PLATFORM"), qs("offscreen"));
    env.insert(qs("VELBROOK_CREDENTIAL_STORE"), qs("memory"));
    env.insert(qs("HOME"), home);
    return env;
}

}  // namespace

// Watches the windows of a run of Main from inside its event loops: which modal dialogs came up,
// cancels them, and closes the main window once asked to.
struct RunWatcher {
    // The object name of each modal widget seen on a tick, in order.
    QStringList modals;
    // Set when frmMain was visible while a modal was active, so the dialog came up over the main
    // window rather than before it.
    bool mainVisibleUnderDialog = false;
    bool closeMain = false;
    // Ticks every 20 ms; because it is polled from any running loop, it also runs while a dialog's
    // own exec blocks Main.
    QTimer timer;

    RunWatcher() {
        timer.setInterval(20);
        // The timer is the context object, so the lambda stops firing once the watcher is
        // destroyed.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                modals << m->objectName();
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == qs("frmMain") && w->isVisible()) mainVisibleUnderDialog = true;
                }
                // reject ends a dialog's exec with a cancel result; any other modal widget is just
                // closed.
                if (auto* d = qobject_cast<QDialog*>(m)) {
                    d->reject();
                } else {
                    m->close();
                }
                // Returning here leaves the main window alone for this tick, so it is never closed
                // while a dialog is still up.
                return;
            }
            // Until the test sets closeMain, the watcher only dismisses dialogs and Main keeps
            // running.
            if (!closeMain) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == qs("frmMain") && w->isVisible()) w->close();
            }
        });
        timer.start();
    }
};

class StartupTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void parsesTheCommandLine() {
        StartOptions o;
        QString error;
        // Both option forms are accepted: the value as the next argument and the value after '='.
        QVERIFY(ParseStartOptions({qs("velbrook"), qs("--home"), qs("/tmp/a"), qs("--screenshot=/tmp/s")}, o, &error));
        QCOMPARE(o.home, qs("/tmp/a"));
        QCOMPARE(o.screenshotDir, qs("/tmp/s"));
        StartOptions bad;
        // --home with no value fails, and the error names the option.
        QVERIFY(!ParseStartOptions({qs("velbrook"), qs("--home")}, bad, &error));
        QVERIFY(error.contains(qs("--home")));
        QVERIFY(!ParseStartOptions({qs("velbrook"), qs("--colour")}, bad, &error));
    }

    // The lock is held by `first` in this process, so Main must refuse with exit code 1 and one
    // message, before Velbrookjv.ini is created.
    void aSecondInstanceIsRefusedBeforeTheSettingsAreRead() {
        QTemporaryDir home;
        SingleInstance first(home.path());
        QVERIFY(first.acquire());
        guitest::ScriptedDialogs dialogs;
        StartOptions o;
        o.home = home.path();
        QCOMPARE(Main(o, dialogs), 1);
        QCOMPARE(dialogs.messages, QStringList{qs("実行されています")});
        QVERIFY(!QFile::exists(QDir(home.path()).filePath(qs("Velbrookjv.ini"))));
        // A folder that cannot hold a lock is not another instance.
        QTemporaryDir blocked;
        // A regular file used as the program folder cannot hold a lock, which is reported as
        // Unavailable rather than HeldElsewhere.
        const QString notAFolder = QDir(blocked.path()).filePath(qs("file"));
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SingleInstance cannot(notAFolder);
        QCOMPARE(cannot.tryAcquire(), SingleInstance::Result::Unavailable);
        // The holder asking again gets Acquired, while a second object on the same folder, even in
        // the same process, gets HeldElsewhere.
        QCOMPARE(first.tryAcquire(), SingleInstance::Result::Acquired);
        SingleInstance again(home.path());
        QCOMPARE(again.tryAcquire(), SingleInstance::Result::HeldElsewhere);
        // Another program folder is another program.
        QTemporaryDir other;
        SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.acquire());
    }

    void withNoDataFolderTheSettingsDialogOpensOverTheMainWindow() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());  // the default folders below it do not exist
        guitest::ScriptedDialogs dialogs;
        StartOptions o;
        o.home = QDir(home.path()).filePath(qs("prog"));
        RunWatcher watch;
        // After 300 ms the startup has had time to show any dialog; only then is the main window
        // closed so Main returns.
        QTimer::singleShot(300, &watch.timer, [&] { watch.closeMain = true; });
        QCOMPARE(Main(o, dialogs), 0);
        QCOMPARE(watch.modals, QStringList{qs("frmSet")});
        QVERIFY(watch.mainVisibleUnderDialog);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join(qs("/"))));
        // The close stored the version; the lock went with the program.
        velbrook::IniFile ini(QDir(o.home).filePath(qs("Velbrookjv.ini")).toStdString());
        QCOMPARE(QString::fromStdString(ini.ReadIni("Velbrook", "Version")), qs(VELBROOK_VERSION));
        SingleInstance next(o.home);
        // This succeeds only if Main released the lock when it returned.
        QVERIFY(next.acquire());
    }

    void withOneDataFolderItDoesNotOpen() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        // One existing data folder is enough to keep the settings dialog from opening.
        QVERIFY(QDir(home.path()).mkpath(qs("Keiba/JRA-VAN/ODDS")));
        guitest::ScriptedDialogs dialogs;
        StartOptions o;
        o.home = QDir(home.path()).filePath(qs("prog"));
        RunWatcher watch;
        QTimer::singleShot(300, &watch.timer, [&] { watch.closeMain = true; });
        QCOMPARE(Main(o, dialogs), 0);
        QVERIFY(watch.modals.isEmpty());
    }

    void aServiceKeyFailureEndsTheProgramAfterItsMessage() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        const QString prog = QDir(home.path()).filePath(qs("prog"));
        velbrook::FeedSettings feed;
        feed.serviceKey = velbrook::ServiceKeyState::Invalid;
        // The invalid key state is saved where Main, given the same program folder, reads the feed
        // settings.
        QVERIFY(velbrook::saveFeedSettings(velbrook::feedSettingsPath(prog.toStdString()), feed));
        guitest::ScriptedDialogs dialogs;
        StartOptions o;
        o.home = prog;
        RunWatcher watch;  // cancels JV-Link's settings dialog each time it opens
        QCOMPARE(Main(o, dialogs), 1);
        // JVInit's -301 opens it once; the save folder exists (JVInit made it), so only once.
        QCOMPARE(watch.modals, QStringList{qs("FeedSettingsDialog")});
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[0], qs("JvInitエラー:-301"));
        QVERIFY(dialogs.messages[1].startsWith(qs("JvInitエラー:-301")));
        QVERIFY(dialogs.messages[1].endsWith(qs("　終了します。")));
        // Ended at once: the close's settings were not written.
        velbrook::IniFile ini(QDir(prog).filePath(qs("Velbrookjv.ini")).toStdString());
        // An empty version means Main ended before the close that would have written it.
        QVERIFY(ini.ReadIni("Velbrook", "Version").empty());
    }

    void aRunningProgramHoldsTheLockAndACrashReleasesIt() {
        QTemporaryDir home;
        // The first instance: the real program, left running (offscreen) until it is killed.
        QProcess first;
        first.setProcessEnvironment(offscreenEnvironment(home.path()));
        // The real GUI binary is started as a separate process, so its lock belongs to another
        // process id.
        first.start(qs(VELBROOK_GUI_PATH), {qs("--home"), home.path()});
        QVERIFY(first.waitForStarted());
        const QString lock = QDir(home.path()).filePath(SingleInstance::lockFileName());
        // The lock file appearing shows the child has taken the lock; the 10-second limit covers
        // process start and program setup.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);

        SingleInstance second(home.path());
        QVERIFY(!second.acquire());

        // A crash leaves the lock file behind, naming a process that is gone: it is taken over.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(lock));
        // Acquiring after the kill shows that a lock file naming a dead process is taken over
        // instead of blocking.
        QVERIFY(second.acquire());
    }
};

VELBROOK_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
