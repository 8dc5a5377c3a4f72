#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace velbrook {
class JvLink;
class Session;
}  // namespace velbrook

namespace velbrook::gui {

class Dialogs;

// What every window of a run is built with: the session, the dialog seams and a way to get a
// JV-Link control of its own. Owned by Main; outlives the windows.
struct AppContext {
    Session& session;
    Dialogs& dialogs;
    // A new control for a window that talks to the service; `owner` parents its settings dialog.
    std::function<std::unique_ptr<JvLink>(QWidget* owner)> makeJvLink;
    // A run that must leave nothing behind (the screenshot run): windows write no settings.
    bool readOnly = false;
};

}  // namespace velbrook::gui
