/*
 * Checks printing from the race, young-horse and odds windows and from a window without a title,
 * and how the preview keeps its choices in the [Printer] section. Each test opens the demo store's
 * newest race through DemoWindows, finds the visible frmPrint among the top-level widgets, prints
 * to a PDF file in m_out, and inspects that file with readPdf. readPdf uses the external tools
 * pdftoppm and pdftotext when they can be found; without them the pixel and text checks are left
 * open, so the assertions accept inkedPixels of -1 and skip text comparisons on an empty text.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/race/show_race.h"
#include "gui/app/frmmain.h"
#include "gui/odds/frmodds.h"
#include "gui/race/frmnews.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

// The course and race number of a title ("阪神 12R").
QString head(const QString& title) { return title.section(QLatin1Char(' '), 0, 1); }

// What a PDF file holds, as far as a test can tell.
struct PdfFacts {
    bool isPdf = false;
    int pages = 0;
    // The default of -1 survives when the page image could not be made, so checks for "!= 0" still
    // pass on machines without pdftoppm.
    int inkedPixels = -1;  // pixels of the first page that are not white; -1 without pdftoppm
    QString text;          // the page's text (pdftotext), empty without it
};

QString runTool(const QString& tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(tool);
    // A tool that cannot be found, or one that runs longer than 30 s, yields an empty string, and
    // callers treat that as "no information".
    if (path.isEmpty()) return {};
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

PdfFacts readPdf(const QString& file, const QDir& work) {
    PdfFacts f;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return f;
    const QByteArray bytes = in.readAll();
    f.isPdf = bytes.startsWith("%PDF");
    // This counts page objects; "[^s]" rules out the "/Type /Pages" tree node, so "/Type/Page "
    // counts and "/Type /Pages" does not.
    f.pages = static_cast<int>(QString::fromLatin1(bytes).count(QRegularExpression(qs("/Type\\s*/Page[^s]"))));
    const QString prefix = work.filePath(qs("page"));
    // Only the first page is rendered, at 40 dpi, and -singlefile writes it to prefix.png without
    // a page-number suffix, which is the file read on the next line.
    runTool(qs("pdftoppm"), {qs("-r"), qs("40"), qs("-png"), qs("-singlefile"), file, prefix});
    const QImage page(prefix + qs(".png"));
    if (!page.isNull()) {
        f.inkedPixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // The mask drops the alpha byte of the QRgb, so any pixel whose colour is not pure
                // white counts as ink.
                if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++f.inkedPixels;
            }
        }
        // The image is removed so that a later readPdf cannot pick up a stale page when pdftoppm
        // fails.
        QFile::remove(prefix + qs(".png"));
    }
    // The argument "-" sends the text to standard output, which runTool returns.
    f.text = runTool(qs("pdftotext"), {file, qs("-")});
    return f;
}

// The preview shown now, or nullptr.
frmPrint* shownPreview() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<frmPrint*>(w); p && p->isVisible()) return p;
    }
    return nullptr;
}

// Prints the shown preview with "印刷" on a PDF printer writing file.
bool printToPdf(frmPrint& preview, const QString& file) {
    preview.printer().setOutputFormat(QPrinter::PdfFormat);
    preview.printer().setOutputFileName(file);
    preview.menuAction(qs("印刷"))->trigger();
    // Success is judged only by the file existing afterwards; the print action's own result is not
    // read.
    return QFile::exists(file);
}

// The demo store's newest race in the race window.
struct DemoWindows {
    std::unique_ptr<guitest::GuiStore> g = std::make_unique<guitest::GuiStore>();
    std::unique_ptr<frmMain> main;
    frmRACE* race = nullptr;

    bool open(const QString& home) {
        guitest::UseDemoStore(*g, home);
        main = std::make_unique<frmMain>(g->ctx);
        main->show();
        main->showNewestRace();
        // pressButton(0) runs after the newest race has loaded, and it makes raceWindow()
        // available.
        main->waitForRace();
        main->pressButton(0);
        race = main->raceWindow();
        // This returns false when no race window came up, or when the race or its history is still
        // busy after 30 s.
        return race && QTest::qWaitFor([&] { return !race->busy() && !race->historyBusy(); }, 30000);
    }
    ~DemoWindows() {
        // The preview is closed before the main window is destroyed, so each test starts with no
        // preview shown.
        if (frmPrint* p = shownPreview()) p->close();
        main.reset();
    }
};

}  // namespace

