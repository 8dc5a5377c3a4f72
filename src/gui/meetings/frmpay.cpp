/*
 * A top-level window that lists a year's racing days on the left and shows the payout grid of the
 * picked day on the right. A change in the year box starts listDays, whose worker result replaces
 * the day list. A row click starts pickDay, whose worker result replaces the grid and records the
 * shown day for the print title. Each applied result emits loaded. Resizing stretches the list
 * down and the grid to the right and bottom edges. Closing saves the placement unless read-only,
 * then cancels both jobs.
 */
#include "gui/meetings/frmpay.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/meetings/pay_day.h"
#include "core/meetings/store_days.h"
#include "gui/app/appcontext.h"
#include "gui/meetings/yearbox.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"

namespace velbrook::gui {

frmPay::frmPay(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_daysJob(*this), m_gridJob(*this) {
    setObjectName(QStringLiteral("frmPay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("払戻 確定情報"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(12000), twipsToPixels(7200));
    // The size set just above is only the fallback, since this restore comes after it and can
    // overwrite it.
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kPay);

    // A 975-twip frame plus the 360 twips of arrows makes the box 1335 twips wide, the same width
    // the day list gets below.
    m_year = new YearBox(975, this);
    m_year->move(twipsToPixels(120), twipsToPixels(120));
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_print->setGeometry(tw(1560, 120, 855, 615));
    m_print->setToolTip(QStringLiteral("印刷"));
    connect(m_print, &QToolButton::clicked, this, &frmPay::printPreview);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setFont(windowFont("ＭＳ Ｐゴシック", 9));
    QFont bold = m_close->font();
    bold.setBold(true);
    m_close->setFont(bold);
    m_close->setGeometry(tw(2520, 120, 855, 615));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_days = new GridView(this);
    m_days->setObjectName(QStringLiteral("List1"));
    // The list starts from an empty day list, so it has its columns before any year is read.
    m_days->setGrid(DayListGrid({}));
    m_days->setSortRule({});
    m_days->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_days->move(twipsToPixels(120), twipsToPixels(840));
    m_days->resize(twipsToPixels(1335), twipsToPixels(5000));
    // The column is ignored, so a click anywhere on a row picks that row's day.
    connect(m_days, &GridView::cellClicked, this, [this](int row, int) { pickDay(row); });

    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setSelectionColor(QColor(0, 0, 255));
    m_grid->setHeaderFontSize(10);
    m_grid->setGrid(PayDayLayout());
    m_grid->setSortRule({});
    // Only positioned here; layoutGrowing gives it its size.
    m_grid->move(twipsToPixels(1560), twipsToPixels(840));

    // Connected before the year text is set, so setting the current year below triggers the first
    // listDays.
    connect(m_year, &YearBox::yearChanged, this, &frmPay::listDays);
    m_year->setText(QString::number(m_ctx.session.clock().now().year));
    // m_grid exists by now, so the guard in layoutGrowing passes and the list and grid get their
    // first size.
    layoutGrowing();
}

frmPay::~frmPay() = default;

void frmPay::listDays(const QString& year) {
    // The worker gets copies of the race folder and of the year as std::string, never the QString
    // reference.
    m_daysJob.start(
        [raceDir = m_ctx.session.folders().race, year = year.toStdString()] {
            return ListStoreDays(raceDir, year, 1986, DayListing{"RA", true});
        },
        [this](std::optional<std::vector<std::string>> days) {
            // A year before 1986 leaves the list as it was.
            if (days) m_days->setGrid(DayListGrid(*days));
            // Emitted whether or not the list changed, so anyone waiting learns that the read
            // finished.
            Q_EMIT loaded();
        });
}

void frmPay::pickDay(int row) {
    const Grid& days = m_days->grid();
    // Negative or past-the-end rows start no read.
    if (row < 0 || static_cast<std::size_t>(row) >= days.rowCount()) return;
    m_days->selectRow(row);
    // Column 0 of the row holds the day that names the day to read.
    const std::string day = days.text(static_cast<std::size_t>(row), 0);
    m_gridJob.start([folders = m_ctx.session.folders(), day] { return FillPayDay(folders, day); },
                    [this, day](Grid grid) {
                        // The day is captured by value, so it records the day this read was for,
                        // not a row picked later.
                        m_shownDay = day;
                        m_grid->setGrid(std::move(grid));
                        m_grid->scrollToTop();
                        Q_EMIT loaded();
                    });
}

void frmPay::printPreview() {
    // Titled with the day the grid shows, which a later pick still being read has not replaced.
    OpenPrintPreview(m_ctx, this, *m_grid, qs(m_shownDay));
}

void frmPay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutGrowing();
}

void frmPay::layoutGrowing() {
    // m_grid stays null until late in the constructor, and earlier resize events must not touch
    // it; a minimized window is not laid out.
    if (!m_grid || isMinimized()) return;
    // The list fills down to 120 twips above the bottom edge. At 96 dpi, a 600-pixel-high window
    // with the list top at 56 pixels and 120 twips at 8 pixels gives a 536-pixel list.
    const int listHeight = height() - m_days->y() - twipsToPixels(120);
    if (listHeight > 0) m_days->resize(m_days->width(), listHeight);
    const int gridHeight = height() - m_grid->y() - twipsToPixels(120);
    const int gridWidth = width() - m_grid->x() - twipsToPixels(90);
    // A window smaller than the controls' offsets yields non-positive sizes, which leave the old
    // size in place.
    if (gridHeight > 0 && gridWidth > 0) m_grid->resize(gridWidth, gridHeight);
}

void frmPay::closeEvent(QCloseEvent* event) {
    // Read-only mode writes nothing to the ini, but the jobs are cancelled either way.
    if (!m_ctx.readOnly) savePlacement(*this, m_ctx.session.ini(), placement_keys::kPay);
    m_daysJob.cancel();
    m_gridJob.cancel();
    event->accept();
}

}  // namespace velbrook::gui
