/*
 * Builds the notices window: a year box drives a list of store days, and one tab per change kind
 * is filled for the day picked. A year change calls listDays, which uses m_daysJob to refill the
 * day list and empty every change list. A click on a day calls pickDay, which uses m_changesJob to
 * run FillChangeLists for that day. The update button runs ChangesUpdate on DownloadRunner with
 * the window's day table, and the stop button can end it. Closing during a fetch stops it and puts
 * off the close until the runner finishes.
 */
#include "gui/meetings/frminfo.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

#include "core/acquisition/jv_link.h"
#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/meetings/store_days.h"
#include "gui/acquisition/downloadrunner.h"
#include "gui/app/appcontext.h"
#include "gui/meetings/yearbox.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {

frmINFO::frmINFO(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_jvLink(ctx.makeJvLink(this)), m_daysJob(*this), m_changesJob(*this) {
    setObjectName(QStringLiteral("frmINFO"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("お知らせ（速報開催情報・変更内容）"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(10860), twipsToPixels(6960));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kInfo);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_year = new YearBox(1215, central);
    m_year->move(twipsToPixels(120), twipsToPixels(120));
    m_update = new QPushButton(QStringLiteral("お知らせ（変更内容）更新"), central);
    m_update->setObjectName(QStringLiteral("Command1"));
    m_update->setGeometry(tw(8280, 60, 2295, 375));
    connect(m_update, &QPushButton::clicked, this, &frmINFO::update);
    // A fetch of several days must be stoppable.
    m_stop = new QPushButton(QStringLiteral("中止"), central);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_stop->setGeometry(tw(6840, 60, 1335, 375));
    m_stop->setEnabled(false);
    // Stop is enabled only while a fetch runs (see setRunning).
    connect(m_stop, &QPushButton::clicked, this, [this] { m_runner->stop(); });

    m_days = new GridView(central);
    m_days->setObjectName(QStringLiteral("ListView1"));
    m_days->setGrid(DayListGrid({}));
    m_days->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_days->setGeometry(tw(120, 840, 1575, 5160));
    // Each column click sorts once in the current order, then the order turns.
    m_days->setSortRule([this](Grid& g, int column) {
        // On an empty list nothing is sorted and the order does not turn.
        if (g.rowCount() == 0) return;
        g.sortGeneric(static_cast<std::size_t>(column), !m_dayDescending);
        m_dayDescending = !m_dayDescending;
    });
    connect(m_days, &GridView::cellClicked, this, [this](int row, int) { pickDay(row); });

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setGeometry(tw(1800, 480, 8895, 5655));
    for (std::size_t i = 0; i < kChangeKinds; ++i) {
        const auto kind = static_cast<ChangeKind>(i);
        auto* list = new GridView;
        list->setObjectName(QStringLiteral("ListView%1").arg(i + 2));
        list->setGrid(ChangeListLayout(kind));
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSortRule({});
        m_lists[i] = list;
        m_tabs->addTab(list, qs(ChangeTabCaption(kind)));
    }

    m_status = new StatusPanels({0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);

    m_runner = new DownloadRunner(m_ctx, *m_jvLink, *this);
    connect(m_runner, &DownloadRunner::panelChanged, m_status, &StatusPanels::setPanel);
    // When the run ends, update is enabled and stop disabled again, and a close that was put off
    // is now carried out.
    connect(m_runner, &DownloadRunner::finished, this, [this] {
        setRunning(false);
        if (m_closeWhenDone) close();
    });

    connect(m_year, &YearBox::yearChanged, this, &frmINFO::listDays);
    m_year->setText(QString::number(m_ctx.session.clock().now().year));
    *m_dayTable = LoadInfoDayTable(m_ctx.session.programFolder(), m_ctx.session.clock());
    const std::int32_t r = m_jvLink->JVInit(m_ctx.session.identity().SoftwareId);
    if (r != 0) {
        m_ctx.dialogs.message(this, QStringLiteral("JvInitエラー:%1").arg(r), BoxIcon::Critical);
    } else {
        m_status->setPanel(1, QStringLiteral("JvInit正常終了:0"));
    }
}

frmINFO::~frmINFO() = default;

bool frmINFO::busy() const { return m_runner->busy(); }

void frmINFO::listDays(const QString& year) {
    // A year before 1985 leaves every list as it was.
    if (YearValue(year.toStdString()) < 1985) return;
    // While a download runs, panel 1 carries the runner's progress, so it is not cleared.
    if (!busy()) m_status->setPanel(1, QString());
    m_daysJob.start(
        [raceDir = m_ctx.session.folders().race, year = year.toStdString()] {
            return ListStoreDays(raceDir, year, 1985, DayListing{"RA", false});
        },
        [this](std::optional<std::vector<std::string>> days) {
            // A listing that yields no value keeps every list as it was.
            if (!days) return;
            // A pending change listing is cancelled so that it cannot fill the lists emptied just
            // below.
            m_changesJob.cancel();
            m_dayDescending = false;
            m_days->setGrid(DayListGrid(*days));
            for (std::size_t i = 0; i < kChangeKinds; ++i) {
                m_lists[i]->setGrid(ChangeListLayout(static_cast<ChangeKind>(i)));
            }
            Q_EMIT loaded();
        });
}

void frmINFO::pickDay(int row) {
    const Grid& days = m_days->grid();
    // Clicks outside the listed rows are ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= days.rowCount()) return;
    m_days->selectRow(row);
    // Column 0 holds the day text, which is also shown in panel 1.
    const std::string day = days.text(static_cast<std::size_t>(row), 0);
    m_status->setPanel(1, qs(day));
    m_changesJob.start([folders = m_ctx.session.folders(), day] { return FillChangeLists(folders, day); },
                       [this](std::array<Grid, kChangeKinds> lists) {
                           for (std::size_t i = 0; i < kChangeKinds; ++i) m_lists[i]->setGrid(std::move(lists[i]));
                           m_tabs->setCurrentIndex(0);
                           Q_EMIT loaded();
                       });
}

bool frmINFO::update() {
    if (busy()) return false;
    const bool started =
        m_runner->start([days = m_dayTable, fetched = m_fetched](DownloadFlows& flows, const MeetingTable&) {
            return flows.ChangesUpdate(*days, fetched.get());
        });
    if (!started) return false;
    setRunning(true);
    return true;
}

void frmINFO::setRunning(bool running) {
    // Update and stop are always enabled opposite to each other.
    m_update->setEnabled(!running);
    m_stop->setEnabled(running);
}

void frmINFO::closeEvent(QCloseEvent* event) {
    if (busy()) {
        // The window goes once the fetch has stopped at its next record.
        m_closeWhenDone = true;
        m_runner->stop();
        event->ignore();
        return;
    }
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kInfo);
    // Both jobs are cancelled before the window is deleted.
    m_daysJob.cancel();
    m_changesJob.cancel();
    event->accept();
}

}  // namespace velbrook::gui
