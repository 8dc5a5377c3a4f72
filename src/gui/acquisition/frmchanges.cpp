/*
 * Lists one race day's change notices in a grid. showDay sets the day and reads its stored notices
 * on a background job, addFresh merges notices that arrive live, and render rebuilds the caption
 * and the grid from both lists. Switching to another day drops the fresh notices, and every update
 * redraws at once.
 */
#include "gui/acquisition/frmchanges.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/session.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

frmChanges::frmChanges(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx), m_job(*this) {
    setObjectName(QStringLiteral("frmChanges"));
    setWindowTitle(QStringLiteral("本日の変更"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Label1"));
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setGrid(ChangeListGrid({}, {}));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_caption);
    layout->addWidget(m_grid, 1);
    resize(twipsToPixels(8400), twipsToPixels(4200));
}

void frmChanges::showDay(const std::string& date) {
    // Reloading the same day keeps the fresh list, so the new-arrival marks survive a reload.
    if (date != m_date) {
        m_fresh.clear();
        m_stored.clear();
    }
    m_date = date;
    render();
    m_job.start(
        [folders = m_ctx.session.folders(), date] {
            std::vector<ChangeNotice> out;
            for (auto& [id, notice] : ReadKnownChanges(folders, date)) out.push_back(std::move(notice));
            return out;
        },
        [this](std::vector<ChangeNotice> stored) {
            m_stored = std::move(stored);
            render();
            Q_EMIT shown();
        });
}

void frmChanges::addFresh(const std::string& date, const std::vector<ChangeNotice>& notices) {
    if (date != m_date) showDay(date);
    for (const ChangeNotice& n : notices) {
        // Duplicates by operator== are skipped, so a notice that is reported twice is listed once.
        if (std::find(m_fresh.begin(), m_fresh.end(), n) == m_fresh.end()) m_fresh.push_back(n);
    }
    render();
}

void frmChanges::render() {
    const Grid grid = ChangeListGrid(m_stored, m_fresh);
    const QString day = qs(m_date);
    QString caption =
        day.size() == 8
            ? QStringLiteral("%1年%2月%3日").arg(day.left(4)).arg(day.mid(4, 2).toInt()).arg(day.mid(6, 2).toInt())
            : QString();
    caption += QStringLiteral("　%1件").arg(grid.rowCount());
    if (!m_fresh.empty()) caption += QStringLiteral("（新着 %1件）").arg(m_fresh.size());
    m_caption->setText(caption);
    m_grid->setGrid(grid);
}

}  // namespace velbrook::gui
