#include "gui/app/startup.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <cstdio>
#include <memory>

#include "core/app/newest_day.h"
#include "core/app/open_session.h"
#include "feed/feed_jv_link.h"
#include "gui/acquisition/feedsettingsdialog.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"
#include "gui/app/frmset.h"
#include "gui/app/screenshot.h"
#include "gui/app/singleinstance.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/placement.h"

namespace velbrook::gui {
namespace {

void printError(const QString& text) { std::fprintf(stderr, "velbrook: %s\n", text.toLocal8Bit().constData()); }

// Dialogs of a run nobody watches (the screenshot run): messages go to stderr, questions get
// their safe answer, pickers are cancelled and nothing is handed to the desktop.
class UnattendedDialogs final : public Dialogs {
  public:
    BoxAnswer message(QWidget*, const QString& text, BoxIcon, BoxButtons buttons) override {
        printError(text);
        return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    QString pickFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString pickOpenFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool openExternally(const QUrl&) override { return false; }
};

}  // namespace

bool ParseStartOptions(const QStringList& args, StartOptions& options, QString* error) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const QString& name, QString& into) {
            if (a == name) {
                if (i + 1 >= args.size()) {
                    if (error) *error = name + QStringLiteral(" needs a folder");
                    return false;
                }
                into = args[++i];
                return true;
            }
            into = a.mid(name.size() + 1);
            return true;
        };
        bool ok = true;
        if (a == QStringLiteral("--home") || a.startsWith(QStringLiteral("--home="))) {
            ok = value(QStringLiteral("--home"), options.home);
        } else if (a == QStringLiteral("--screenshot") || a.startsWith(QStringLiteral("--screenshot="))) {
            ok = value(QStringLiteral("--screenshot"), options.screenshotDir);
        } else {
            if (error) *error = QStringLiteral("unknown option ") + a;
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

int Main(const StartOptions& options, Dialogs& dialogs) {
    QCoreApplication::processEvents();
    SessionOptions sessionOptions;
    sessionOptions.home = options.home.toStdString();
    sessionOptions.warn = [](const std::string& w) { printError(qs(w)); };
    const std::string programFolder = ProgramFolderOf(sessionOptions);
    if (programFolder.empty()) {
        printError(qs(kNoProgramFolder));
        return 1;
    }
    const bool screenshot = !options.screenshotDir.isEmpty();

    // The screenshot run writes nothing to the program folder, so it may run beside the program.
    SingleInstance instance(QString::fromStdString(programFolder));
    if (!screenshot) {
        switch (instance.tryAcquire()) {
            case SingleInstance::Result::Acquired:
                break;
            case SingleInstance::Result::HeldElsewhere:
                dialogs.message(nullptr, QStringLiteral("実行されています"), BoxIcon::None);
                return 1;
            case SingleInstance::Result::Unavailable:
                // Not another instance: the folder cannot hold the lock. Run, and say why the
                // one-instance check is off.
                printError(QStringLiteral("cannot create the instance lock in ") +
                           QString::fromStdString(programFolder) + QStringLiteral("; running without it"));
                break;
        }
    }

    // The settings are read only now that no other instance runs. VELBROOK_CREDENTIAL_STORE=memory
    // keeps a run away from the user's keyring.
    sessionOptions.home = programFolder;
    OpenedSession opened = OpenSession(sessionOptions);
    if (!opened.session) {
        printError(qs(opened.error));
        return 1;
    }
    Session& session = *opened.session;

    UnattendedDialogs unattended;
    Dialogs& shown = screenshot ? static_cast<Dialogs&>(unattended) : dialogs;
    const std::filesystem::path feedSettings = feedSettingsPath(programFolder);
    AppContext ctx{session, shown,
                   [&shown, feedSettings, screenshot](QWidget* owner) -> std::unique_ptr<JvLink> {
                       auto link = std::make_unique<FeedJvLink>(feedSettings);
                       link->setSettingsHost([&shown, owner, screenshot](const std::filesystem::path& file) {
                           return screenshot ? std::int32_t{-2} : FeedSettingsDialog::Run(file, shown, owner);
                       });
                       return link;
                   },
                   screenshot};

    // Every window opens whole on a screen; the screenshot run keeps the design sizes instead.
    ScreenKeeper keeper;
    if (!screenshot) QCoreApplication::instance()->installEventFilter(&keeper);
    frmMain main(ctx);
    main.show();
    QCoreApplication::processEvents();
    // A service-key failure ends the program at once, without the close's settings writes.
    if (!main.startJvLink()) return 1;

    if (screenshot) return TakeScreenshots(ctx, main, options.screenshotDir);

    if (NoDataFolderExists(session.folders())) {
        main.showNormal();
        frmSet settings(ctx, &main);
        settings.exec();
    }
    // The program runs until the main window closes (not until the last window does: a help
    // window may stay open after it, and is closed with it).
    QEventLoop running;
    QObject::connect(&main, &frmMain::closed, &running, &QEventLoop::quit);
    if (main.isVisible()) running.exec();
    return 0;
}

}  // namespace velbrook::gui
