/*
 * Backs the main window's name search and the window that a found name opens. NameSearchBox builds
 * a NameIndex on a worker through m_job. Each build gets its own stop flag, and starting a new
 * build or destroying the box sets the old one. Each edit of the text queries the current index
 * and refills the completer's model, shown unfiltered. open() sends owners out as a signal and
 * shows horses, jockeys and trainers in a single frmNameRuns, created on first need.
 * NameSearchShots drives the box to take documentation pictures.
 */
#include "gui/app/namesearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

frmNameRuns::frmNameRuns(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmNameRuns"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_profile = new QLabel(this);
    m_profile->setObjectName(QStringLiteral("Profile"));
    m_profile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("RunsGrid"));
    m_grid->setHeaderFontSize(10);
    layout->addWidget(m_profile);
    layout->addWidget(m_grid, 1);
    resize(1100, 520);
}

void frmNameRuns::show(const NameView& view) {
    setWindowTitle(qs(view.title));
    QString profile = qs(view.profile);
    // Windows line breaks in the profile are turned into "\n" before it is shown.
    profile.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_profile->setText(profile);
    m_profile->setVisible(!profile.isEmpty());
    m_grid->setGrid(view.grid);
    // Called by its full name because show(const NameView&) hides the base class's show().
    QWidget::show();
    raise();
}

NameSearchBox::NameSearchBox(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_job(*this) {
    setObjectName(QStringLiteral("NameSearch"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("検索"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("NameSearchText"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMinimumWidth(260);
    m_edit->setPlaceholderText(QStringLiteral("馬名・騎手・調教師・馬主（読込中）"));
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("種別"), QStringLiteral("名前"), QStringLiteral("最終出走"), QStringLiteral("コード")});
    // The list under the box: every match of the index, in its order (the completer filters nothing).
    m_completer = new QCompleter(m_model, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // Column 1 (the name) is the column the completer completes on.
    m_completer->setCompletionColumn(1);
    m_completer->setMaxVisibleItems(15);
    auto* popup = new QTreeView;
    popup->setRootIsDecorated(false);
    popup->setUniformRowHeights(true);
    popup->header()->setStretchLastSection(false);
    popup->setMinimumWidth(520);
    m_completer->setPopup(popup);
    popup->setColumnWidth(0, 60);
    popup->setColumnWidth(1, 220);
    popup->setColumnWidth(2, 150);
    m_edit->setCompleter(m_completer);

    connect(m_edit, &QLineEdit::textEdited, this, &NameSearchBox::search);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { open(index.row()); });
    // Enter in the box without a pick in the list opens the first match.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (!m_completer->popup()->isVisible() && !m_found.empty()) open(0);
    });
    rebuild();
}

NameSearchBox::~NameSearchBox() {
    // Tells a running build to stop early, since its result can no longer be used.
    if (m_stop) m_stop->store(true);
    m_job.cancel();
}

void NameSearchBox::rebuild() {
    // The previous build's flag is set and a fresh one made, so only the newest build runs to the
    // end.
    if (m_stop) m_stop->store(true);
    m_stop = std::make_shared<std::atomic<bool>>(false);
    const Folders folders = m_ctx.session.folders();
    m_job.start(
        [folders, stop = m_stop] {
            // The worker holds its own copy of the folders and shares the flag, so both stay valid
            // whatever happens to the box.
            return std::shared_ptr<const NameIndex>(std::make_shared<NameIndex>(NameIndex::Build(folders, stop.get())));
        },
        [this](std::shared_ptr<const NameIndex> index) {
            m_found.clear();  // they point into the index being replaced
            m_index = std::move(index);
            m_edit->setPlaceholderText(QStringLiteral("馬名・騎手・調教師・馬主"));
            // Text typed while the index was building is searched again against the new index.
            if (!m_edit->text().isEmpty()) search(m_edit->text());
        });
}

void NameSearchBox::search(const QString& text) {
    // At most 200 matches; before the first index is ready, every search finds nothing.
    m_found = m_index ? m_index->Find(text.toStdString(), 200) : std::vector<const NameEntry*>{};
    const Grid g = NameSearchGrid(m_found);
    m_model->removeRows(0, m_model->rowCount());
    for (std::size_t r = 0; r < g.rowCount(); ++r) {
        QList<QStandardItem*> row;
        for (std::size_t c = 0; c < g.columnCount(); ++c) {
            auto* item = new QStandardItem(qs(g.cell(r, c).text));
            item->setEditable(false);
            row.append(item);
        }
        m_model->appendRow(row);
    }
    // With no match the popup is hidden; otherwise complete() shows the refilled list.
    if (m_found.empty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void NameSearchBox::open(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_found.size()) return;
    const NameEntry& e = *m_found[static_cast<std::size_t>(row)];
    if (e.kind == NameKind::Owner) {
        Q_EMIT ownerOpened(qs(e.code));
        return;
    }
    // One runs window is reused; the QPointer becomes null once the window closes and deletes
    // itself, and the next open creates a new one.
    if (!m_runs) m_runs = new frmNameRuns(m_ctx, window());
    m_runs->show(ShowNameEntry(m_ctx.session.folders(), e, m_ctx.session.clock()));
}

int NameSearchShots(NameSearchBox& box, QWidget& window, const QString& dir) {
    QElapsedTimer waited;
    waited.start();
    // Waits up to 60 s for the first index.
    while (!box.ready() && waited.elapsed() < 60000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    // 2 counts both pictures as not made.
    if (!box.ready()) return 2;
    box.edit().setFocus();
    // Part of a horse's name, typed in hiragana.
    box.edit().setText(QStringLiteral("あ"));
    // setText does not emit textEdited, so the signal is sent by hand to run the search.
    Q_EMIT box.edit().textEdited(box.edit().text());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    int failures = 0;
    QImage picture = window.grab().toImage();
    if (QWidget* popup = box.edit().completer() ? box.edit().completer()->popup() : nullptr;
        popup && popup->isVisible()) {
        QPainter p(&picture);
        // The popup is a window of its own and is missing from window.grab(), so it is painted
        // onto the picture where it stands on screen.
        p.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    if (!picture.save(QDir(dir).filePath(QStringLiteral("frmMain-search.png")), "PNG")) ++failures;
    box.open(0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // A store with no such name has no list to picture.
    if (box.runsWindow() &&
        !box.runsWindow()->grab().save(QDir(dir).filePath(QStringLiteral("frmNameRuns.png")), "PNG"))
        ++failures;
    if (box.runsWindow()) box.runsWindow()->close();
    box.edit().clear();
    return failures;
}

}  // namespace velbrook::gui
