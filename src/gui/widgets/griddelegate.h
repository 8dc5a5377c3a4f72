#pragma once

#include <QStyledItemDelegate>

namespace velbrook::gui {

class GridModel;

// Draws one grid cell straight from the core Cell: back colour (or the selection colour),
// picture scaled into the cell, text in the cell's font, colour and alignment. Faster than the
// styled path for grids of thousands of rows and the same on every platform style.
class GridDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    GridDelegate(const GridModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const GridModel& m_model;
};

}  // namespace velbrook::gui
