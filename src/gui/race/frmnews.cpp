/*
 * Builds the young-horse window: a header label, print and close buttons and two grids in tabs.
 * showRace swaps in the race for tab 0, while open rebuilds tab 1 only when the race shown differs
 * from the one the list was built for. Each build gets its own stop flag, which is shared with its
 * worker and set when a newer build starts or the window is destroyed. The finished grid is set on
 * tab 1 by the job's completion callback.
 */
#include "gui/race/frmnews.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/race/horse_history.h"
#include "core/race/race_window_rules.h"
#include "core/race/show_race.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"

namespace velbrook::gui {

// The size is a default in twips; the placement stored in the ini overrides it when present.
frmNEWS::frmNEWS(AppContext& ctx, QWidget* parent) : QMainWindow(parent, Qt::Window), m_ctx(ctx), m_job(*this) {
    setObjectName(QStringLiteral("frmNEWS"));
    setWindowTitle(QStringLiteral("HoseNews 仔馬"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(10140), twipsToPixels(6270));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kNews);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    m_header = new QLabel(central);
    m_header->setObjectName(QStringLiteral("Label1"));
    m_header->setFont(windowFont("ＭＳ Ｐゴシック", 9.75));
    m_header->setFrameShape(QFrame::Panel);
    m_header->setFrameShadow(QFrame::Sunken);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_print = new QToolButton(central);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_print->setToolTip(QStringLiteral("印刷プレビュー"));
    connect(m_print, &QToolButton::clicked, this, &frmNEWS::printPreview);
    m_close = new QToolButton(central);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(QStringLiteral("閉じる"));
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(m_header, 1);
    top->addWidget(m_print, 0, Qt::AlignTop);
    top->addWidget(m_close, 0, Qt::AlignTop);
    box->addLayout(top);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_runners = new GridView;
    m_runners->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_runners->setSelectionColor(QColor(0xFF, 0x00, 0xFF));
    m_runners->setSortRule({});
    m_runners->setGrid(NewsLayout());
    m_allRuns = new GridView;
    m_allRuns->setObjectName(QStringLiteral("MSFlexGrid2"));
    m_allRuns->setSelectionColor(QColor(0xFF, 0x00, 0xFF));
    m_allRuns->setHeaderFontSize(10);
    m_allRuns->setGrid(GroupRunsLayout());
    // The flags are held by the sort lambda, so they last beyond the constructor and each header
    // click sees those of the clicks before it.
    auto flags = std::make_shared<RaceSortFlags>();
    m_allRuns->setSortRule([flags](Grid& g, int column) {
        SortRaceGrid(g, RaceGridFamily::GroupRuns, static_cast<std::size_t>(column), *flags);
    });
    m_allRuns->setMarkRule([](Grid& g, int row, int column) {
        return ToggleRaceMark(g, RaceGridFamily::GroupRuns, static_cast<std::size_t>(row),
                              static_cast<std::size_t>(column));
    });
    m_tabs->addTab(m_runners, QStringLiteral("仔馬"));
    m_tabs->addTab(m_allRuns, QStringLiteral("過去出走馬全成績一覧"));
    box->addWidget(m_tabs, 1);
}

frmNEWS::~frmNEWS() {
    // Tells a running all-runs fill to stop; the flag is shared with the worker, so it stays valid
    // after the window is gone.
    if (m_stop) *m_stop = true;
}

// data must not be null, since its fields are read at once; the all-runs list is left alone here.
void frmNEWS::showRace(std::shared_ptr<const RaceWindowData> data) {
    m_data = std::move(data);
    m_header->setText(qs(m_data->news.header));
    m_runners->setGrid(m_data->news.grid);
    m_runners->scrollToTop();
}

void frmNEWS::open(int tab) {
    // With no race shown yet the list stays as it is; any tab number other than 1 opens tab 0.
    if (m_data && m_data->raceKey != m_allRunsKey) buildAllRuns();
    m_tabs->setCurrentIndex(tab == 1 ? 1 : 0);
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void frmNEWS::buildAllRuns() {
    // A fresh flag per build: the old worker keeps its own flag, now true, and the new build
    // cannot clear it.
    if (m_stop) *m_stop = true;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    // The key is recorded at the start, so opening again for the same race does not restart a
    // build still in progress.
    m_allRunsKey = m_data->raceKey;
    m_allRuns->setGrid(GroupRunsLayout());
    const std::string& d = m_data->raceDate;
    // An eight-character yyyymmdd becomes yyyy/mm/dd; a date of any other length is passed through
    // unchanged.
    const std::string cutoff = d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : d;
    // Folders, files and cutoff are captured by value, so the worker reads neither m_data nor the
    // session.
    auto work = [folders = m_ctx.session.folders(), files = m_data->ZensoFiles, cutoff,
                 stop]() -> std::shared_ptr<const Grid> {
        // The callback ignores its two counts and answers whether to go on: true until the stop
        // flag is set.
        return std::make_shared<const Grid>(FillGroupRuns(folders, files, cutoff, [stop](int, int) { return !*stop; }));
    };
    m_job.start(std::move(work), [this](std::shared_ptr<const Grid> g) {
        m_allRuns->setGrid(*g);
        m_allRuns->scrollToTop();
    });
}

void frmNEWS::printPreview() {
    // Any tab other than 0 prints the all-runs list.
    GridView& grid = m_tabs->currentIndex() == 0 ? *m_runners : *m_allRuns;
    // With no race shown yet, the title is empty.
    OpenPrintPreview(m_ctx, this, grid, qs(m_data ? m_data->printTitle : std::string()));
}

void frmNEWS::closeEvent(QCloseEvent* event) {
    // Placement is saved only for a visible window and never in read-only mode.
    if (!m_ctx.readOnly && !isHidden()) savePlacement(*this, m_ctx.session.ini(), placement_keys::kNews);
    event->accept();
}

}  // namespace velbrook::gui
