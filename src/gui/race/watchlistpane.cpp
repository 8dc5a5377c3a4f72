/*
 * Keeps the list of watched horse names and searches for where one runs. The constructor builds a
 * name entry with an add button, a read-only result line and the list. It adds add, search and
 * delete actions to the given menu and fills the list from the stored watch list. A right click on
 * the list (prepareListMenu) enables search and delete for the selected name. namePicked, fed with
 * a name from elsewhere, enables add only. search shows a waiting text and hands the trimmed name
 * to the Search function, whose answer lands in the result line. save writes the list back unless
 * the pane is read-only or the file could not be read.
 */
#include "gui/race/watchlistpane.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "core/app/session.h"
#include "core/race/watch_list.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"

namespace velbrook::gui {

namespace {

// Entries are normalized by WatchName before they are stored; an empty result means the name is
// not added.
QString watchName(const QString& name) { return qs(WatchName(name.toStdString())); }

}  // namespace

WatchListPane::WatchListPane(AppContext& ctx, QMenu& menu, Search finder, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_menu(menu), m_search(std::move(finder)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(3, 3, 3, 3);
    auto* frame1 = new QGroupBox(QStringLiteral("馬名入力"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* row1 = new QHBoxLayout(frame1);
    m_text1 = new QLineEdit(frame1);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_add = new QPushButton(QStringLiteral("追加"), frame1);
    m_add->setObjectName(QStringLiteral("Command2"));
    row1->addWidget(m_text1, 1);
    row1->addWidget(m_add);
    auto* frame2 = new QGroupBox(QStringLiteral("リストをダブルクリック"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* row2 = new QHBoxLayout(frame2);
    m_text2 = new QLineEdit(frame2);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    row2->addWidget(m_text2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFont(windowFont("ＭＳ Ｐゴシック", 10.5));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(frame1);
    box->addWidget(frame2);
    box->addWidget(m_list, 1);

    // The menu's items are shared by two pickers; namePicked and prepareListMenu each set which of
    // them are enabled before the menu shows.
    m_addAction = m_menu.addAction(QStringLiteral("追加"));
    m_searchAction = m_menu.addAction(QStringLiteral("検索"));
    m_menu.addSeparator();
    m_deleteAction = m_menu.addAction(QStringLiteral("削除"));

    connect(m_add, &QPushButton::clicked, this, [this] {
        // Blank or spaces-only input is ignored; other text goes to append, which normalizes it.
        if (!m_text1->text().trimmed().isEmpty()) append(m_text1->text());
    });
    // Return in the entry acts as a click on the add button, so the same blank check applies.
    connect(m_text1, &QLineEdit::returnPressed, m_add, &QPushButton::click);
    connect(m_addAction, &QAction::triggered, this, [this] { append(m_picked); });
    connect(m_searchAction, &QAction::triggered, this, [this] { search(m_picked); });
    connect(m_deleteAction, &QAction::triggered, this, &WatchListPane::removeSelected);
    // Searches the trimmed entry and also reports it through entrySearched.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const QString name = item->text().trimmed();
        search(name);
        Q_EMIT entrySearched(name);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { prepareListMenu().popup(m_list->viewport()->mapToGlobal(pos)); });

    std::string error;
    for (const std::string& name : LoadWatchList(m_ctx.session.programFolder(), &error)) m_list->addItem(qs(name));
    // A load error marks the pane unreadable; save then skips writing, so the list shown (perhaps
    // partial) never overwrites the stored file.
    if (!error.empty()) {
        m_unreadable = true;
        m_ctx.dialogs.message(this, QStringLiteral("注目馬リストを読めません。\n") + qs(error), BoxIcon::Exclamation);
    }
}

QStringList WatchListPane::names() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) out << m_list->item(i)->text();
    return out;
}

// A name picked from elsewhere can only be added; search and delete act on list entries.
void WatchListPane::namePicked(const QString& name) {
    m_picked = name;
    m_addAction->setEnabled(true);
    m_searchAction->setEnabled(false);
    m_deleteAction->setEnabled(false);
}

QMenu& WatchListPane::prepareListMenu() {
    const QListWidgetItem* item = m_list->currentItem();
    // With no current item, or one not selected, m_picked is empty, and a search then runs on an
    // empty name.
    m_picked = item && item->isSelected() ? item->text() : QString();
    m_addAction->setEnabled(false);
    m_searchAction->setEnabled(true);
    m_deleteAction->setEnabled(true);
    return m_menu;
}

void WatchListPane::append(const QString& name) {
    const QString entry = watchName(name);
    if (entry.isEmpty()) return;
    m_list->addItem(entry);
}

void WatchListPane::removeSelected() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) return;
    delete m_list->takeItem(m_list->row(item));
    // After a removal the first row becomes current, so another delete needs a new selection.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
}

void WatchListPane::search(const QString& name) {
    // Without a Search function nothing happens and the result line keeps its text.
    if (!m_search) return;
    m_text2->setText(QStringLiteral("検索中。。。"));
    // The answer may come later; the QPointer drops it if the line edit is gone by then.
    QPointer<QLineEdit> text2 = m_text2;
    m_search(name.trimmed().toStdString(), [text2](const std::string& where) {
        if (text2) text2->setText(qs(where));
    });
}

void WatchListPane::save() {
    // Read-only mode and an unreadable list both leave the stored file untouched.
    if (m_ctx.readOnly || m_unreadable) return;
    std::vector<std::string> names;
    for (const QString& n : this->names()) names.push_back(n.toStdString());
    std::string error;
    // A failed write only shows its error; the list in the pane is kept.
    if (!SaveWatchList(m_ctx.session.programFolder(), names, &error)) {
        m_ctx.dialogs.message(this, QStringLiteral("注目馬リストを保存できません。\n") + qs(error), BoxIcon::Critical);
    }
}

}  // namespace velbrook::gui
