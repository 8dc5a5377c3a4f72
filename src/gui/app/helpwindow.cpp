/*
 * Shows the help pages compiled into the program in a top-level QTextBrowser window that deletes
 * itself on close. ShowHelp finds an open help window by its title, so Open raises it instead of
 * making a second one, and Close closes it.
 */
#include "gui/app/helpwindow.h"

#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/widgets/dialogs.h"

// The help pages are compiled into the GUI library; a static library needs its resources
// registered by hand.
static void registerHelpPages() {
    // The function-local static runs the initialiser once, however often indexPage is called. The
    // function sits outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)registered;
}

namespace velbrook::gui {

QString HelpWindow::title() { return QStringLiteral("Velbrook for JRA-VAN HELP"); }

QString HelpWindow::indexPage() {
    registerHelpPages();
    return QStringLiteral(":/help/index.html");
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(title());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    // ":/help/index.html" becomes the URL "qrc:/help/index.html".
    m_browser->setSource(QUrl(QStringLiteral("qrc") + indexPage()));
    resize(720, 560);
}

void ShowHelp(HelpMode mode, Dialogs& dialogs, QWidget* parent) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only the first visible window with the help title is raised or closed.
        if (w->isVisible() && w->windowTitle() == HelpWindow::title()) {
            if (mode == HelpMode::Open) {
                w->raise();
                w->activateWindow();
            } else {
                w->close();
            }
            return;
        }
    }
    // Close with no help window open does nothing.
    if (mode != HelpMode::Open) return;
    if (!QFile::exists(HelpWindow::indexPage())) {
        dialogs.message(parent, QStringLiteral("ヘルプファイルが見つかりません"), BoxIcon::Critical);
        return;
    }
    auto* help = new HelpWindow;  // top-level, deletes itself when closed
    help->setAttribute(Qt::WA_ShowWithoutActivating);
    help->show();
}

}  // namespace velbrook::gui
