#pragma once

#include <QString>

namespace velbrook::gui {

class Dialogs;

struct StartOptions {
    QString home;           // --home DIR; empty for the usual program folder
    QString screenshotDir;  // --screenshot DIR: pictures of the windows, then exit
};

// Parses the command line; false (with *error set) for a bad one. --help and --version are
// answered by the caller.
bool ParseStartOptions(const QStringList& args, StartOptions& options, QString* error);

// The program: refuses a second instance, loads the settings, shows the main window, runs the
// JV-Link start-up and, when none of the race, master and odds folders exists, the settings
// dialog. Returns the exit code once the main window has closed. `dialogs` answers every
// message box of the run (a test passes scripted answers).
int Main(const StartOptions& options, Dialogs& dialogs);

}  // namespace velbrook::gui
