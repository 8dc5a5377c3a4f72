#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

namespace velbrook::gui {

// A status bar of text panels, as the windows' status bars are: fixed widths in twips, and at
// most one panel (width 0) that takes the rest of the bar.
class StatusPanels final : public QStatusBar {
    Q_OBJECT

  public:
    // widthsTwips: one entry per panel; 0 marks the panel that stretches.
    explicit StatusPanels(const QVector<int>& widthsTwips, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_panels.size()); }
    // Panel 1..count(); out-of-range numbers are ignored.
    void setPanel(int panel, const QString& text);
    QString panel(int panel) const;
    void clearPanels();
    // How every panel aligns its text (left and vertically centred by default).
    void setPanelAlignment(Qt::Alignment alignment);
    // ... and one panel's.
    void setPanelAlignment(int panel, Qt::Alignment alignment);
    // Draws the panel raised rather than sunken.
    void setPanelRaised(int panel);

  private:
    QVector<QLabel*> m_panels;
};

}  // namespace velbrook::gui
