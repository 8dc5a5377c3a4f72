/*
 * Shows a grid's rendered picture in a preview window and prints it, straight to m_printer with
 * the menus' six choices, through the system printer dialog, or into a PDF. The choices live in
 * the session's Settings: they are loaded from the ini when the window opens and saved there on
 * close unless the run is read-only. The menus and status panels 1 to 6 only mirror them, and
 * panel 7 holds the page title. OpenPrintPreview reuses a shown preview or creates one, then hands
 * it the grid's picture and the title kept in Settings::PrintTitle.
 */
#include "gui/widgets/frmprint.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/app/window_placement.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/menubar.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {

namespace {

// The error numbers the messages carry: a printer's failure, a cancelled printer dialog.
constexpr int kPrinterError = 482;
constexpr int kCancelError = 32755;

}  // namespace

frmPrint::frmPrint(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_ctx(ctx), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("frmPrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プリント"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    resize(twipsToPixels(8190), twipsToPixels(4200));
    restorePlacement(*this, m_ctx.session.ini(), placement_keys::kPrint);
    // The settings are loaded before the menus are built, so showChoices at the end checks the
    // stored choices.
    LoadPrinterSettings(m_ctx.session.ini(), m_ctx.session.settings());

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setObjectName(QStringLiteral("Picture1"));
    m_pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_pictureLabel);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCentralWidget(m_scroll);

    // Panels are numbered from 1: panels 1 to 6 show the choices and panel 7 shows the title.
    m_status = new StatusPanels({900, 900, 900, 900, 900, 900, 0}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setPanelAlignment(Qt::AlignCenter);
    m_status->setPanelAlignment(7, Qt::AlignLeft | Qt::AlignVCenter);
    setStatusBar(m_status);
    buildMenus();
    showChoices();
}

frmPrint::~frmPrint() = default;

void frmPrint::buildMenus() {
    struct Menu {
        const char* caption;
        std::vector<std::string> items;  // empty: a separator
    };
    std::vector<std::string> left, top;
    // The item index is the offset itself: item cm of the offset menus stands for cm.
    for (int cm = 0; cm < kPrintOffsetItems; ++cm) {
        left.push_back(LeftOffsetItem(cm));
        top.push_back(TopOffsetItem(cm));
    }
    const Menu menus[6] = {
        {"色(&C)", {kPrintColorItems.begin(), kPrintColorItems.end()}},
        {"方向(&D)", {kPrintOrientationItems.begin(), kPrintOrientationItems.end()}},
        {"拡大縮小(&Z)", {kPrintZoomItems.begin(), kPrintZoomItems.end()}},
        {"用紙(&S)", {kPrintPaperItems.begin(), kPrintPaperItems.end()}},
        {"横位置(&L)", left},
        {"縦位置(&T)", top},
    };
    for (int m = 0; m < 6; ++m) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menus[m].caption));
        auto* group = new QActionGroup(menu);
        group->setExclusive(true);
        const auto& items = menus[m].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            // A separator still takes a slot in m_items. That way position i in m_items is the
            // same i that choose stores and showChoices compares.
            if (items[static_cast<std::size_t>(i)].empty()) {
                m_items[static_cast<std::size_t>(m)].push_back(menu->addSeparator());
                continue;
            }
            QAction* a = menu->addAction(qs(items[static_cast<std::size_t>(i)]));
            a->setCheckable(true);
            group->addAction(a);
            // The captured i counts separators, matching the slot the action gets in m_items.
            connect(a, &QAction::triggered, this, [this, m, i] { choose(m, i); });
            m_items[static_cast<std::size_t>(m)].push_back(a);
        }
    }
    QMenu* run = menuBar()->addMenu(QStringLiteral("実行(&P)"));
    connect(run->addAction(QStringLiteral("印刷")), &QAction::triggered, this, &frmPrint::printDirect);
    connect(run->addAction(QStringLiteral("印刷詳細設定")), &QAction::triggered, this, &frmPrint::printWithDialog);
    run->addSeparator();
    connect(run->addAction(QStringLiteral("PDF保存…")), &QAction::triggered, this, &frmPrint::savePdf);
    connect(menuBar()->addAction(QStringLiteral("閉じる(&X)")), &QAction::triggered, this, &QWidget::close);
}

QAction* frmPrint::menuAction(const QString& text) const { return FindMenuAction(*menuBar(), text); }

PrintChoices frmPrint::choices() const { return PrintChoicesOf(m_ctx.session.settings()); }

void frmPrint::choose(int menu, int item) {
    PrintChoices c = choices();
    // The pointers follow the order of the menus built in buildMenus, so menu m writes its own
    // field.
    int* fields[6] = {&c.color, &c.orientation, &c.zoom, &c.paper, &c.leftCm, &c.topCm};
    *fields[menu] = item;
    SetPrintChoices(m_ctx.session.settings(), c);
    // The picture stays as it is; only the panels follow.
    showChoices();
}

void frmPrint::showChoices() {
    const PrintChoices c = choices();
    const int picked[6] = {c.color, c.orientation, c.zoom, c.paper, c.leftCm, c.topCm};
    for (std::size_t m = 0; m < 6; ++m) {
        for (std::size_t i = 0; i < m_items[m].size(); ++i) {
            QAction* a = m_items[m][i];
            // Separators are not checkable and are skipped. Exactly the action at the stored index
            // ends up checked.
            if (a->isCheckable()) a->setChecked(static_cast<int>(i) == picked[m]);
        }
    }
    const std::array<std::string, 6> texts = PrintPanelTexts(c);
    for (int p = 0; p < 6; ++p) m_status->setPanel(p + 1, qs(texts[static_cast<std::size_t>(p)]));
}

