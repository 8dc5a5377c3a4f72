#pragma once

#include <QString>
#include <QUrl>

class QPrinter;
class QWidget;

namespace velbrook::gui {

enum class BoxIcon { None, Critical, Question, Exclamation, Information };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// Every modal question, picker and shell hand-off of the windows goes through here, so a test
// can answer in advance instead of blocking on a real dialog.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A message box titled with the program's title; returns the button pressed.
    virtual BoxAnswer message(QWidget* parent, const QString& text, BoxIcon icon,
                              BoxButtons buttons = BoxButtons::Ok) = 0;
    // The system folder picker, `start` selected; "" when cancelled.
    virtual QString pickFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // The system save-file dialog starting at `start` with a filter such as "CSV (*.csv)"; the
    // chosen path, "" when cancelled.
    virtual QString pickSaveFile(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter) = 0;
    // The system open-file dialog starting in `start` with a filter such as "CSV (*.csv);;All (*)";
    // the chosen path, "" when cancelled.
    virtual QString pickOpenFile(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter) = 0;
    // Hands a file or a web address to the desktop's default application; false when refused.
    virtual bool openExternally(const QUrl& url) = 0;
    // The system printer dialog on printer; false when cancelled. Dialogs that show none cancel.
    virtual bool printSetup(QWidget* parent, QPrinter& printer);
};

// Real dialogs: QMessageBox, QFileDialog, QDesktopServices.
class SystemDialogs final : public Dialogs {
  public:
    explicit SystemDialogs(QString title) : m_title(std::move(title)) {}

    BoxAnswer message(QWidget* parent, const QString& text, BoxIcon icon, BoxButtons buttons) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& start) override;
    QString pickSaveFile(QWidget* parent, const QString& title, const QString& start, const QString& filter) override;
    QString pickOpenFile(QWidget* parent, const QString& title, const QString& start, const QString& filter) override;
    bool openExternally(const QUrl& url) override;
    bool printSetup(QWidget* parent, QPrinter& printer) override;

  private:
    QString m_title;
};

}  // namespace velbrook::gui
