/*
 * Starts the program. Before any QApplication exists, it checks that a display is present and
 * handles --help and --version, so these two print even without a display. It then sets the
 * application name, version, desktop entry and icon, parses the start options from
 * QApplication::arguments(), and hands them to Main together with the system dialogs. The exit
 * code is 2 when no display is found or the options are bad, 0 after help or version, and
 * otherwise whatever Main returns.
 */
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "gui/app/startup.h"
#include "gui/widgets/dialogs.h"
#include "version/version.h"

int main(int argc, char** argv) {
    // Without a display there is nothing to show: say how to run instead of failing obscurely.
    const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen"));
    // An offscreen platform needs no display, so the check is skipped for it.
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        bool quiet = false;
        for (int i = 1; i < argc; ++i) {
            const QByteArray a(argv[i]);
            // Help and version need no display, so they are allowed to go on to the loop below.
            if (a == "--help" || a == "-h" || a == "--version") quiet = true;
        }
        if (!quiet) {
            std::fprintf(stderr,
                         "velbrook: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                         "  Run it on a desktop, or under a virtual display:  xvfb-run -a velbrook [--home DIR]\n"
                         "  or without any display, for pictures of the windows:\n"
                         "    QT_QPA_PLATFORM=offscreen velbrook --screenshot DIR\n");
            // Same code as for bad options.
            return 2;
        }
    }
    // The first of --help or --version on the command line decides: "--version --help" prints the
    // version.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            std::printf(
                "velbrook %s - meeting days, races and downloads of the Velbrook racing data store\n\n"
                "usage: velbrook [--home DIR] [--screenshot DIR]\n\n"
                "  --home DIR        program folder (default $VELBROOK_HOME, else $XDG_DATA_HOME/velbrook)\n"
                "  --screenshot DIR  open the main window on the newest race of the store, save a PNG of\n"
                "                    every open window into DIR and exit\n"
                "  --version         the program's version and the commit it was built from\n",
                VELBROOK_VERSION);
            return 0;
        }
        if (a == "--version") {
            std::printf("%s\n", velbrook::VersionLine("velbrook").c_str());
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velbrook"));
    QApplication::setApplicationVersion(QStringLiteral(VELBROOK_VERSION));
    // The menu entry and icon the package installs (share/applications, share/icons/hicolor).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velbrook.Velbrook"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.velbrook.Velbrook")));

    velbrook::gui::StartOptions options;
    QString error;
    // On bad options the error text is printed and the program exits before any window is made.
    if (!velbrook::gui::ParseStartOptions(QApplication::arguments(), options, &error)) {
        std::fprintf(stderr, "velbrook: %s (see --help)\n", error.toLocal8Bit().constData());
        return 2;
    }
    velbrook::gui::SystemDialogs dialogs(QStringLiteral("Velbrook for JRA-VAN"));
    return velbrook::gui::Main(options, dialogs);
}
