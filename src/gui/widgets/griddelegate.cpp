/*
 * Paints each grid cell straight from the model's core Cell. It asks the GridModel for the font,
 * alignment and picture, so the painting agrees with what data() reports, and hands everything to
 * render::PaintCell.
 */
#include "gui/widgets/griddelegate.h"

#include <QPainter>

#include "gui/widgets/gridmodel.h"
#include "render/grid_painter.h"

namespace velbrook::gui {

GridDelegate::GridDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // An index from any other model falls back to styled painting, because cellAt reads only this
    // model's grid.
    if (!index.isValid() || index.model() != &m_model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Cell& cell = m_model.cellAt(index);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    render::CellLook look;
    // The selection colour wins over the cell's own colours. A cell with no colour uses the
    // palette's Base and Text.
    look.back = selected    ? pal.color(QPalette::Highlight)
                : cell.back ? render::toQColor(*cell.back)
                            : pal.color(QPalette::Base);
    look.fore = selected    ? pal.color(QPalette::HighlightedText)
                : cell.fore ? render::toQColor(*cell.fore)
                            : pal.color(QPalette::Text);
    look.font = m_model.fontFor(cell);
    look.alignment = m_model.alignmentFor(cell, index.column());
    look.picture = m_model.pictureFor(cell);
    render::PaintCell(*painter, option.rect, render::toQString(cell.text), look);
}

}  // namespace velbrook::gui
