/*
 * Builds a status bar of sunken plain-text labels, one per entry of the width list, kept in
 * m_panels in that order. Callers number panels from 1, and every accessor turns that into a
 * 0-based index after a range check.
 */
#include "gui/widgets/statuspanels.h"

#include <QLabel>

#include "core/grid/grid.h"

namespace velbrook::gui {

StatusPanels::StatusPanels(const QVector<int>& widthsTwips, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int twips : widthsTwips) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        // Only a positive width gets a fixed size. Zero and any negative entry both fall to the
        // stretching branch.
        if (twips > 0) {
            label->setFixedWidth(twipsToPixels(twips));
            addWidget(label, 0);
        } else {
            // Ignored size policy with stretch 1: the panel takes the bar's leftover width, and a
            // long text never widens the bar.
            label->setMinimumWidth(1);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            addWidget(label, 1);
        }
        m_panels.push_back(label);
    }
}

void StatusPanels::setPanel(int panel, const QString& text) {
    // Numbers 0, negative or above count() are dropped without effect; panel() answers them with
    // an empty string.
    if (panel < 1 || panel > count()) return;
    m_panels[panel - 1]->setText(text);
}

QString StatusPanels::panel(int panel) const {
    if (panel < 1 || panel > count()) return {};
    return m_panels[panel - 1]->text();
}

void StatusPanels::setPanelAlignment(Qt::Alignment alignment) {
    for (QLabel* l : m_panels) l->setAlignment(alignment);
}

void StatusPanels::setPanelAlignment(int panel, Qt::Alignment alignment) {
    if (panel >= 1 && panel <= count()) m_panels[panel - 1]->setAlignment(alignment);
}

void StatusPanels::setPanelRaised(int panel) {
    if (panel >= 1 && panel <= count()) m_panels[panel - 1]->setFrameShadow(QFrame::Raised);
}

void StatusPanels::clearPanels() {
    for (QLabel* l : m_panels) l->clear();
}

}  // namespace velbrook::gui
