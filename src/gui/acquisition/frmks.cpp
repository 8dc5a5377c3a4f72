#include "gui/acquisition/frmks.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/acquisition/jv_link.h"
#include "core/app/session.h"
#include "core/grid/grid.h"
#include "gui/acquisition/downloadrunner.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

// The download starts at the first paint, or this long after the window showed at the latest.
constexpr int kLatestStartMs = 2000;

}  // namespace

frmKS::frmKS(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx),
      m_jvLink(ctx.makeJvLink(this)) {
    setObjectName(QStringLiteral("frmKS"));
    setWindowTitle(QStringLiteral("開催情報"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("ダウンロード中。。。"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(twipsToPixels(4800), twipsToPixels(900));
    // Two panels, the first half the bar.
    m_status = new StatusPanels({2400, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_status);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_runner = new DownloadRunner(m_ctx, *m_jvLink, *this);
    connect(m_runner, &DownloadRunner::panelChanged, m_status, &StatusPanels::setPanel);
    connect(m_runner, &DownloadRunner::finished, this, &QDialog::accept);
}

frmKS::~frmKS() = default;

void frmKS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window system that never paints it (hidden, or covered whole) still gets its download.
    QTimer::singleShot(kLatestStartMs, this, &frmKS::startDownload);
}

void frmKS::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The download starts after the first paint has reached the screen, so the window is seen
    // however quickly the download ends.
    if (!m_drawn.exchange(true)) QTimer::singleShot(0, this, &frmKS::startDownload);
}

void frmKS::startDownload() {
    if (m_started || !isVisible()) return;
    m_started = true;
    // JVInit, the one-shot timer of a second and the download all belong to the flow, so the
    // window stays up and drawn while they run.
    const std::string sid = m_ctx.session.identity().SoftwareId;
    m_runner->start([sid](DownloadFlows& flows, const MeetingTable&) { return flows.MeetingInformationWindow(sid); });
}

void frmKS::closeEvent(QCloseEvent* event) {
    // Closing stops the download; the window goes at once and the worker ends at its next turn.
    m_runner->stop();
    QDialog::closeEvent(event);
}

}  // namespace velbrook::gui
