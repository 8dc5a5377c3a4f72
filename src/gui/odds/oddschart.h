#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "core/odds/odds_movement.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;

namespace velbrook::gui {

// The "推移" tab: how the odds of one bet type moved across the stored snapshots, drawn from a
// core OddsMovement. Time of day runs along the x axis, the odds on a log scale up the y axis;
// the favourite's line is thicker; a snapshot missing its odds (scratched, cancelled) breaks the
// line. Hovering a line shows that snapshot's exact figure.
class OddsChart final : public QWidget {
    Q_OBJECT

  public:
    explicit OddsChart(QWidget* parent = nullptr);
    ~OddsChart() override;

    // The type list: "単勝", "複勝", then the six combination types.
    QComboBox& typeList() { return *m_types; }
    MovementType type() const;

    // Draws a movement (replacing what was drawn); one without snapshots shows a note. names[h]
    // is horse h's name, shown with its line of the win or place odds.
    void setMovement(OddsMovement movement, const std::vector<std::string>& names = {});
    // Empties the chart, showing the text instead.
    void clear(const QString& note);
    const OddsMovement& movement() const { return m_movement; }
    QChart& chart() { return *m_chart; }
    QChartView& view() { return *m_view; }
    QString note() const;

    // Line pieces drawn for series `series` (one more after each gap).
    int pieces(int series) const;
    // The tool tip of snapshot `snapshot` of series `series`.
    QString toolTipText(int series, int snapshot) const;

  Q_SIGNALS:
    void typeChanged(velbrook::MovementType type);

  private:
    void hovered(int series, const QPointF& point, bool state);

    QComboBox* m_types;
    QLabel* m_note;
    QChartView* m_view;
    QChart* m_chart;
    OddsMovement m_movement;
    std::vector<int> m_pieces;
    std::vector<qint64> m_x;  // per snapshot: where it stands on the time axis (ms)
};

}  // namespace velbrook::gui
