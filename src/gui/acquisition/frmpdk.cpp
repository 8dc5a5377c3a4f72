/*
 * Drives the weekly download flows and the race-day mode from one fixed-size dialog. Six flow
 * buttons, laid out in twips, hand a flow to the DownloadRunner. setRunning toggles the buttons
 * against the stop button while a flow runs. A RaceDayJob shares the same runner and reports back
 * through three callbacks that update the plan label, a count-down refreshed each second, the
 * progress grid and the last-fetch line. Closing while busy only stops the work and sets a flag,
 * and flowFinished closes the window once the runner is idle.
 */
#include "gui/acquisition/frmpdk.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/acquisition/jv_link.h"
#include "core/app/session.h"
#include "core/grid/grid.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

struct ButtonSpec {
    int index;
    QRect rect;
    const char16_t* caption;
};

// Wraps the race key in a ChangeNotice whose other fields are empty, so that ChangeNoticePlace can
// name the course and race.
std::string placeOf(const std::string& raceKey) { return ChangeNoticePlace(ChangeNotice{"", raceKey, "", "", ""}); }

// "オッズ 東京11R", "変更情報", "成績 東京1R・2R".
QString fetchText(const PlannedFetch& f) {
    // Result races are joined with a middle dot, so two races at one course read as two place
    // names separated by that dot.
    switch (f.kind) {
        case RaceDayFetchKind::Changes:
            return QStringLiteral("変更情報");
        case RaceDayFetchKind::Odds:
            return QStringLiteral("オッズ ") + qs(placeOf(f.key));
        case RaceDayFetchKind::Results: {
            QStringList races;
            for (const std::string& r : f.races) races << qs(placeOf(r));
            return QStringLiteral("成績 ") + races.join(QStringLiteral("・"));
        }
    }
    // Reached only for a kind value outside the three cases, and gives an empty string.
    return {};
}

// Seconds since midnight; for example, 10:15:30 gives (10*60+15)*60+30 = 36930.
int secondsOfDay(const LocalDateTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

}  // namespace

