/*
 * A compound year field: two arrow buttons step the year text through StepYearText, beside a line
 * edit inside a titled group box. Every text change, whether typed, set by an arrow or set by the
 * window, is passed on as yearChanged. The arrows reach listeners only through that same signal.
 */
#include "gui/meetings/yearbox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

#include "core/app/main_window_data.h"
#include "gui/widgets/convert.h"

namespace velbrook::gui {

YearBox::YearBox(int frameWidthTwips, QWidget* parent) : QWidget(parent) {
    // The arrows take the first 360 twips and the frame the rest. For example, a frameWidthTwips
    // of 975 gives a box 1335 twips wide and 615 high.
    setFixedSize(twipsToPixels(360 + frameWidthTwips), twipsToPixels(615));
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("UpDown1Up"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setGeometry(tw(0, 0, 255, 307));
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("UpDown1Down"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setGeometry(tw(0, 308, 255, 307));
    m_frame = new QGroupBox(QStringLiteral("年度別"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(tw(360, 0, frameWidthTwips, 615));
    m_text = new QLineEdit(m_frame);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #ffff00; }"));
    // The edit is inset 90 twips on each side of the frame, so it is 180 twips narrower.
    m_text->setGeometry(tw(90, 225, frameWidthTwips - 180, 330));
    connect(m_up, &QToolButton::clicked, this,
            [this] { m_text->setText(qs(StepYearText(m_text->text().toStdString(), -1))); });
    connect(m_down, &QToolButton::clicked, this,
            [this] { m_text->setText(qs(StepYearText(m_text->text().toStdString(), +1))); });
    // A direct signal-to-signal link, so any setText also fires it.
    connect(m_text, &QLineEdit::textChanged, this, &YearBox::yearChanged);
}

QString YearBox::text() const { return m_text->text(); }

void YearBox::setText(const QString& year) { m_text->setText(year); }

}  // namespace velbrook::gui
