#pragma once

#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QStackedWidget;

namespace velbrook::gui {

// A tab control whose tabs wrap into rows of a fixed count, so that every caption stays in view
// however many tabs there are (a single tab row would hide most of them behind scroll arrows).
class TabRows final : public QWidget {
    Q_OBJECT

  public:
    explicit TabRows(int tabsPerRow, QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& caption);
    int count() const;
    QString tabText(int index) const;
    QWidget* widget(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

  Q_SIGNALS:
    void currentChanged(int index);

  private:
    int m_perRow;
    QGridLayout* m_tabs;
    QButtonGroup* m_group;
    QStackedWidget* m_pages;
};

}  // namespace velbrook::gui
