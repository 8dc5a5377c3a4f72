#include "gui/acquisition/frmpdk.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/acquisition/jv_link.h"
#include "core/app/session.h"
#include "core/grid/grid.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

struct ButtonSpec {
    int index;
    QRect rect;
    const char16_t* caption;
};

}  // namespace

frmPDK::frmPDK(AppContext& ctx, DownloadRunner::DayListRebuild rebuildDays, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx),
      m_jvLink(ctx.makeJvLink(this)) {
    setObjectName(QStringLiteral("frmPDK"));
    setWindowTitle(QStringLiteral("パドック"));
    setModal(true);

    auto* body = new QWidget(this);
    const std::array<ButtonSpec, 6> specs{{
        {0, tw(120, 120, 2775, 495), u"今週レース＋開催情報"},
        {1, tw(3000, 120, 2775, 495), u"今週レース＋補てん＋開催情報"},
        {5, tw(120, 840, 2775, 1215), u"開催当日に更新が必要\n\n速報オッズ＋開催情報"},
        {2, tw(3000, 840, 1335, 495), u"速報オッズ"},
        {3, tw(4440, 840, 1335, 495), u"速報成績"},
        {4, tw(3000, 1560, 1335, 495), u"開催情報"},
    }};
    for (const ButtonSpec& s : specs) {
        auto* b = new QPushButton(QString::fromUtf16(s.caption), body);
        b->setObjectName(QStringLiteral("Command1_%1").arg(s.index));
        b->setGeometry(s.rect);
        connect(b, &QPushButton::clicked, this, [this, i = s.index] { press(i); });
        m_buttons[static_cast<std::size_t>(s.index)] = b;
    }
    m_close = new QPushButton(QStringLiteral("閉じる"), body);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setGeometry(tw(4440, 1560, 1335, 495));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // A long download must be stoppable.
    m_stop = new QPushButton(QStringLiteral("中止"), body);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_stop->setGeometry(tw(120, 2160, 1335, 375));
    m_stop->setEnabled(false);
    connect(m_stop, &QPushButton::clicked, this, &frmPDK::stop);
    auto* label = new QLabel(QStringLiteral("　過去データおよび詳細データはBrindlexでダウンロードしてください"), body);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(tw(120, 2640, 5655, 255));
    QFont small = label->font();
    small.setPixelSize(11);  // the whole sentence fits the window's fixed width
    label->setFont(small);
    body->setFixedSize(twipsToPixels(5985), twipsToPixels(3000));

    m_status = new StatusPanels({2200, 2200, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body);
    layout->addWidget(m_status);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_runner = new DownloadRunner(m_ctx, *m_jvLink, *this, std::move(rebuildDays));
    connect(m_runner, &DownloadRunner::panelChanged, m_status, &StatusPanels::setPanel);
    connect(m_runner, &DownloadRunner::finished, this, &frmPDK::flowFinished);

    const std::string sid = m_ctx.session.identity().SoftwareId;
    m_runner->runHere([sid](DownloadFlows& flows, const MeetingTable& meetings) {
        flows.OpenDownloadWindow(sid, meetings);
        return FlowResult{};
    });
}

frmPDK::~frmPDK() = default;

bool frmPDK::busy() const { return m_runner->busy(); }

bool frmPDK::press(int index) {
    if (index < 0 || index > 5 || busy()) return false;
    const auto button = static_cast<PdkButton>(index);
    const bool started = m_runner->start(
        [button](DownloadFlows& flows, const MeetingTable& meetings) { return flows.PressButton(button, meetings); });
    if (!started) return false;
    setRunning(true);
    return true;
}

void frmPDK::stop() { m_runner->stop(); }

void frmPDK::setRunning(bool running) {
    for (QPushButton* b : m_buttons) b->setEnabled(!running);
    m_stop->setEnabled(running);
}

void frmPDK::flowFinished() {
    setRunning(false);
    if (m_closeWhenDone) close();
}

void frmPDK::closeEvent(QCloseEvent* event) {
    if (busy()) {
        // The window goes once the download has stopped at its next record.
        m_closeWhenDone = true;
        stop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmPDK::reject() {
    if (busy()) {
        m_closeWhenDone = true;
        stop();
        return;
    }
    QDialog::reject();
}

}  // namespace velbrook::gui