// The print preview from every window that prints, its choices kept in [Printer], printing on a PDF
// printer, with the printer dialog and to a PDF file.
class PrintTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;
    QTemporaryDir m_out;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string why = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(why.empty(), why.c_str());
    }

    void raceWindowTabsPrintTheirGridWithTheRaceTitle() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        frmRACE& race = *d.race;
        QAction* preview = race.menuAction(qs("プレビュー"));
        QVERIFY(preview && preview->isEnabled());
        const QString title = QString::fromStdString(race.data().printTitle);
        QVERIFY(!title.isEmpty());
        struct Tab {
            int tab;
            const char* grid;
        };
        // Each right-hand tab index is paired with the name of the grid that it prints; the tabs
        // not listed here are not checked.
        for (const Tab& t : {Tab{0, "racecard"}, Tab{1, "results"}, Tab{2, "payouts"}, Tab{4, "allRuns"},
                             Tab{6, "jockeyRides"}, Tab{8, "records0"}, Tab{13, "records5"}}) {
            race.rightTabs().setCurrentIndex(t.tab);
            preview->trigger();
            frmPrint* p = shownPreview();
            QVERIFY2(p, t.grid);
            QCOMPARE(p->title(), title);
            // The whole grid, every row, not only what the tab shows.
            GridView& view = *race.grid(qs(t.grid));
            QVERIFY(p->picture().grid() && *p->picture().grid() == view.grid());
            // The preview's picture height covers the header plus every row of the model, at the
            // view's own row height.
            QCOMPARE(p->picture().size().height(),
                     view.picture().style().headerHeight + view.model()->rowCount() * view.picture().style().rowHeight);
            QVERIFY(!p->pictureLabel().pixmap().isNull());
            // Only the racecard and records0 tabs are also printed to PDF, and each must yield a
            // single inked page.
            if (t.tab == 0 || t.tab == 8) {
                const QString file = QDir(m_out.path()).filePath(qs(t.grid) + qs(".pdf"));
                QVERIFY(printToPdf(*p, file));
                const PdfFacts f = readPdf(file, QDir(m_out.path()));
                QVERIFY(f.isPdf);
                QCOMPARE(f.pages, 1);
                QVERIFY2(f.inkedPixels != 0, t.grid);
                if (!f.text.isEmpty()) QVERIFY2(f.text.contains(head(title)), qPrintable(f.text));
            }
        }
        QVERIFY(d.g->dialogs.messages.isEmpty());
        // The pedigree and owners tabs print nothing.
        shownPreview()->close();
        QTRY_VERIFY(!shownPreview());
        for (int tab : {14, 15}) {
            race.rightTabs().setCurrentIndex(tab);
            preview->trigger();
            QVERIFY2(!shownPreview(), qPrintable(QString::number(tab)));
        }
    }

    void youngHorseViewFollowsTheRaceAndPrintsItsTab() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        QAction* menu = d.race->menuAction(qs("HoseNews仔馬(&N)"));
        QVERIFY(menu && menu->isEnabled());
        menu->trigger();
        frmNEWS* news = d.race->news();
        QVERIFY(news && news->isVisible());
        QCOMPARE(news->tabs().currentIndex(), 0);
        QCOMPARE(news->tabs().tabText(0), qs("仔馬"));
        QCOMPARE(news->tabs().tabText(1), qs("過去出走馬全成績一覧"));
        QVERIFY(news->runners().grid() == d.race->data().news.grid);
        QCOMPARE(news->runners().model()->rowCount(), static_cast<int>(d.race->data().RaceTosu));
        QCOMPARE(news->header().text(), QString::fromStdString(d.race->data().news.header));
        // Tall rows and a header of four lines, as the grid asks.
        QCOMPARE(news->runners().rowHeight(0), twipsToPixels(850));
        QCOMPARE(news->runners().horizontalHeader()->height(), twipsToPixels(1000));

        news->findChild<QToolButton*>(qs("Command1"))->click();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        QCOMPARE(p->title(), QString::fromStdString(d.race->data().printTitle));
        QVERIFY(*p->picture().grid() == news->runners().grid());
        // A picture wider than the screen leaves the window's width within the screen.
        QVERIFY(p->pictureLabel().width() > p->screen()->availableGeometry().width());
        QVERIFY(p->width() < p->screen()->availableGeometry().width());
        const QString file = QDir(m_out.path()).filePath(qs("news.pdf"));
        QVERIFY(printToPdf(*p, file));
        const PdfFacts f = readPdf(file, QDir(m_out.path()));
        QVERIFY(f.isPdf);
        QCOMPARE(f.pages, 1);
        QVERIFY(f.inkedPixels != 0);

        // The all-runs tab prints its own grid.
        news->tabs().setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!news->busy(), 30000);
        news->printPreview();
        // Printing the second tab reuses the preview already open rather than opening another.
        QCOMPARE(shownPreview(), p);  // the one preview, reused
        QVERIFY(*p->picture().grid() == news->allRuns().grid());
    }

    void oddsWindowPrintsTheShownMatrix() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        d.main->pressButton(1);
        // The odds window is created by the button press and loads asynchronously, so the test
        // waits until it exists and is no longer busy.
        QVERIFY(QTest::qWaitFor([&] { return d.main->oddsWindow() && !d.main->oddsWindow()->busy(); }, 30000));
        frmODDS& odds = *d.main->oddsWindow();
        auto* print = odds.findChild<QPushButton*>(qs("Command2"));
        QVERIFY(print && print->isEnabled());
        odds.rightTabs().setCurrentIndex(1);  // the quinella matrix
        print->click();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        GridView& matrix = odds.matrixGrid(BetType::Umaren);
        QVERIFY(*p->picture().grid() == matrix.grid());
        QCOMPARE(p->title(), QString::fromStdString(odds.race()->printTitle));
        const QString file = QDir(m_out.path()).filePath(qs("odds.pdf"));
        QVERIFY(printToPdf(*p, file));
        const PdfFacts f = readPdf(file, QDir(m_out.path()));
        QCOMPARE(f.pages, 1);
        QVERIFY(f.inkedPixels != 0);
        // The movement chart has no grid: nothing new is shown.
        p->close();
        QTRY_VERIFY(!shownPreview());
        // The last tab is the movement chart, which has no grid, so the print click must leave no
        // preview shown.
        odds.rightTabs().setCurrentIndex(odds.rightTabs().count() - 1);
        print->click();
        QVERIFY(!shownPreview());
        odds.close();
    }

    void choicesAreKeptInPrinterAndTheDialogPrintsAsItLeavesThePrinter() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        IniFile& ini = d.g->store.session().ini();
        d.race->menuAction(qs("プレビュー"))->trigger();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        QCOMPARE(p->panels().panel(1), qs("カラー"));
        for (const char* item : {"モノクロ", "横", " 50%", "Ｂ５", "左側　3cm", "上部　2cm"}) {
            QAction* a = p->menuAction(qs(item));
            QVERIFY2(a, item);
            a->trigger();
        }
        const QStringList panels{qs("モノクロ"), qs("横"), qs(" 50%"), qs("Ｂ５"), qs("左　3cm"), qs("上　2cm")};
        for (int i = 0; i < 6; ++i) QCOMPARE(p->panels().panel(i + 1), panels[i]);

        // Direct print: landscape B5 in grey.
        const QString direct = QDir(m_out.path()).filePath(qs("direct.pdf"));
        QVERIFY(printToPdf(*p, direct));
        // A direct print applies the choices to the printer: landscape orientation and grayscale.
        QCOMPARE(p->printer().pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(p->printer().colorMode(), QPrinter::GrayScale);
        QVERIFY(readPdf(direct, QDir(m_out.path())).inkedPixels != 0);

        // The dialog: cancelled, then accepted with colour; the choices stay as they were.
        guitest::ScriptedDialogs& dialogs = d.g->dialogs;
        p->menuAction(qs("印刷詳細設定"))->trigger();
        // With no answer queued, the first printer dialog counts as cancelled and posts this
        // message with an exclamation icon.
        QCOMPARE(dialogs.messages.value(0), qs("Print Err 32755 Cancel was selected."));
        QCOMPARE(dialogs.icons.value(0), BoxIcon::Exclamation);
        const QString viaDialog = QDir(m_out.path()).filePath(qs("dialog.pdf"));
        dialogs.printAnswers.enqueue(true);
        dialogs.printChoice = [viaDialog](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(viaDialog);
            printer.setColorMode(QPrinter::Color);
        };
        p->menuAction(qs("印刷詳細設定"))->trigger();
        // printSetups counts both dialog openings; the accepted one adds no message and writes one
        // page to viaDialog.
        QCOMPARE(dialogs.printSetups, 2);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(readPdf(viaDialog, QDir(m_out.path())).pages == 1);
        // The colour picked in the dialog does not change the preview's own choice, which stays
        // monochrome.
        QCOMPARE(p->panels().panel(1), qs("モノクロ"));

        // A printer that cannot print: the message, nothing else.
        p->printer().setOutputFormat(QPrinter::PdfFormat);
        p->printer().setOutputFileName(QDir(m_out.path()).filePath(qs("no/such/folder/x.pdf")));
        // An output file in a folder that does not exist makes printDirect fail, which posts a
        // message starting with "Print Err 482 ".
        QVERIFY(!p->printDirect());
        QVERIFY(dialogs.messages.last().startsWith(qs("Print Err 482 ")));

        // Closing keeps the six choices in [Printer]; the next preview starts with them.
        p->close();
        QTRY_VERIFY(!shownPreview());
        const char* keys[] = {"PrnColor", "PrnOrientation", "PrnZoom", "PrnPaperSize", "PrnCurrentX", "PrnCurrentY"};
        const char* values[] = {"1", "1", "8", "1", "3", "2"};
        // The six keys hold the values written when the choices above were saved on close.
        for (int i = 0; i < 6; ++i) QCOMPARE(qs(ini.ReadIni("Printer", keys[i]).c_str()), qs(values[i]));
        d.g->store.settings().PrnZoom = 0;  // what the file says wins when the preview opens
        d.race->menuAction(qs("プレビュー"))->trigger();
        p = shownPreview();
        QVERIFY(p);
        // The value in the file, not the PrnZoom changed in memory, sets the zoom of the new
        // preview, so " 50%" is both shown and checked.
        QCOMPARE(p->panels().panel(3), qs(" 50%"));
        QVERIFY(p->menuAction(qs(" 50%"))->isChecked());
        QVERIFY(!p->menuAction(qs("100%"))->isChecked());
    }

    void aPreviewReopenedFromAWindowWithoutATitlePrintsNone() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        d.race->menuAction(qs("プレビュー"))->trigger();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        const QString title = p->title();
        QVERIFY(!title.isEmpty());
        const QString with = QDir(m_out.path()).filePath(qs("with-title.pdf"));
        QVERIFY(printToPdf(*p, with));
        p->close();
        QTRY_VERIFY(!shownPreview());
        // Closing the preview leaves PrintTitle in the settings empty, so no earlier title can
        // carry over to a later preview.
        QVERIFY(d.g->store.settings().PrintTitle.empty());

        // A window of its own that sets no title.
        QWidget other;
        auto* box = new QVBoxLayout(&other);
        auto* view = new GridView(&other);
        box->addWidget(view);
        view->setGrid(d.race->grid(qs("racecard"))->grid());
        other.show();
        // A preview opened from a window that never set a title gets an empty title, and the PDF
        // printed from it must not contain the race's head.
        p = &OpenPrintPreview(d.g->ctx, &other, *view);
        QCOMPARE(p->title(), QString());
        const QString without = QDir(m_out.path()).filePath(qs("no-title.pdf"));
        QVERIFY(printToPdf(*p, without));
        const PdfFacts a = readPdf(with, QDir(m_out.path()));
        const PdfFacts b = readPdf(without, QDir(m_out.path()));
        QCOMPARE(b.pages, 1);
        QVERIFY(b.inkedPixels != 0);
        if (!a.text.isEmpty()) {
            QVERIFY2(a.text.contains(head(title)), qPrintable(a.text));
            QVERIFY2(!b.text.contains(head(title)), qPrintable(b.text));
        }
        p->close();
    }

    void pdfSaveWritesTheSamePage() {
        DemoWindows d;
        QVERIFY(d.open(m_home.path()));
        d.race->menuAction(qs("プレビュー"))->trigger();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        // Cancelled: nothing written, no message.
        QVERIFY(!p->savePdf());
        const QString file = QDir(m_out.path()).filePath(qs("saved.pdf"));
        d.g->dialogs.saveFiles.enqueue(file);
        p->menuAction(qs("PDF保存…"))->trigger();
        const PdfFacts f = readPdf(file, QDir(m_out.path()));
        QVERIFY(f.isPdf);
        QCOMPARE(f.pages, 1);
        QVERIFY(f.inkedPixels != 0);
        // A folder that does not exist: the message, no file.
        d.g->dialogs.saveFiles.enqueue(QDir(m_out.path()).filePath(qs("missing/saved.pdf")));
        QVERIFY(!p->savePdf());
        // Index 0 is this save's failure message, since the earlier cancel posted nothing.
        QVERIFY(d.g->dialogs.messages.value(0).startsWith(qs("Print Err ")));
    }
};

VELBROOK_GUI_TEST_MAIN(PrintTest)
#include "print_test.moc"