void frmPrint::setTitle(const QString& title) { m_status->setPanel(7, title); }

QString frmPrint::title() const { return m_status->panel(7); }

void frmPrint::setPicture(render::GridPicture picture) {
    m_pictureLabel->clear();
    // The picture itself is kept, not just the pixmap, so printing and the PDF render from it.
    m_picture = std::move(picture);
    const QImage image = m_picture.toImage();
    m_pictureLabel->setPixmap(QPixmap::fromImage(image));
    m_pictureLabel->resize(image.size());
    // Scrolling is reset so a new picture is shown from its top-left corner.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    growToPicture();
}

void frmPrint::growToPicture() {
    // A minimized window is not resized.
    if (isMinimized()) return;
    const QSize picture = m_pictureLabel->size();
    // With no screen known, a very large area is assumed, so any wanted size fits.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    QSize size = this->size();
    const int wantWidth = picture.width() + twipsToPixels(130);
    const int wantHeight = picture.height() + twipsToPixels(940);
    // The window only grows, and only when the picture plus its margin still fits the screen. For
    // example, with a 1920-pixel-wide screen, a wanted width of 1000 widens a 900-wide window, but
    // 2000 leaves the width unchanged rather than clamping it.
    if (wantWidth > size.width() && wantWidth < screen.width()) size.setWidth(wantWidth);
    if (wantHeight > size.height() && wantHeight < screen.height()) size.setHeight(wantHeight);
    if (size != this->size()) resize(size);
}

void frmPrint::reportError(const QString& description, int number) {
    // The text reads "Print Err", then the number, then the description.
    m_ctx.dialogs.message(this, QStringLiteral("Print Err %1 %2").arg(number).arg(description), BoxIcon::Exclamation);
}

bool frmPrint::printDirect() {
    const PrintChoices c = choices();
    // Every step runs; the first failure is reported at the end.
    m_printer.setColorMode(c.color == 1 ? QPrinter::GrayScale : QPrinter::Color);
    m_printer.setFullPage(false);
    render::SetUpPage(m_printer, c);
    render::PageOptions options = render::PageOptionsOf(c, title());
    options.mono = m_printer.colorMode() == QPrinter::GrayScale;
    QString why;
    if (!m_printer.isValid()) why = QStringLiteral("no printer is available");
    // Printing is skipped when the printer is invalid. A failed print that gives no reason gets a
    // generic one.
    if (why.isEmpty() && !render::PrintPage(m_printer, m_picture, options, &why) && why.isEmpty()) {
        why = QStringLiteral("the page was not printed");
    }
    if (why.isEmpty()) return true;
    reportError(why, kPrinterError);
    return false;
}

bool frmPrint::printWithDialog() {
    if (!m_ctx.dialogs.printSetup(this, m_printer)) {
        reportError(QStringLiteral("Cancel was selected."), kCancelError);
        return false;
    }
    // The printer as the dialog left it: no zoom, colour and paper of the dialog; the offsets stay.
    const PrintChoices c = choices();
    // The fields are the title, no zoom, the two offsets and whether the dialog left the printer
    // in grayscale.
    render::PageOptions options{title(), std::nullopt, c.leftCm, c.topCm, m_printer.colorMode() == QPrinter::GrayScale};
    QString why;
    if (!render::PrintPage(m_printer, m_picture, options, &why)) {
        reportError(why, kPrinterError);
        return false;
    }
    return true;
}

bool frmPrint::savePdf() {
    const QString start =
        QDir(QString::fromStdString(m_ctx.session.homeDirectory())).filePath(QStringLiteral("velbrook.pdf"));
    const QString path =
        m_ctx.dialogs.pickSaveFile(this, QStringLiteral("PDF保存"), start, QStringLiteral("PDF (*.pdf)"));
    // A cancelled file dialog returns false without a message.
    if (path.isEmpty()) return false;
    QString why;
    if (!render::WritePdf(path, m_picture, choices(), title(), &why)) {
        reportError(why, kPrinterError);
        return false;
    }
    return true;
}

void frmPrint::closeEvent(QCloseEvent* event) {
    m_pictureLabel->clear();
    // Dropping the picture and clearing PrintTitle means a later OpenPrintPreview without a title
    // shows an empty title.
    m_picture = {};
    Settings& s = m_ctx.session.settings();
    s.PrintTitle.clear();
    if (!m_ctx.readOnly) {
        SavePrinterSettings(m_ctx.session.ini(), s);
        savePlacement(*this, m_ctx.session.ini(), placement_keys::kPrint);
    }
    event->accept();
}

frmPrint& OpenPrintPreview(AppContext& ctx, QWidget* window, GridView& grid, const std::optional<QString>& title) {
    // With no title given, the title already kept in Settings is shown, so an open preview keeps
    // its title.
    if (title) ctx.session.settings().PrintTitle = title->toStdString();
    frmPrint* preview = nullptr;
    // A closed preview is on its way out (deleted on close): only a shown one is reused.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<frmPrint*>(w); p && p->isVisible()) preview = p;
    }
    // A new preview is parented to the caller's top-level window, or has no parent when no window
    // is given.
    if (!preview) preview = new frmPrint(ctx, window ? window->window() : nullptr);
    // The grid's first rows and columns come to the top-left, as the picture starts there.
    grid.scrollToTop();
    grid.horizontalScrollBar()->setValue(0);
    preview->setPicture(grid.picture());
    preview->setTitle(qs(ctx.session.settings().PrintTitle));
    // A minimized preview is restored; otherwise it is shown as it is. In both cases it is raised
    // and activated.
    if (preview->isMinimized()) {
        preview->showNormal();
    } else {
        preview->show();
    }
    preview->raise();
    preview->activateWindow();
    return *preview;
}

}  // namespace velbrook::gui