frmPDK::frmPDK(AppContext& ctx, DownloadRunner::DayListRebuild rebuildDays, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx),
      m_jvLink(ctx.makeJvLink(this)) {
    setObjectName(QStringLiteral("frmPDK"));
    setWindowTitle(QStringLiteral("パドック"));
    setModal(true);

    auto* body = new QWidget(this);
    // Buttons are stored by index rather than by position in this list, so button(5) is the large
    // lower-left button even though it is built third.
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
        // Each button passes its own index to press, the same entry point that callers use.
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
    // A fixed 11-pixel font keeps the sentence within the body's fixed width.
    auto* label = new QLabel(QStringLiteral("　過去データおよび詳細データはBrindlexでダウンロードしてください"), body);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(tw(120, 2640, 5655, 255));
    QFont small = label->font();
    small.setPixelSize(11);  // the whole sentence fits the window's fixed width
    label->setFont(small);
    body->setFixedSize(twipsToPixels(5985), twipsToPixels(3000));

    auto* raceDayBox = new QGroupBox(QStringLiteral("当日の自動取得"), this);
    raceDayBox->setObjectName(QStringLiteral("RaceDayFrame"));
    buildRaceDay(raceDayBox);

    m_status = new StatusPanels({2200, 2200, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body);
    layout->addWidget(raceDayBox);
    layout->addWidget(m_status);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The runner is constructed with the window and the day-list rebuild callback, and finished is
    // routed to flowFinished for race-day runs as well, since RaceDayJob starts its work through
    // this same runner.
    m_runner = new DownloadRunner(m_ctx, *m_jvLink, *this, std::move(rebuildDays));
    connect(m_runner, &DownloadRunner::panelChanged, m_status, &StatusPanels::setPanel);
    connect(m_runner, &DownloadRunner::finished, this, &frmPDK::flowFinished);

    const std::string sid = m_ctx.session.identity().SoftwareId;
    // The job gets the session clock and the software id. Its callbacks are set before anything
    // can start it, so no report is lost.
    m_raceDay = new RaceDayJob(*m_runner, m_ctx.session.clock(), sid, this);
    m_raceDay->onView = [this](const RaceDayView& view) { raceDayView(view); };
    m_raceDay->onFetched = [this](const RaceDayFetchReport& report) { raceDayFetchedHere(report); };
    m_raceDay->onEnded = [this](RaceDayEnd end) { raceDayEnded(end); };
    // Runs the flow that opens the download window through runHere, and returns an empty
    // FlowResult.
    m_runner->runHere([sid](DownloadFlows& flows, const MeetingTable& meetings) {
        flows.OpenDownloadWindow(sid, meetings);
        return FlowResult{};
    });
}

frmPDK::~frmPDK() {
    // The worker uses this window's control: it ends before the control goes.
    m_raceDay->stop();
    // Members are destroyed after this body runs, so deleting the runner here ensures it is gone
    // before m_jvLink, which it was given, is released.
    delete m_runner;
    m_runner = nullptr;
}

void frmPDK::buildRaceDay(QWidget* box) {
    box->setFixedSize(twipsToPixels(5985), twipsToPixels(4560));
    m_raceDayCheck = new QCheckBox(QStringLiteral("レース当日モード"), box);
    m_raceDayCheck->setObjectName(QStringLiteral("RaceDayCheck"));
    m_raceDayCheck->setGeometry(tw(120, 300, 2400, 330));
    m_raceDayCheck->setToolTip(QStringLiteral("今日の各レースのオッズ・成績・変更情報を予定に沿って取得し続けます"));
    auto* intervalLabel = new QLabel(QStringLiteral("オッズ取得間隔"), box);
    intervalLabel->setGeometry(tw(2880, 330, 1500, 270));
    intervalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_interval = new QSpinBox(box);
    m_interval->setObjectName(QStringLiteral("RaceDayInterval"));
    // The interval is 1 to 60 minutes and starts at the RaceDaySettings default.
    m_interval->setRange(1, 60);
    m_interval->setValue(RaceDaySettings{}.interval);
    m_interval->setSuffix(QStringLiteral(" 分"));
    m_interval->setGeometry(tw(4440, 285, 1335, 360));
    m_interval->setToolTip(QStringLiteral("発走15分前からは2分ごと"));
    m_next = new QLabel(box);
    m_next->setObjectName(QStringLiteral("RaceDayNext"));
    m_next->setGeometry(tw(120, 720, 4200, 285));
    m_countdown = new QLabel(box);
    m_countdown->setObjectName(QStringLiteral("RaceDayCountdown"));
    m_countdown->setGeometry(tw(4320, 720, 1455, 285));
    m_countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_countdown->font();
    bold.setBold(true);
    m_countdown->setFont(bold);
    m_raceDayGrid = new GridView(box);
    m_raceDayGrid->setObjectName(QStringLiteral("RaceDayGrid"));
    m_raceDayGrid->setGeometry(tw(120, 1065, 5745, 3000));
    // An empty progress grid gives the frame its columns before any plan exists.
    m_raceDayGrid->setGrid(RaceDayProgressGrid({}, {}, Folders{}));
    m_last = new QLabel(box);
    m_last->setObjectName(QStringLiteral("RaceDayLast"));
    m_last->setGeometry(tw(120, 4140, 5745, 285));
    m_next->setText(QStringLiteral("オフ"));

    // A one-second timer refreshes the count-down, and it runs only while race-day mode is on.
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &frmPDK::tick);
    // clicked fires only on user clicks, not on setChecked, so the programmatic setChecked calls
    // elsewhere do not start or stop the mode again.
    connect(m_raceDayCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            startRaceDay();
        } else {
            stopRaceDay();
        }
    });
}

bool frmPDK::raceDayRunning() const { return m_raceDay->running(); }

// The interval is read once at start, and the spin box stays disabled until the mode ends.
bool frmPDK::startRaceDay() {
    RaceDaySettings settings;
    settings.interval = m_interval->value();
    // A screenshot run leaves the store as it is: the plan is shown, nothing fetched.
    if (!m_raceDay->start(settings, m_ctx.session.meetings(), m_ctx.readOnly)) {
        m_raceDayCheck->setChecked(raceDayRunning());
        return false;
    }
    m_raceDayCheck->setChecked(true);
    m_interval->setEnabled(false);
    m_next->setText(QStringLiteral("予定を作成中…"));
    m_countdown->clear();
    m_last->clear();
    setRunning(true);
    // The day is long: the other windows stay usable meanwhile.
    if (isVisible() && windowModality() != Qt::NonModal) {
        hide();
        setWindowModality(Qt::NonModal);
        show();
    }
    m_tick->start();
    Q_EMIT raceDayRunningChanged(true);
    return true;
}

void frmPDK::stopRaceDay() {
    // When the mode is not running, this only clears the box. Otherwise the job is stopped, and
    // raceDayEnded later restores the controls.
    if (!raceDayRunning()) {
        m_raceDayCheck->setChecked(false);
        return;
    }
    m_next->setText(QStringLiteral("停止中…"));
    m_raceDay->stop();
}

void frmPDK::raceDayView(const RaceDayView& view) {
    m_view = view;
    m_raceDayGrid->setGrid(view.progress);
    // During a fetch, only the count-down changes; the next-fetch label keeps the plan it showed
    // before.
    if (view.fetching) {
        m_countdown->setText(QStringLiteral("取得中"));
        return;
    }
    if (view.next) {
        m_next->setText(QStringLiteral("次回 %1  %2").arg(qs(MinuteText(view.next->minute)), fetchText(*view.next)));
    } else {
        m_next->setText(QStringLiteral("予定なし"));
    }
    tick();
}

