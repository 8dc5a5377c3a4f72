#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "core/grid/grid.h"

namespace velbrook::gui {

// The core's UTF-8 text as a QString.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A rectangle given in twips, in pixels.
inline QRect tw(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace velbrook::gui
