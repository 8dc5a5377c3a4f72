#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "core/grid/grid.h"
#include "core/grid/print_layout.h"
#include "render/grid_painter.h"

class QPagedPaintDevice;
class QPainter;

namespace velbrook::render {

// A whole grid as a picture: the grid and the style it is drawn in. Drawn afresh wherever it goes,
// so a page gets the drawing at the page's resolution, not a screen image blown up.
class GridPicture {
  public:
    GridPicture() = default;
    GridPicture(Grid grid, GridStyle style);

    bool isNull() const { return !m_grid || m_size.isEmpty(); }
    // Pixels at the style's resolution.
    QSize size() const { return m_size; }
    const Grid* grid() const { return m_grid.get(); }
    const GridStyle& style() const { return m_style; }

    // Draws the picture at the painter's origin, one pixel of the picture a unit of the painter.
    void paint(QPainter& painter, bool mono = false) const;
    // The picture as an image, scaled down when it would take more than maxPixels pixels.
    QImage toImage(long long maxPixels = 16'000'000) const;

  private:
    std::shared_ptr<const Grid> m_grid;
    GridStyle m_style;
    QSize m_size;
};

// What a page is printed with: the placement choices and the title under the picture.
struct PageOptions {
    QString title;
    std::optional<int> zoomPercent;  // none: no zoom
    int leftCm = 0;
    int topCm = 0;
    bool mono = false;
};

// The page's options of the preview's choices (the zoom of the choice, the offsets, the colour).
PageOptions PageOptionsOf(const PrintChoices& choices, const QString& title);

// Draws one page on an active painter whose origin is the printable area's top-left corner:
// the picture placed by PlacePicture on the area (printableWidth x printableHeight device units,
// dpiX/dpiY device units an inch), then the title kTitleGapTwips below it in "ＭＳ ゴシック".
void PaintPage(QPainter& painter, double printableWidth, double printableHeight, double dpiX, double dpiY,
               const GridPicture& picture, const PageOptions& options);

// Prints one page on a printer or a PDF writer set up by the caller; false with a reason when the
// device cannot be painted on.
bool PrintPage(QPagedPaintDevice& device, const GridPicture& picture, const PageOptions& options,
               QString* error = nullptr);

// Sets a device's paper and orientation from the choices (margins of 5 mm, as a printer's).
void SetUpPage(QPagedPaintDevice& device, const PrintChoices& choices);

// Writes the page to a PDF file, atomically: the old file stays when anything fails. False with
// a reason when it cannot be written.
bool WritePdf(const QString& path, const GridPicture& picture, const PrintChoices& choices, const QString& title,
              QString* error = nullptr);

}  // namespace velbrook::render
