#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QToolButton;

namespace velbrook::gui {

// The year box of the day-list windows: up-down arrows beside a frame "年度別" holding the year,
// yellow on black. The up arrow shows the previous year, the down arrow the next; every change of
// the text is reported (the window decides whether the year lists anything).
class YearBox final : public QWidget {
    Q_OBJECT

  public:
    // frameWidthTwips: the frame's width (the arrows take 360 twips before it).
    YearBox(int frameWidthTwips, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& year);
    QLineEdit& edit() { return *m_text; }
    QToolButton& up() { return *m_up; }
    QToolButton& down() { return *m_down; }

  Q_SIGNALS:
    void yearChanged(const QString& text);

  private:
    QGroupBox* m_frame = nullptr;
    QLineEdit* m_text = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

}  // namespace velbrook::gui