void frmPDK::tick() {
    // Nothing to count while no fetch is planned or one is in progress.
    if (!m_view.next || m_view.fetching) return;
    const LocalDateTime now = m_raceDay->clock().now();
    int left = secondsOfDay(m_view.nextAt) - secondsOfDay(now);
    // A next fetch on another date counts as due. For example, nextAt 10:15:00 with now at
    // 10:13:30 leaves 90 seconds and shows "あと 01:30", while 3725 seconds shows "あと 1:02:05".
    if (now.date() != m_view.nextAt.date()) left = 0;
    if (left <= 0) {
        m_countdown->setText(QStringLiteral("まもなく"));
        return;
    }
    m_countdown->setText(left >= 3600 ? QStringLiteral("あと %1:%2:%3")
                                            .arg(left / 3600)
                                            .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
                                            .arg(left % 60, 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("あと %1:%2")
                                            .arg(left / 60, 2, 10, QLatin1Char('0'))
                                            .arg(left % 60, 2, 10, QLatin1Char('0')));
}

void frmPDK::raceDayFetchedHere(const RaceDayFetchReport& report) {
    // The line starts with the minute of the fetch. On failure, the retry delay shown is the
    // default from RaceDaySettings, not a value taken from the running job.
    QString line = qs(MinuteText(MinuteOfDay(report.at))) + QStringLiteral(" ") + fetchText(report.fetch);
    if (report.succeeded) {
        line += QStringLiteral(" 取得 %1件").arg(report.tally.stored);
        if (!report.notices.empty()) line += QStringLiteral("  変更 %1件").arg(report.notices.size());
    } else {
        line += QStringLiteral(" エラー ") + qs(report.error) +
                QStringLiteral("（%1分後に再試行）").arg(RaceDaySettings{}.retryDelay);
    }
    m_last->setText(line);
    // m_view.date is current here because the job calls onView before onFetched for each fetch.
    if (!report.notices.empty()) Q_EMIT changesNoticed(qs(m_view.date), report.notices);
    Q_EMIT raceDayFetched(report);
}

void frmPDK::raceDayEnded(RaceDayEnd end) {
    // The timer stops in every case, so the count-down stays at what was last shown.
    m_tick->stop();
    m_raceDayCheck->setChecked(false);
    m_interval->setEnabled(true);
    m_countdown->clear();
    switch (end) {
        case RaceDayEnd::Finished:
            m_next->setText(QStringLiteral("本日の予定はすべて終了しました"));
            break;
        case RaceDayEnd::NoRaces:
            m_next->setText(QStringLiteral("本日の発走予定のレースがありません"));
            break;
        case RaceDayEnd::Paused:
            // A plan shown without fetching keeps its next fetch and count-down.
            if (m_ctx.readOnly && m_view.next) {
                m_raceDayCheck->setChecked(true);
                tick();
                break;
            }
            [[fallthrough]];
        case RaceDayEnd::Until:
        case RaceDayEnd::Stopped:
            m_next->setText(QStringLiteral("停止しました（取得済みのデータはそのままです）"));
            break;
    }
    // Emitted for every way the mode ends, after the controls are restored.
    Q_EMIT raceDayRunningChanged(false);
}

bool frmPDK::busy() const { return m_runner->busy(); }

bool frmPDK::press(int index) {
    // Valid indices are 0 to 5, matching m_buttons. A running flow or race-day mode refuses the
    // press, and so does a runner that will not start.
    if (index < 0 || index > 5 || busy() || raceDayRunning()) return false;
    const auto button = static_cast<PdkButton>(index);
    const bool started = m_runner->start(
        [button](DownloadFlows& flows, const MeetingTable& meetings) { return flows.PressButton(button, meetings); });
    if (!started) return false;
    setRunning(true);
    return true;
}

void frmPDK::stop() {
    // The stop button serves both the race-day mode and single flows; race-day is stopped first
    // because it owns the runner then.
    if (raceDayRunning()) {
        stopRaceDay();
        return;
    }
    m_runner->stop();
}

void frmPDK::setRunning(bool running) {
    for (QPushButton* b : m_buttons) b->setEnabled(!running);
    m_stop->setEnabled(running);
}

void frmPDK::flowFinished() {
    // A plan shown without fetching looks as race-day mode does.
    setRunning(m_ctx.readOnly && m_raceDayCheck->isChecked());
    m_interval->setEnabled(true);
    // A close that was deferred because the runner was busy is carried out here.
    if (m_closeWhenDone) close();
}

void frmPDK::closeEvent(QCloseEvent* event) {
    // The event is ignored so the window stays until flowFinished calls close again.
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
    // Escape and reject take the same deferred path as closing, so the dialog never goes while the
    // runner is busy.
    if (busy()) {
        m_closeWhenDone = true;
        stop();
        return;
    }
    QDialog::reject();
}

}  // namespace velbrook::gui
