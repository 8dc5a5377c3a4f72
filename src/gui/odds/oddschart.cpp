/*
 * Draws how one bet type's odds moved across the stored snapshots. setMovement clears the chart,
 * turns each snapshot time into milliseconds on a date-time axis, and places snapshots whose time
 * does not parse (the final odds) one fixed gap after the last timed one. Each series then becomes
 * one or more QLineSeries pieces on a base-10 log axis, split wherever a figure is missing.
 * m_movement, m_x and m_pieces keep what was drawn, so toolTipText and hovered can answer for the
 * snapshot nearest the pointer. A new pick in the type combo only emits typeChanged; the chart
 * does not redraw itself.
 */
#include "gui/odds/oddschart.h"

#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "gui/widgets/convert.h"
#include "gui/widgets/fonts.h"

namespace velbrook::gui {
namespace {

// type() casts the combo index straight to MovementType, so these items must stay in that enum's
// order.
constexpr std::array<const char16_t*, 8> kTypeTexts{u"単勝",   u"複勝", u"枠連",   u"馬連",
                                                    u"ワイド", u"馬単", u"３連複", u"３連単"};

// The final odds stand this far right of the last timed snapshot.
constexpr qint64 kFinalGapMs = 10 * 60 * 1000;

// A snapshot time as a local clock time, which the time axis shows as it stands.
std::optional<QDateTime> timeOf(const std::string& t) {
    // Only a 12-digit yyyyMMddHHmm text parses; anything else, such as "確定", gives nullopt and is
    // treated as the final snapshot.
    const QDateTime d = QDateTime::fromString(qs(t), QStringLiteral("yyyyMMddHHmm"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Colours far enough apart for 18 lines side by side.
QColor lineColour(int i) {
    static constexpr std::array<QRgb, 18> kColours{0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b,
                                                   0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf, 0x393b79, 0x637939,
                                                   0x8c6d31, 0x843c39, 0x7b4173, 0x3182bd, 0xe6550d, 0x31a354};
    // The index wraps, so series 18 takes series 0's colour again.
    return QColor(kColours[static_cast<std::size_t>(i) % kColours.size()]);
}

// One decimal place: 12.34 is shown as "12.3".
QString oddsText(double odds) { return QString::number(odds, 'f', 1); }

// A horse's line carries its name in the legend.
QString legendText(const MovementSeries& line, const std::vector<std::string>& names) {
    QString text = qs(line.label);
    // The name is added only for a single-horse line whose index falls inside names and whose name
    // is non-empty.
    if (line.horses.size() == 1) {
        const auto h = static_cast<std::size_t>(line.horses[0]);
        if (h < names.size() && !names[h].empty()) text += QStringLiteral(" ") + qs(names[h]);
    }
    return text;
}

}  // namespace

OddsChart::OddsChart(QWidget* parent)
    : QWidget(parent),
      m_types(new QComboBox(this)),
      m_note(new QLabel(this)),
      m_view(new QChartView(this)),
      m_chart(new QChart) {
    m_types->setObjectName(QStringLiteral("MovementType"));
    for (const char16_t* t : kTypeTexts) m_types->addItem(QString::fromUtf16(t));
    m_note->setObjectName(QStringLiteral("MovementNote"));
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chart->legend()->setFont(windowFont("ＭＳ ゴシック", 9));
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    // The view takes the parentless chart created in the initialiser list.
    m_view->setChart(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->addWidget(m_types);
    row->addWidget(m_note, 1);
    box->addLayout(row);
    box->addWidget(m_view, 1);

    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT typeChanged(type()); });
}

OddsChart::~OddsChart() = default;

// An empty combo reports -1, which is clamped to the first type.
MovementType OddsChart::type() const { return static_cast<MovementType>(std::max(0, m_types->currentIndex())); }

QString OddsChart::note() const { return m_note->text(); }

int OddsChart::pieces(int series) const {
    // An out-of-range series counts as zero pieces.
    return series >= 0 && series < static_cast<int>(m_pieces.size()) ? m_pieces[static_cast<std::size_t>(series)] : 0;
}

void OddsChart::clear(const QString& note) {
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        // removeAxis hands the axis back to the caller, so it is deleted here; removeAllSeries has
        // already deleted the series.
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_movement = OddsMovement{};
    m_pieces.clear();
    m_x.clear();
    m_note->setText(note);
}

void OddsChart::setMovement(OddsMovement movement, const std::vector<std::string>& names) {
    // Clearing first means an empty movement leaves nothing of the previous drawing, only the
    // note.
    clear(QString());
    m_movement = std::move(movement);
    const OddsMovement& m = m_movement;
    if (m.times.empty() || m.series.empty()) {
        m_note->setText(QStringLiteral("このレースのオッズの記録がありません"));
        return;
    }

    // Each snapshot's place in time; the final odds after the last timed one.
    std::optional<QDateTime> last;
    for (const std::string& t : m.times) {
        if (auto d = timeOf(t)) {
            m_x.push_back(d->toMSecsSinceEpoch());
            last = d;
        } else {
            // -1 marks an untimed snapshot until base is known after this pass.
            m_x.push_back(-1);
        }
    }
    const qint64 base = last ? last->toMSecsSinceEpoch() : 0;
    for (qint64& x : m_x) {
        // Example: timed snapshots at 15:00 and 15:20, then "確定", put the final odds at 15:30. If
        // no time parses, every point sits 10 minutes after epoch 0.
        if (x < 0) x = base + kFinalGapMs;
    }

    // low stays 0 until the first figure is seen, so the first figure always replaces it.
    double low = 0;
    double high = 0;
    const int count = static_cast<int>(m.series.size());
    auto* xAxis = new QDateTimeAxis;
    xAxis->setFormat(QStringLiteral("HH:mm"));
    xAxis->setTitleText(QStringLiteral("時刻"));
    auto* yAxis = new QLogValueAxis;
    yAxis->setBase(10);
    yAxis->setLabelFormat(QStringLiteral("%g"));
    yAxis->setTitleText(QStringLiteral("オッズ"));
    yAxis->setMinorTickCount(8);
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);

    for (int s = 0; s < count; ++s) {
        const MovementSeries& line = m.series[static_cast<std::size_t>(s)];
        QPen pen(lineColour(s));
        pen.setWidthF(s == m.favourite ? 3.5 : 1.5);
        int pieces = 0;
        QLineSeries* piece = nullptr;
        // Both bounds apply: a series with more figures than snapshots is cut at m_x.
        for (std::size_t i = 0; i < line.odds.size() && i < m_x.size(); ++i) {
            if (!line.odds[i]) {
                piece = nullptr;  // a gap: the next figure starts a new piece
                continue;
            }
            const double odds = *line.odds[i];
            low = low > 0 ? std::min(low, odds) : odds;
            high = std::max(high, odds);
            // A piece opens at the first figure and again after each gap. Every piece shares the
            // line's name, pen and series index s, so a hover on any piece reports the whole line.
            if (!piece) {
                piece = new QLineSeries;
                piece->setName(legendText(line, names));
                piece->setPen(pen);
                piece->setPointsVisible(true);
                m_chart->addSeries(piece);
                piece->attachAxis(xAxis);
                piece->attachAxis(yAxis);
                connect(piece, &QLineSeries::hovered, this,
                        [this, s](const QPointF& point, bool state) { hovered(s, point, state); });
                // One legend entry a line.
                if (pieces > 0) {
                    // Only the first piece keeps its legend marker, so each line shows once in the
                    // legend.
                    for (QLegendMarker* marker : m_chart->legend()->markers(piece)) marker->setVisible(false);
                }
                ++pieces;
            }
            piece->append(static_cast<qreal>(m_x[i]), odds);
        }
        // m_pieces is indexed like m.series, which is what pieces() relies on.
        m_pieces.push_back(pieces);
    }
    if (high <= 0) {
        // No figure was seen in any series; clear also removes the axes just added.
        clear(QStringLiteral("このレースのオッズの記録がありません"));
        return;
    }
    // Whole decades around the figures keep the log axis readable.
    yAxis->setRange(std::pow(10.0, std::floor(std::log10(low))), std::pow(10.0, std::ceil(std::log10(high * 1.0001))));
    // Ticks on whole clock minutes: the smallest step of 5, 10, 15, 30 or 60 giving at most 8.
    const auto [first, lastX] = std::minmax_element(m_x.begin(), m_x.end());
    // Adding the local UTC offset aligns steps to local clock minutes, not UTC. The offset is
    // taken once, at the earliest point.
    const qint64 offset = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(*first).offsetFromUtc()) * 1000;
    qint64 lo = 0;
    qint64 hi = 0;
    for (const qint64 minutes : {5, 10, 15, 30, 60}) {
        const qint64 step = minutes * 60 * 1000;
        lo = (*first + offset) / step * step - offset;
        hi = ((*lastX + offset) / step + 1) * step - offset;
        // Example: 14:03 to 14:52. A 5-minute step gives 14:00 to 14:55, 12 ticks, too many. A
        // 10-minute step gives 14:00 to 15:00, 7 ticks, and is taken. A 60-minute step is accepted
        // whatever its count.
        if ((hi - lo) / step + 1 <= 8 || minutes == 60) {
            xAxis->setTickCount(static_cast<int>((hi - lo) / step) + 1);
            break;
        }
    }
    xAxis->setRange(QDateTime::fromMSecsSinceEpoch(lo), QDateTime::fromMSecsSinceEpoch(hi));
    m_chart->setTitle(m_types->currentText() + QStringLiteral("オッズの推移"));
    // The note counts all snapshots and adds the "確定" remark when a snapshot of that name is among
    // them.
    const bool final = std::find(m.times.begin(), m.times.end(), std::string("確定")) != m.times.end();
    m_note->setText(
        QStringLiteral("%1 回の記録%2").arg(m.times.size()).arg(final ? QStringLiteral("（確定を含む）") : QString()));
}

QString OddsChart::toolTipText(int series, int snapshot) const {
    const OddsMovement& m = m_movement;
    if (series < 0 || series >= static_cast<int>(m.series.size()) || snapshot < 0 ||
        snapshot >= static_cast<int>(m.times.size())) {
        return {};
    }
    const MovementSeries& line = m.series[static_cast<std::size_t>(series)];
    const std::string& t = m.times[static_cast<std::size_t>(snapshot)];
    const auto when = timeOf(t);
    // A time that does not parse is shown as its raw text.
    const QString time = when ? when->toString(QStringLiteral("HH:mm")) : qs(t);
    const auto& odds = line.odds.at(static_cast<std::size_t>(snapshot));
    return m_types->currentText() + QStringLiteral(" ") + qs(line.label) + QStringLiteral("\n") + time +
           QStringLiteral("  ") + (odds ? oddsText(*odds) : QStringLiteral("―"));
}

void OddsChart::hovered(int series, const QPointF& point, bool state) {
    // Leaving a point, or having no snapshots at all, hides the tip.
    if (!state || m_x.empty()) {
        QToolTip::hideText();
        return;
    }
    // The snapshot nearest to the pointer along the time axis.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < m_x.size(); ++i) {
        // The comparison is strict, so on a tie the earlier snapshot wins.
        if (std::abs(static_cast<double>(m_x[i]) - point.x()) <
            std::abs(static_cast<double>(m_x[nearest]) - point.x())) {
            nearest = i;
        }
    }
    QToolTip::showText(QCursor::pos(), toolTipText(series, static_cast<int>(nearest)), m_view);
}

}  // namespace velbrook::gui
