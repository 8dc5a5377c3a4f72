/*
 * Makes a drawable picture of a grid and places it on a printed page or a PDF. GridPicture keeps
 * the grid and its style and repaints it through PaintGrid wherever it goes. PaintPage converts
 * device units to twips for PlacePicture, then scales the picture into the placement and writes
 * the title. PrintPage wraps PaintPage in a painter's begin/end on a device, which SetUpPage sets
 * up first. WritePdf strings these together into an in-memory PDF that writeFileAtomic then
 * stores.
 */
#include "render/print_page.h"

#include <QBuffer>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "core/records/atomic_file.h"
#include "render/fonts.h"

namespace velbrook::render {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTitlePoints = 10;
constexpr double kMarginMm = 5;

void fail(QString* error, const QString& why) {
    if (error) *error = why;
}

}  // namespace

GridPicture::GridPicture(Grid grid, GridStyle style)
    : m_grid(std::make_shared<const Grid>(std::move(grid))), m_style(std::move(style)) {
    m_size = GridPictureSize(*m_grid, m_style);
}

void GridPicture::paint(QPainter& painter, bool mono) const {
    if (isNull()) return;
    GridStyle s = m_style;
    // The mono argument can only add grey, never remove a style's own mono.
    s.mono = s.mono || mono;
    PaintGrid(painter, *m_grid, s);
}

QImage GridPicture::toImage(long long maxPixels) const {
    if (isNull()) return {};
    const double pixels = static_cast<double>(m_size.width()) * m_size.height();
    // The scale is chosen so that width times height stays within maxPixels. An 8000x4000 picture
    // (32M) with a 16M limit scales by sqrt(0.5): 5656x2828.
    const double scale = pixels > static_cast<double>(maxPixels) ? std::sqrt(maxPixels / pixels) : 1.0;
    const QSize size(std::max(1, static_cast<int>(m_size.width() * scale)),
                     std::max(1, static_cast<int>(m_size.height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    // A null image (allocation failed for the size) gives an empty result rather than painting on
    // nothing.
    if (image.isNull()) return {};
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paint(p);
    return image;
}

PageOptions PageOptionsOf(const PrintChoices& choices, const QString& title) {
    const PrintChoices c = NormalizePrintChoices(choices);
    return PageOptions{title, ZoomPercent(c.zoom), c.leftCm, c.topCm, c.color == 1};
}

void PaintPage(QPainter& painter, double printableWidth, double printableHeight, double dpiX, double dpiY,
               const GridPicture& picture, const PageOptions& options) {
    if (dpiX <= 0 || dpiY <= 0) return;
    // Converts device units to twips: 600 units at 600 dpi are 1440 twips.
    const auto twips = [](double units, double dpi) { return std::llround(units / dpi * kTwipsPerInch); };
    const double zoom = options.zoomPercent ? *options.zoomPercent / 100.0 : 1.0;
    QFont font = windowFont("ＭＳ ゴシック", kTitlePoints);
    // The title font's pixel size includes the zoom, so the title grows with the picture. At zoom
    // 200% and 600 dpi it is lround(10*2*600/72) = 167 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kTitlePoints * zoom * dpiY / 72.0))));
    const QFontMetricsF fm(font, painter.device());
    // The title's line as placed before the zoom scales the page.
    const long long titleLine = options.title.isEmpty() ? 0 : twips(fm.height() / zoom, dpiY);
    const QSize size = picture.size();
    const PrintPlacement place =
        PlacePicture(size.width(), size.height(), twips(printableWidth, dpiX), twips(printableHeight, dpiY),
                     options.leftCm, options.topCm, options.zoomPercent, titleLine);
    const auto x = [dpiX](long long t) { return static_cast<double>(t) * dpiX / kTwipsPerInch; };
    const auto y = [dpiY](long long t) { return static_cast<double>(t) * dpiY / kTwipsPerInch; };

    if (!picture.isNull() && place.width > 0 && place.height > 0) {
        painter.save();
        painter.translate(x(place.x), y(place.y));
        // Maps picture pixels onto the placed rectangle, so PaintGrid draws in its own pixel
        // coordinates. The clip that follows is in those coordinates too, and lets PaintGrid skip
        // unseen rows.
        painter.scale(x(place.width) / size.width(), y(place.height) / size.height());
        painter.setClipRect(QRect(QPoint(0, 0), size));
        picture.paint(painter, options.mono);
        painter.restore();
    }
    if (!options.title.isEmpty()) {
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText takes a baseline, so the ascent moves the title's top to titleY.
        painter.drawText(QPointF(x(place.titleX), y(place.titleY) + fm.ascent()), options.title);
        painter.restore();
    }
}

bool PrintPage(QPagedPaintDevice& device, const GridPicture& picture, const PageOptions& options, QString* error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        fail(error, QStringLiteral("the page cannot be drawn on"));
        return false;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The device's logical dpi is passed as given, so the page is laid out at the device's own
    // resolution.
    PaintPage(painter, device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY(), picture, options);
    if (!painter.end()) {
        fail(error, QStringLiteral("the page could not be finished"));
        return false;
    }
    return true;
}

void SetUpPage(QPagedPaintDevice& device, const PrintChoices& choices) {
    const PrintChoices c = NormalizePrintChoices(choices);
    const PaperSize paper = PaperOf(c.paper);
    // FuzzyOrientationMatch lets a swapped width and height still match a standard page size.
    const QPageSize size(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyOrientationMatch);
    const QPageLayout layout(size, c.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

bool WritePdf(const QString& path, const GridPicture& picture, const PrintChoices& choices, const QString& title,
              QString* error) {
    // The page is made in memory and written by the one writer of every user-named file, which
    // replaces only a file (or the file a link leads to) and never half of one.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The writer and the buffer live in this block, so both have ended before the bytes are
        // handed on.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Velbrook"));
        pdf.setTitle(title);
        // At 600 dpi, PaintPage receives 600 device units an inch.
        pdf.setResolution(600);
        SetUpPage(pdf, choices);
        if (!PrintPage(pdf, picture, PageOptionsOf(choices, title), error)) return false;
    }
    std::string why;
    // The path is encoded in the local file-name encoding. Any failure from writeFileAtomic is
    // passed back as the reason text.
    if (!writeFileAtomic(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()),
                         &why)) {
        fail(error, QString::fromStdString(why));
        return false;
    }
    return true;
}

}  // namespace velbrook::render
