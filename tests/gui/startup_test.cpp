#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/singleinstance.h"
#include "app/startup.h"
#include "gui_test_main.h"
#include "scripted_dialogs.h"

using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

QProcessEnvironment offscreenEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(qs("QT_QPA_PLATFORM"), qs("offscreen"));
    env.insert(qs("VELBROOK_CREDENTIAL_STORE"), qs("memory"));
    env.insert(qs("HOME"), home);
    return env;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTheCommandLine() {
        StartOptions o;
        QString error;
        QVERIFY(ParseStartOptions({qs("velbrook"), qs("--home"), qs("/tmp/a"), qs("--screenshot=/tmp/s")}, o, &error));
        QCOMPARE(o.home, qs("/tmp/a"));
        QCOMPARE(o.screenshotDir, qs("/tmp/s"));
        StartOptions bad;
        QVERIFY(!ParseStartOptions({qs("velbrook"), qs("--home")}, bad, &error));
        QVERIFY(error.contains(qs("--home")));
        QVERIFY(!ParseStartOptions({qs("velbrook"), qs("--colour")}, bad, &error));
    }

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
        // Another program folder is another program.
        QTemporaryDir other;
        SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.acquire());
    }

    void aRunningProgramHoldsTheLockAndACrashReleasesIt() {
        QTemporaryDir home;
        // The first instance: the real program, left running (offscreen) until it is killed.
        QProcess first;
        first.setProcessEnvironment(offscreenEnvironment(home.path()));
        first.start(qs(VELBROOK_GUI_PATH), {qs("--home"), home.path()});
        QVERIFY(first.waitForStarted());
        const QString lock = QDir(home.path()).filePath(SingleInstance::lockFileName());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);

        SingleInstance second(home.path());
        QVERIFY(!second.acquire());

        // A crash leaves the lock file behind, naming a process that is gone: it is taken over.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(lock));
        QVERIFY(second.acquire());
    }
};

VELBROOK_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
