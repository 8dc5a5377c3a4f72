/*
 * Builds and shows, in a window of its own, the grid of earlier runs for a race's runners. The
 * constructor lays out a sunken title label above a GridView. It gives the grid a sort rule and a
 * mark rule for the GroupRuns family. showRace raises the previous build's stop flag, empties the
 * grid and hands FillGroupRuns to m_job with by-value captures of the folders, the race's file
 * list, a cutoff date and a fresh stop flag. The finished Grid then replaces the empty layout. The
 * destructor raises the current flag so that a running build's progress callback answers false.
 */
#include "gui/race/grouprunswindow.h"

#include <QLabel>
#include <QVBoxLayout>
#include <atomic>

#include "core/app/session.h"
#include "core/race/horse_history.h"
#include "core/race/race_window_rules.h"
#include "core/race/show_race.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

GroupRunsWindow::GroupRunsWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_job(*this) {
    setObjectName(QStringLiteral("GroupRuns"));
    setWindowTitle(QStringLiteral("過去出走馬全成績一覧"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(10140), twipsToPixels(6270));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Sunken);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid2"));
    m_grid->setGrid(GroupRunsLayout());
    // One RaceSortFlags per window, held by the lambda's shared_ptr copy, so sort state carries
    // from one header click to the next and survives each setGrid.
    auto flags = std::make_shared<RaceSortFlags>();
    m_grid->setSortRule([flags](Grid& g, int column) {
        SortRaceGrid(g, RaceGridFamily::GroupRuns, static_cast<std::size_t>(column), *flags);
    });
    m_grid->setMarkRule([](Grid& g, int row, int column) {
        return ToggleRaceMark(g, RaceGridFamily::GroupRuns, static_cast<std::size_t>(row),
                              static_cast<std::size_t>(column));
    });
    box->addWidget(m_title);
    box->addWidget(m_grid, 1);
}

GroupRunsWindow::~GroupRunsWindow() {
    if (m_stop) *m_stop = true;
}

void GroupRunsWindow::showRace(std::shared_ptr<const RaceWindowData> data) {
    // The superseded build keeps its own flag object; setting it makes that worker's progress
    // callback return false from then on.
    if (m_stop) *m_stop = true;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    m_title->setText(qs(data->printTitle));
    // The old race's rows go at once; the new grid appears only when the worker's result arrives.
    m_grid->setGrid(GroupRunsLayout());
    const std::string& d = data->raceDate;
    // An eight-character yyyymmdd date becomes yyyy/mm/dd; a date of any other length is passed to
    // FillGroupRuns unchanged.
    const std::string cutoff = d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : d;
    auto work = [folders = m_ctx.session.folders(), files = data->ZensoFiles, cutoff,
                 stop]() -> std::shared_ptr<const Grid> {
        return std::make_shared<const Grid>(FillGroupRuns(folders, files, cutoff, [stop](int, int) { return !*stop; }));
    };
    m_job.start(std::move(work), [this](std::shared_ptr<const Grid> g) {
        m_grid->setGrid(*g);
        m_grid->scrollToTop();
    });
}

}  // namespace velbrook::gui
