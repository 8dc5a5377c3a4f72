#pragma once

#include <QQueue>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "gui/widgets/dialogs.h"

namespace velbrook::gui::guitest {

// Dialogs a test answers in advance. Every message is recorded; a question takes the next queued
// answer (No when none is queued), a picker the next queued folder ("" = cancelled), a save
// dialog the next queued file, an open dialog the next queued open file ("" = cancelled).
class ScriptedDialogs final : public Dialogs {
  public:
    QStringList messages;
    QList<BoxIcon> icons;
    QQueue<BoxAnswer> answers;
    QQueue<QString> folders;
    QStringList pickerTitles;
    QQueue<QString> saveFiles;
    QStringList saveStarts;
    QQueue<QString> openFiles;
    QStringList openStarts;
    QStringList openFilters;
    QList<QUrl> opened;
    // The printer dialog: each call (counted) takes the next queued answer, cancelled when none;
    // an accepted one lets `printChoice` change the printer as a user would in the dialog.
    QQueue<bool> printAnswers;
    int printSetups = 0;
    std::function<void(QPrinter&)> printChoice;

    BoxAnswer message(QWidget*, const QString& text, BoxIcon icon, BoxButtons buttons) override {
        messages << text;
        icons << icon;
        if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
        return answers.isEmpty() ? BoxAnswer::No : answers.dequeue();
    }
    QString pickFolder(QWidget*, const QString& title, const QString&) override {
        pickerTitles << title;
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    QString pickSaveFile(QWidget*, const QString& title, const QString& start, const QString&) override {
        pickerTitles << title;
        saveStarts << start;
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
    QString pickOpenFile(QWidget*, const QString& title, const QString& start, const QString& filter) override {
        pickerTitles << title;
        openStarts << start;
        openFilters << filter;
        return openFiles.isEmpty() ? QString() : openFiles.dequeue();
    }
    bool openExternally(const QUrl& url) override {
        opened << url;
        return true;
    }
    bool printSetup(QWidget*, QPrinter& printer) override {
        ++printSetups;
        const bool ok = !printAnswers.isEmpty() && printAnswers.dequeue();
        if (ok && printChoice) printChoice(printer);
        return ok;
    }
};

}  // namespace velbrook::gui::guitest
