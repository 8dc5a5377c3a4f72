/*
 * Exercises the grid widget pair: GridModel turns a Grid's columns, rows and per-cell decoration
 * into Qt item roles, and GridView sizes itself from the grid's twip measures, sorts on header
 * clicks, marks cells on clicks and renders the whole grid to a picture. Most tests build a grid
 * with sampleGrid, hand it to a model or view through setGrid, then read roles, signal counts or
 * grabbed pixels back. The temporary directory is shared state: picturePath writes a 20×16 green
 * bitmap into it on first use, and later calls reuse that file.
 */
#include "gui/widgets/gridview.h"

#include <QAbstractItemModelTester>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "gui/widgets/fonts.h"
#include "gui/widgets/gridmodel.h"
#include "gui_test_main.h"
#include "render/print_page.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

// Test literals are UTF-8 Japanese, so they are converted explicitly before comparing with model
// strings.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Three columns, a few rows with every kind of cell decoration.
Grid sampleGrid(const std::string& picture) {
    // Widths are in twips. Each row gets its text cells in column order, and the third column is
    // left empty so that pictures can sit there.
    Grid g({{"枠", 400, Align::Center}, {"馬名", 2000, Align::Left}, {"勝負服", 700, Align::Center}});
    // The grid-wide size is what a cell without its own fontSize falls back to;
    // rolesCarryEveryCellProperty checks 10.5 on a plain cell.
    g.setFontSize(10.5);
    g.addRow({"1", "サンプルホース", ""});
    g.addRow({"2", "ツギノウマ", ""});
    g.addRow({"3", "ミツメ", ""});
    // Only cell (0,0) gets colours, size and bold, so the other cells show the fallbacks to the
    // grid's values.
    Cell& c = g.cell(0, 0);
    // Rgb values are 0xRRGGBB: 0xFFC0C0 is read back as QColor(0xFF, 0xC0, 0xC0).
    c.back = 0xFFC0C0;
    c.fore = 0x0000FF;
    c.fontSize = 12;
    c.bold = true;
    g.cell(1, 1).underline = true;
    g.cell(2, 1).strike = true;
    g.cell(2, 1).align = Align::Right;
    // An empty picture argument leaves this cell with no picture at all.
    g.cell(0, 2).picture = picture;
    // This path never resolves, which covers the unreadable-picture case.
    g.cell(1, 2).picture = "/nonexistent/picture.bmp";
    return g;
}

}  // namespace

class GridViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Later tests write their bitmap into m_dir, so an unusable directory must stop the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void modelPassesTheModelTester() {
        GridModel model;
        // The tester is attached before any setGrid, so it checks every transition below: first
        // grid, in-place edit, empty grid, refill, and header font change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setGrid(sampleGrid(picturePath().toStdString()));
        model.edit([](Grid& g) {
            g.cell(1, 0).back = 0x80FFFF;
            return true;
        });
        // An empty Grid has no columns or rows, so the tester sees the model shrink to nothing.
        model.setGrid(Grid());
        model.setGrid(sampleGrid(""));
        model.setHeaderFontSize(10);
    }

    void rolesCarryEveryCellProperty() {
        GridModel model;
        model.setGrid(sampleGrid(picturePath().toStdString()));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), qs("馬名"));

        const QModelIndex a = model.index(0, 0);
        QCOMPARE(a.data().toString(), qs("1"));
        QCOMPARE(a.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(a.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0xFF));
        QFont fa = a.data(Qt::FontRole).value<QFont>();
        QCOMPARE(fa.pointSizeF(), 12.0);
        QVERIFY(fa.bold());
        // Alignment also carries a vertical part (see cellTextsSitAtTheBottom), so the horizontal
        // mask is applied before comparing.
        QCOMPARE(a.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));

        // Cells without their own values take the grid's.
        const QModelIndex plain = model.index(1, 0);
        // No back or fore on the cell yields an invalid variant rather than a default colour,
        // which lets the view's own palette apply.
        QVERIFY(!plain.data(Qt::BackgroundRole).isValid());
        QVERIFY(!plain.data(Qt::ForegroundRole).isValid());
        QCOMPARE(plain.data(Qt::FontRole).value<QFont>().pointSizeF(), 10.5);

        QFont under = model.index(1, 1).data(Qt::FontRole).value<QFont>();
        QVERIFY(under.underline());
        QVERIFY(!under.strikeOut());
        QFont strike = model.index(2, 1).data(Qt::FontRole).value<QFont>();
        QVERIFY(strike.strikeOut());
        QVERIFY(!strike.underline());
        QCOMPARE(model.index(1, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(model.index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));

        QPixmap pm = model.index(0, 2).data(Qt::DecorationRole).value<QPixmap>();
        // The decoration is the 20×16 bitmap from picturePath at its own size.
        QCOMPARE(pm.size(), QSize(20, 16));
        // A picture that cannot be read shows nothing rather than failing.
        QVERIFY(!model.index(1, 2).data(Qt::DecorationRole).isValid());
        // SortRole returns the cell's plain text.
        QCOMPARE(model.index(2, 1).data(GridModel::SortRole).toString(), qs("ミツメ"));
    }

    void headerCellsColourTheirSectionsUntilTheNextGrid() {
        GridModel model;
        model.setGrid(sampleGrid(""));
        // Header cells that have no fontSize of their own take this 10-point size; see the check
        // on column 1 below.
        model.setHeaderFontSize(10);
        // The spy starts after setGrid and setHeaderFontSize, so only setHeaderCells is counted.
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
        Cell corner;
        corner.text = "標準";
        corner.fontSize = 9;
        Cell second;
        second.text = "7";
        second.back = 0x000000;
        second.fore = 0xFFFFFF;
        // Fewer cells than columns: the rest keep their plain headers.
        model.setHeaderCells({corner, second});
        // Replacing any number of header cells emits a single headerDataChanged.
        QCOMPARE(headers.count(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), qs("標準"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSizeF(), 9.0);
        // The corner cell sets no back colour, so none is reported, just as for body cells.
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), qs("7"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 0));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(255, 255, 255));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSizeF(), 10.0);
        // Column 2 has no header cell, so it shows the column's own header text.
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(),
                 QString::fromStdString(model.grid().columns()[2].header));
        // A new grid brings its own plain headers.
        model.setGrid(sampleGrid(""));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), qs("馬名"));
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    }

    void editRepaintsWithoutReset() {
        GridModel model;
        model.setGrid(sampleGrid(""));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // A rule that returns false signals nothing.
        model.edit([](Grid&) { return false; });
        QCOMPARE(changes.count(), 0);
        model.edit([](Grid& g) {
            g.cell(2, 2).text = "x";
            return true;
        });
        QCOMPARE(resets.count(), 0);
        // A true return with an unchanged row count emits exactly one dataChanged and no
        // modelReset.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(model.index(2, 2).data().toString(), qs("x"));
        // A rule that adds a row gets a reset so the view never indexes past the end.
        model.edit([](Grid& g) {
            g.addRow({"4"});
            return true;
        });
        QCOMPARE(resets.count(), 1);
        // The count rises from 3 to 4 through the same reset.
        QCOMPARE(model.rowCount(), 4);
    }

    void viewTakesWidthsAndRowHeightInTwips() {
        GridView view;
        Grid g = sampleGrid("");
        // At 15 twips per pixel, rounded to the nearest pixel: 300 → 20, 400 → 26.67 → 27, 2000 →
        // 133.3 → 133, 700 → 46.67 → 47.
        g.setRowHeightTwips(300);
        view.setGrid(g);
        QCOMPARE(view.columnWidth(0), 27);   // 400 twips
        QCOMPARE(view.columnWidth(1), 133);  // 2000 twips
        QCOMPARE(view.columnWidth(2), 47);   // 700 twips
        QCOMPARE(view.rowHeight(0), 20);
        QVERIFY(view.verticalHeader()->isHidden());
        // A user's dragged width survives a new grid of the same shape, not one of another.
        view.setColumnWidth(1, 200);
        view.setGrid(sampleGrid(""));
        // The next grid set after the drag brings back the 133-pixel width from twips.
        QCOMPARE(view.columnWidth(1), 133);
        Grid same = sampleGrid("");
        same.addRow({"9"});
        view.setColumnWidth(1, 200);
        view.setGrid(same);
        // With a fourth row added, the width of 200 set just before setGrid is kept.
        QCOMPARE(view.columnWidth(1), 200);
    }

    void headerClickSortsThroughTheRule() {
        GridView view;
        Grid g({{"人", 400, Align::Center}, {"馬名", 2000, Align::Left}});
        g.addRow({"3", "C"});
        g.addRow({"1", "A"});
        g.addRow({"2", "B"});
        view.setGrid(g);
        // The sorted signal fires once for each click that reorders the grid.
        QSignalSpy sorted(&view, &GridView::sorted);
        // clickHeader drives the same path as a mouse click on the header, without needing a shown
        // window.
        view.clickHeader(0);
        QCOMPARE(sorted.count(), 1);
        QCOMPARE(view.grid().text(0, 1), std::string("A"));
        QCOMPARE(view.grid().text(2, 1), std::string("C"));
        // The default sorts ascending every time; a second click leaves the order.
        view.clickHeader(0);
        QCOMPARE(view.grid().text(0, 1), std::string("A"));

        // A window's own rule decides; here: descending on the clicked column.
        std::vector<int> asked;
        // The rule receives the grid to reorder in place and the clicked column. Passing true to
        // sortByText gives descending order here, as the C-first result shows.
        view.setSortRule([&](Grid& grid, int column) {
            asked.push_back(column);
            grid.sortByText(static_cast<std::size_t>(column), true);
        });
        view.clickHeader(1);
        QCOMPARE(asked, std::vector<int>{1});
        QCOMPARE(view.grid().text(0, 1), std::string("C"));
        // Out-of-range columns are dropped before the rule is called, so asked keeps its single
        // entry.
        view.clickHeader(7);  // no such column
        QCOMPARE(asked.size(), std::size_t(1));

        // After the rule is cleared, a click on column 0 is expected to leave the C row first, so
        // no sort takes place.
        view.setSortRule({});
        view.clickHeader(0);
        QCOMPARE(view.grid().text(0, 1), std::string("C"));
    }

    void headerClickSortsTwelveRunnersByNumber() {
        GridView view;
        view.resize(400, 400);
        Grid g({{"馬", 400, Align::Center}, {"着", 400, Align::Center}, {"馬名", 2000, Align::Left}});
        // Written as text, these numbers would sort lexically ("10" before "2"), so the checks
        // below prove the sort is numeric.
        const int numbers[] = {7, 12, 1, 10, 3, 11, 2, 9, 5, 4, 8, 6};
        // The finish column holds 13 - no, so runner 12 finished 1 and runner 1 finished 12.
        for (int no : numbers) g.addRow({std::to_string(no), std::to_string(13 - no), "H" + std::to_string(no)});
        // Row 0 is runner 7, whose finish 6 is blanked, leaving eleven finishes: 1–5 and 7–12.
        g.cell(0, 1).text = "";  // a runner without a finish goes last
        view.setGrid(g);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        // A real click on section 0's left edge, centred vertically, exercises the header's own
        // signal rather than clickHeader.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        // After the click, runner numbers read 1..12 down the rows.
        for (int r = 0; r < 12; ++r) QCOMPARE(view.grid().text(static_cast<std::size_t>(r), 0), std::to_string(r + 1));
        view.clickHeader(1);
        QCOMPARE(view.grid().text(0, 1), std::string("1"));
        // Sorted finishes run 1,2,3,4,5,7,8,9,10,… so index 8 is "10" and index 10 is "12".
        QCOMPARE(view.grid().text(8, 1), std::string("10"));
        QCOMPARE(view.grid().text(10, 1), std::string("12"));
        // The blank finish sorts after every number, so runner 7 (H7) ends up in the last row.
        QCOMPARE(view.grid().text(11, 2), std::string("H7"));
    }

    void cellTextsSitAtTheBottom() {
        GridModel model;
        model.setGrid(sampleGrid(""));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                QCOMPARE(model.index(row, col).data(Qt::TextAlignmentRole).toInt() & Qt::AlignVertical_Mask,
                         int(Qt::AlignBottom));
        // Drawn, too: a tall row's text is in its lower half.
        GridView view;
        view.resize(300, 200);
        Grid g({{"a", 1500, Align::Left}});
        // 900 twips at 15 per pixel gives a 60-pixel row, tall enough for the text's vertical
        // position to be measured.
        g.setRowHeightTwips(900);                            // 60 pixels
        // Solid squares give dark pixels that are easy to find on a light background.
        g.addRow({"\xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0"});  // ■■■
        view.setGrid(g);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect r = view.visualRect(view.gridModel().index(0, 0));
        QImage img = view.viewport()->grab().toImage();
        int top = -1;
        int bottom = -1;
        // For each scanline the first dark pixel counts, then the inner loop breaks. top is the
        // first scanline with ink and bottom the last, with a 2-pixel inset that keeps clear of
        // grid lines.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 2; x < r.right() - 2; ++x)
                if (qGray(img.pixel(x, y)) < 100) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        QVERIFY(top >= 0);
        // Bottom alignment means the first inked line sits below the cell's vertical centre.
        QVERIFY2(top > r.center().y(), "text drawn above the cell's lower half");
        QVERIFY(bottom <= r.bottom());
    }

    void pictureIsTheWholeGridAsTheViewShowsIt() {
        // Far more rows than the view shows; the last one coloured, a picture in the first.
        GridView view;
        // 120 pixels show only a few of the 63 rows, so the picture has to render beyond the
        // visible viewport.
        view.resize(300, 120);
        Grid g = sampleGrid(picturePath().toStdString());
        // With the three sample rows this makes 63 rows, numbered 4..63 after the sample's 1..3.
        for (int i = 0; i < 60; ++i) g.addRow({std::to_string(i + 4), "ホース", ""});
        g.cell(g.rowCount() - 1, 1).back = 0x80FFFF;
        // 600 twips gives a 40-pixel header, used below as the y offset of the first data row.
        g.setHeaderHeightTwips(600);  // 40 pixels
        g.setHeaderAlign(1, Align::Left);
        view.setGrid(g);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture must use this live width and not the 2000-twip width from the grid.
        view.setColumnWidth(1, 200);  // as the user dragged it
        QCOMPARE(view.horizontalHeader()->height(), 40);
        QCOMPARE(view.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignLeft));

        const render::GridPicture picture = view.picture();
        // 27 + 200 + 47 = 274 pixels: twip widths for the untouched columns, the dragged width for
        // column 1.
        const int width = twipsToPixels(400) + 200 + twipsToPixels(700);
        // Header plus every row at its twip height, not just the visible ones.
        const int height = 40 + static_cast<int>(g.rowCount()) * twipsToPixels(g.rowHeightTwips());
        QCOMPARE(picture.size(), QSize(width, height));
        const QImage image = picture.toImage();
        QCOMPARE(image.size(), QSize(width, height));
        const int rowHeight = twipsToPixels(g.rowHeightTwips());
        // The last row's colour in the last row's band, in the dragged column.
        const QPoint last(twipsToPixels(400) + 100, height - rowHeight / 2);
        QCOMPARE(image.pixel(last) & 0xFFFFFF, 0x80FFFFu);
        // The first row's back colour and its picture.
        QCOMPARE(image.pixel(2, 40 + 2) & 0xFFFFFF, 0xFFC0C0u);
        bool green = false;
        // The search runs across the whole third column on row 0's centre line for the bitmap's
        // (0,128,0) fill, because the picture's x position inside the cell is not fixed.
        for (int x = width - twipsToPixels(700); x < width && !green; ++x) {
            green = (image.pixel(x, 40 + rowHeight / 2) & 0xFFFFFF) == 0x008000u;
        }
        QVERIFY(green);
        // A picture too big for memory is drawn smaller, never refused.
        const QImage small = picture.toImage(1000);
        QVERIFY(!small.isNull());
        QVERIFY(small.width() * small.height() <= 1000);
    }

    void realHeaderClickReachesTheRule() {
        GridView view;
        view.resize(400, 200);
        Grid g({{"a", 1500, Align::Left}, {"b", 1500, Align::Left}});
        g.addRow({"2", "x"});
        g.addRow({"1", "y"});
        view.setGrid(g);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(view.grid().text(0, 0), std::string("1"));
    }

    void cellClickMarksInPlaceAndKeepsSelection() {
        GridView view;
        view.resize(400, 200);
        view.setGrid(sampleGrid(""));
        // The mark rule toggles a pale yellow back on the clicked cell and returns true to request
        // a repaint.
        view.setMarkRule([](Grid& g, int row, int column) {
            Cell& c = g.cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
            c.back = c.back ? std::nullopt : std::optional<Rgb>(0xFFFF80);
            return true;
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The spies start after show, so only the click's effects are counted.
        QSignalSpy resets(&view.gridModel(), &QAbstractItemModel::modelReset);
        QSignalSpy clicks(&view, &GridView::cellClicked);
        const QRect r = view.visualRect(view.gridModel().index(1, 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(clicks.count(), 1);
        // cellClicked carries row then column, both 1 for the centre of cell (1,1).
        QCOMPARE(clicks.at(0).at(0).toInt(), 1);
        QCOMPARE(clicks.at(0).at(1).toInt(), 1);
        QCOMPARE(view.grid().cell(1, 1).back, std::optional<Rgb>(0xFFFF80));
        // Marking edits in place, so the current index stays on the clicked cell and no reset
        // occurs.
        QCOMPARE(view.currentIndex(), view.gridModel().index(1, 1));
        QCOMPARE(resets.count(), 0);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        // The second click finds a back set and clears it to nullopt.
        QCOMPARE(view.grid().cell(1, 1).back, std::optional<Rgb>());
    }

    void selectionColourIsUsedForSelectedCells() {
        GridView view;
        view.resize(300, 120);
        Grid g({{"a", 1500, Align::Left}});
        g.addRow({""});
        g.cell(0, 0).back = 0xFFC0C0;
        view.setGrid(g);
        view.setSelectionColor(QColor(0, 0, 255));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect r = view.visualRect(view.gridModel().index(0, 0));
        QImage before = view.viewport()->grab().toImage();
        // Unselected, the cell's own back colour is drawn.
        QCOMPARE(QColor(before.pixel(r.center())), QColor(0xFF, 0xC0, 0xC0));
        view.setCurrentIndex(view.gridModel().index(0, 0));
        QImage after = view.viewport()->grab().toImage();
        // Once the cell is current, the selection colour replaces the cell's back colour.
        QCOMPARE(QColor(after.pixel(r.center())), QColor(0, 0, 255));
    }

    void msGothicMapsToTheInstalledGothic() {
        // Which families exist depends on the machine's fonts, so the mapping is tested only where
        // IPAGothic is present.
        if (!QFontDatabase::families().contains(qs("IPAGothic"))) QSKIP("IPAGothic is not installed");
        QCOMPARE(mapFontFamily("ＭＳ ゴシック"), qs("IPAGothic"));
        QCOMPARE(mapFontFamily("ＭＳ Ｐゴシック"), qs("IPAPGothic"));
        // Unknown families fall back to the same gothic as the first mapping.
        QCOMPARE(mapFontFamily("No Such Font Anywhere"), qs("IPAGothic"));
        GridModel model;
        model.setGrid(sampleGrid(""));
        // No cell names a family, yet the model's font for cell (0,1) comes out as the mapped
        // gothic.
        QCOMPARE(model.index(0, 1).data(Qt::FontRole).value<QFont>().family(), qs("IPAGothic"));
    }

    void fiveThousandRowsAreOneReset() {
        GridView view;
        view.resize(600, 400);
        Grid g({{"組番", 900, Align::Center}, {"オッズ", 900, Align::Right}, {"人気", 600, Align::Center}});
        for (int i = 0; i < 5000; ++i) {
            // addRow returns the new row's index, used here to colour every third row's third
            // cell.
            std::size_t r = g.addRow({std::to_string(i), std::to_string(5000 - i), std::to_string(i % 7)});
            if (i % 3 == 0) g.cell(r, 2).back = 0xE0E0E0;
        }
        // The spies start before setGrid, so the load is counted on its own.
        QSignalSpy resets(&view.gridModel(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&view.gridModel(), &QAbstractItemModel::rowsInserted);
        view.setGrid(g);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(resets.count(), 1);
        // A grid of any size arrives as one reset, never as row-by-row inserts.
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(view.gridModel().rowCount(), 5000);
        view.scrollToBottom();
        QVERIFY(!view.viewport()->grab().isNull());
        // Column 1 holds 5000 - i, ranging over 1..5000, so an ascending numeric sort puts "1"
        // first. The sort also counts as a reset, making two in total.
        view.clickHeader(1);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(view.grid().text(0, 1), std::string("1"));
    }

  private:
    // The bitmap is created only once; it keeps its 20×16 size and (0,128,0) fill, which
    // rolesCarryEveryCellProperty and the picture test compare against.
    QString picturePath() {
        const QString path = m_dir.filePath(QStringLiteral("colours.bmp"));
        if (!QFile::exists(path)) {
            QImage img(20, 16, QImage::Format_RGB32);
            img.fill(QColor(0, 128, 0));
            img.save(path, "BMP");
        }
        return path;
    }

    // A QTemporaryDir removes its directory when destroyed, so the bitmap lives only as long as
    // the test object.
    QTemporaryDir m_dir;
};

VELBROOK_GUI_TEST_MAIN(GridViewTest)
#include "gridview_test.moc"
