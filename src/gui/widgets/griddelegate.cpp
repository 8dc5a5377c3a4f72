#include "gui/widgets/griddelegate.h"

#include <QPainter>

#include "gui/widgets/gridmodel.h"

namespace velbrook::gui {

GridDelegate::GridDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || index.model() != &m_model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Cell& cell = m_model.cellAt(index);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;

    painter->save();
    QColor back = pal.color(QPalette::Base);
    if (selected) {
        back = pal.color(QPalette::Highlight);
    } else if (cell.back) {
        back = QColor((*cell.back >> 16) & 0xFF, (*cell.back >> 8) & 0xFF, *cell.back & 0xFF);
    }
    painter->fillRect(option.rect, back);

    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    if (!cell.picture.empty()) {
        QPixmap pm = m_model.pictureFor(cell);
        if (!pm.isNull() && inner.isValid()) {
            QSize size = pm.size().scaled(inner.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(inner.center());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, pm);
        }
    }

    if (!cell.text.empty()) {
        QColor fore = pal.color(QPalette::Text);
        if (selected) {
            fore = pal.color(QPalette::HighlightedText);
        } else if (cell.fore) {
            fore = QColor((*cell.fore >> 16) & 0xFF, (*cell.fore >> 8) & 0xFF, *cell.fore & 0xFF);
        }
        painter->setPen(fore);
        painter->setFont(m_model.fontFor(cell));
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                          static_cast<int>(m_model.alignmentFor(cell, index.column())),
                          QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size())));
    }
    painter->restore();
}

}  // namespace velbrook::gui
