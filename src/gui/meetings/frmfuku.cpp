/*
 * Builds the owners' colours window: a row of five buttons above a grid of owners, with a
 * two-panel status bar. Buttons 1 to 4 hand a flow to DownloadRunner, which uses this window's own
 * JV-Link control. While a flow runs, the buttons are disabled and the wait cursor is shown. When
 * the runner emits finished, the owner list is read again through m_listJob, unless a close was
 * asked for meanwhile. Button 5 reads the same listing straight away. Closing during a download
 * stops the runner and puts off the close until finished.
 */
#include "gui/meetings/frmfuku.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/acquisition/jv_link.h"
#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/store/store_layout.h"
#include "gui/acquisition/downloadrunner.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {

frmFUKU::frmFUKU(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_jvLink(ctx.makeJvLink(this)), m_listJob(*this) {
    setObjectName(QStringLiteral("frmFUKU"));
    // Because the window deletes itself on close, closeEvent refuses to close while busy, so the
    // runner and control stay alive until the download stops.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("馬主別勝負服"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    // Default size; restorePlacement then applies any saved placement.
    resize(twipsToPixels(15000), twipsToPixels(8000));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kFuku);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(4, 4, 4, 0);
    auto* row = new QHBoxLayout;
    struct Spec {
        const char* caption;
        const char* tip;
    };
    static constexpr Spec kSpecs[5] = {
        {"勝負服ダウンロードすべて", "リストすべての勝負服をダウンロード"},
        {"勝負服ダウンロード未取得", "リスト未取得の勝負服をダウンロード"},
        {"馬主＋勝負服データ開催分", "開催の馬主＋勝負服ダウンロード"},
        {"勝負服ダウンロード開催分", "開催の勝負服をダウンロード"},
        {"馬主データビュア", "馬主データビュア"},
    };
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kSpecs[i].caption), central);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->setToolTip(QString::fromUtf8(kSpecs[i].tip));
        // i is captured by value, so button Command(i+1) calls press(i+1).
        connect(b, &QPushButton::clicked, this, [this, i] { press(i + 1); });
        m_buttons[static_cast<std::size_t>(i)] = b;
        row->addWidget(b);
    }
    row->addStretch(1);
    box->addLayout(row);
    m_grid = new GridView(central);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setSelectionColor(QColor(0, 0, 255));
    m_grid->setHeaderFontSize(10);
    m_grid->setGrid(OwnersColoursLayout());
    m_grid->setMarkRule([](Grid& g, int r, int c) {
        return ToggleOwnerPick(g, static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    });
    box->addWidget(m_grid, 1);

    m_status = new StatusPanels({2000, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
    m_status->setPanel(1, QStringLiteral("データ："));
    m_status->setPanel(2, QStringLiteral("保存先：") + qs(m_ctx.session.folders().master));
    // The path is joined without a separator, so the master folder string must already end in one.
    MakeDirectory(m_ctx.session.folders().master + "BN/");

    m_runner = new DownloadRunner(m_ctx, *m_jvLink, *this);
    connect(m_runner, &DownloadRunner::panelChanged, m_status, &StatusPanels::setPanel);
    connect(m_runner, &DownloadRunner::finished, this, &frmFUKU::flowFinished);
    const std::int32_t r = m_jvLink->JVInit(m_ctx.session.identity().SoftwareId);
    // A failed JVInit only shows the code; the window stays open and its buttons stay enabled.
    if (r != 0) m_ctx.dialogs.message(this, QStringLiteral("JvInitエラー:%1").arg(r), BoxIcon::Critical);
}

frmFUKU::~frmFUKU() = default;

bool frmFUKU::busy() const { return m_runner->busy(); }

bool frmFUKU::press(int number) {
    // Numbers outside 1..5, and any press while a download runs, including button 5, return false
    // and do nothing.
    if (number < 1 || number > 5 || busy()) return false;
    if (number == 5) {
        list();
        return true;
    }
    DownloadRunner::Flow flow;
    if (number <= 2) {
        // The list is read first when it is empty; the drawing works on what the list shows.
        flow = [folders = m_ctx.session.folders(), shown = m_grid->grid(), onlyMissing = number == 2](
                   DownloadFlows& flows, const MeetingTable&) {
            const Grid listed = shown.rowCount() > 0 ? shown : ListOwners(folders).grid;
            std::vector<std::pair<std::string, std::string>> owners;
            for (const OwnerColours& o : ColoursToDraw(listed, onlyMissing)) owners.emplace_back(o.code, o.description);
            return flows.DrawOwnerColours(owners);
        };
    } else {
        // "馬主＋勝負服データ開催分" stores the owner records as well; "勝負服ダウンロード開催分"
        // only has the pictures drawn.
        flow = [store = number == 3](DownloadFlows& flows, const MeetingTable&) { return flows.OwnersWeek(store); };
    }
    // When the runner does not start, the buttons stay enabled.
    if (!m_runner->start(std::move(flow))) return false;
    setRunning(true);
    return true;
}

void frmFUKU::list() {
    m_status->clearPanels();
    // The folders are copied into the job; the second lambda puts the listing into the grid and
    // both panels, then emits listed.
    m_listJob.start([folders = m_ctx.session.folders()] { return ListOwners(folders); },
                    [this](OwnersListing listing) {
                        m_grid->setGrid(std::move(listing.grid));
                        m_status->setPanel(1, qs(listing.panel1));
                        m_status->setPanel(2, qs(listing.panel2));
                        Q_EMIT listed();
                    });
}

void frmFUKU::setRunning(bool running) {
    for (QPushButton* b : m_buttons) b->setEnabled(!running);
    if (running) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void frmFUKU::flowFinished() {
    setRunning(false);
    // close() goes through closeEvent again, and the return skips the listing a window about to go
    // would not need.
    if (m_closeWhenDone) {
        close();
        return;
    }
    list();
}

void frmFUKU::closeEvent(QCloseEvent* event) {
    if (busy()) {
        // The window goes once the download has stopped at its next record.
        m_closeWhenDone = true;
        m_runner->stop();
        event->ignore();
        return;
    }
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kFuku);
    // Any listing still running is cancelled before the window is deleted.
    m_listJob.cancel();
    event->accept();
}

}  // namespace velbrook::gui
