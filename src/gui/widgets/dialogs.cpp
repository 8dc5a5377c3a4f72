/*
 * Gives the Dialogs interface its real behaviour: Qt's message box, folder and file dialogs,
 * desktop URL opening and print dialog, each dialog shown modally over parent.
 */
#include "gui/widgets/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace velbrook::gui {

BoxAnswer SystemDialogs::message(QWidget* parent, const QString& text, BoxIcon icon, BoxButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(m_title);
    box.setText(text);
    switch (icon) {
        case BoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case BoxIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case BoxIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    // Only YesNo gets two buttons; any other value gets a single OK and returns Ok. Yes is the
    // default, and any result other than Yes counts as No.
    if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return BoxAnswer::Ok;
}

QString SystemDialogs::pickFolder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

QString SystemDialogs::pickSaveFile(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

QString SystemDialogs::pickOpenFile(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

bool SystemDialogs::openExternally(const QUrl& url) { return QDesktopServices::openUrl(url); }

// The base class shows nothing and reports a cancel, leaving the printer untouched.
bool Dialogs::printSetup(QWidget*, QPrinter&) { return false; }

bool SystemDialogs::printSetup(QWidget* parent, QPrinter& printer) {
    // The dialog edits the printer in place, so an accepted dialog leaves its settings on
    // m_printer for the caller to print with.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velbrook::gui
