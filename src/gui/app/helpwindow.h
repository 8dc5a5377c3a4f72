#pragma once

#include <QWidget>

class QTextBrowser;

namespace velbrook::gui {

class Dialogs;

// The program's help: the bundled HTML pages in a window of their own.
class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    static QString title();
    // The first page of the bundled help.
    static QString indexPage();

    explicit HelpWindow(QWidget* parent = nullptr);

    QTextBrowser& browser() { return *m_browser; }

  private:
    QTextBrowser* m_browser;
};

enum class HelpMode {
    Open,   // opens the help, or brings an open help window forward
    Close,  // closes an open help window
};

// A help window is any top-level window titled "Velbrook for JRA-VAN HELP".
void ShowHelp(HelpMode mode, Dialogs& dialogs, QWidget* parent);

}  // namespace velbrook::gui
