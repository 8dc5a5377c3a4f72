#include "gui/widgets/griddelegate.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "gui/widgets/gridmodel.h"

namespace velbrook::gui {

namespace {

// Draws a picture as large as fits the rectangle, centred. Small bitmaps (the racing colours)
// grow by whole device pixels without smoothing, so their edges stay sharp at any screen scale;
// a picture larger than the cell is scaled down smoothly.
void drawPicture(QPainter& painter, const QRect& inner, const QPixmap& pm) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF device = QSizeF(inner.size()) * dpr;
    const int factor = static_cast<int>(std::min(device.width() / pm.width(), device.height() / pm.height()));
    if (factor >= 1) {
        QPixmap scaled =
            factor == 1 ? pm : pm.scaled(pm.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(dpr);
        const QSizeF logical = QSizeF(scaled.size()) / dpr;
        QRectF target(QPointF(0, 0), logical);
        target.moveCenter(QRectF(inner).center());
        painter.drawPixmap(target.topLeft(), scaled);
        return;
    }
    QSize size = pm.size().scaled(inner.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(inner.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pm);
}

}  // namespace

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
        if (!pm.isNull() && inner.isValid()) drawPicture(*painter, inner, pm);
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
