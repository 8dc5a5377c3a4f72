/*
 * A tab bar of checkable buttons laid out in a grid, with a stacked widget holding the pages. Each
 * tab's button id in an exclusive QButtonGroup equals its page index, so a click on a button goes
 * straight to setCurrentIndex, which keeps the checked button and the shown page in step.
 */
#include "gui/race/tabrows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velbrook::gui {

TabRows::TabRows(int tabsPerRow, QWidget* parent)
    : QWidget(parent),
      m_perRow(tabsPerRow > 0 ? tabsPerRow : 1),
      m_tabs(new QGridLayout),
      m_group(new QButtonGroup(this)),
      m_pages(new QStackedWidget(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(1);
    m_tabs->setContentsMargins(0, 0, 0, 0);
    m_tabs->setSpacing(0);
    box->addLayout(m_tabs);
    m_pages->setFrameShape(QFrame::StyledPanel);
    box->addWidget(m_pages, 1);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &TabRows::setCurrentIndex);
}

int TabRows::addTab(QWidget* page, const QString& caption) {
    const int index = m_pages->addWidget(page);
    auto* tab = new QToolButton(this);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_group->addButton(tab, index);
    // With 4 tabs per row, index 5 lands at row 1, column 1.
    m_tabs->addWidget(tab, index / m_perRow, index % m_perRow);
    // The stack shows its first page at once, so its button starts checked.
    if (index == 0) tab->setChecked(true);
    return index;
}

int TabRows::count() const { return m_pages->count(); }

QString TabRows::tabText(int index) const {
    const QAbstractButton* tab = m_group->button(index);
    return tab ? tab->text() : QString();
}

QWidget* TabRows::widget(int index) const { return m_pages->widget(index); }

int TabRows::currentIndex() const { return m_pages->currentIndex(); }

void TabRows::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    // The button is checked even when the page is unchanged, so a call from code puts the bar in
    // step; currentChanged fires only on a real change.
    m_group->button(index)->setChecked(true);
    if (index == m_pages->currentIndex()) return;
    m_pages->setCurrentIndex(index);
    Q_EMIT currentChanged(index);
}

}  // namespace velbrook::gui
