/*
 * Runs the bet list window over the session's BetList. Every edit button, sort click and file read
 * changes the BetList first, then calls reload to rebuild all rows from it. Because the view never
 * sorts itself, a row's index always equals its BetList index. m_filling marks programmatic row
 * changes so the check-box handler does not write them back. The keypad sets the unit stake in the
 * session settings, and closeEvent stores it in the settings file unless the context is read-only.
 * OpenBetList reuses an open window under the main window and MayDiscardBets asks through it;
 * closed windows are marked so they are never reused while awaiting deletion.
 */
#include "gui/betting/frmipat.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "core/app/session.h"
#include "core/app/window_placement.h"
#include "core/betting/bet_file.h"
#include "core/betting/bet_keypad.h"
#include "core/betting/bet_list.h"
#include "core/betting/bet_text.h"
#include "gui/app/appcontext.h"
#include "gui/betting/filefilter.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {
namespace {

// Keypad keys by position, row by row: 7 8 9 / 4 5 6 / 3 2 1 / 0 "00" "Ｃ".
constexpr std::array<int, kKeypadKeys> kKeyOrder{7, 8, 9, 4, 5, 6, 3, 2, 1, 0, kKeypadDoubleZero, kKeypadClear};
// The first seven captions fill the edit frame in the order of the places and names arrays below;
// the close button takes the caption at kClose.
constexpr std::array<const char16_t*, 8> kButtonCaptions{u"全て削除", u"一部削除", u"金額変更", u"オフ",
                                                         u"オン",     u"BET保存",  u"BET読込",  u"閉じる"};
// Twips of the list's left part; the keypad and edit frames stand to its right.
constexpr int kListWidth = 7215;
// resizeEvent shifts both left edges right by the window's width beyond its minimum.
constexpr int kKeypadLeft = 7320;  // the keypad frame and "閉じる"
constexpr int kEditLeft = 9120;    // the edit buttons' frame

// Right-aligned, green-on-black box used for both the stake display and the amount entry.
QLineEdit* makeBox(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setStyleSheet(QStringLiteral("QLineEdit { color: #00ff00; background: #000000; }"));
    return box;
}

// Any alignment other than Center or Right maps to left.
Qt::Alignment qtAlign(Align a) {
    return (a == Align::Center  ? Qt::AlignHCenter
            : a == Align::Right ? Qt::AlignRight
                                : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

}  // namespace

// buildControls must run first, because the display and amount boxes set below are created there;
// reload comes last to fill the list.
frmIPAT::frmIPAT(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmIPAT"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("BET FILE"));
    setFont(windowFont("ＭＳ Ｐゴシック", 9));
    buildControls();
    setMinimumSize(twipsToPixels(kBetListLimits.minWidth), twipsToPixels(kBetListLimits.minHeight));
    move(0, 0);
    resize(twipsToPixels(kBetListLimits.minWidth), twipsToPixels(kBetListLimits.minHeight));

    // The unit stake new rows take, as the settings file keeps it (written back in its clean form).
    Session& session = m_ctx.session;
    IniFile& ini = session.ini();
    // UnitStakeOf turns the stored text into the clean stake; writing it back keeps the settings
    // file in that form.
    session.settings().BetMoney = UnitStakeOf(ini.ReadIni("Bet Money", "Money"));
    if (!m_ctx.readOnly) ini.WriteIni("Bet Money", "Money", session.settings().BetMoney);
    m_display->setText(qs(session.settings().BetMoney));
    m_amount->setText(QStringLiteral("00"));
    reload();
}

void frmIPAT::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_list = new QTreeWidget(central);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFont(windowFont("ＭＳ Ｐゴシック", 10));
    const std::vector<Column> columns = BetListColumns();
    m_list->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const Column& c : columns) headers << qs(c.header);
    m_list->setHeaderLabels(headers);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_list->setColumnWidth(static_cast<int>(i), twipsToPixels(columns[i].widthTwips));
        m_list->headerItem()->setTextAlignment(static_cast<int>(i), qtAlign(columns[i].align));
    }
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &frmIPAT::sortByColumn);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { flipTick(m_list->indexOfTopLevelItem(item)); });
    // itemChanged also fires while reload and flipTick set text and check states; m_filling keeps
    // those from reaching the BetList. Column 0 carries the check box.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The check box of a row.
        if (m_filling || column != 0) return;
        const int row = m_list->indexOfTopLevelItem(item);
        if (row >= 0) m_ctx.session.bets().setTick(static_cast<std::size_t>(row), item->checkState(0) == Qt::Checked);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmIPAT::updateTip);

    auto* keypad = new QGroupBox(QStringLiteral("購入単価"), central);
    keypad->setObjectName(QStringLiteral("Frame1"));
    keypad->setGeometry(tw(kKeypadLeft, 120, 1695, 2895));
    for (std::size_t pos = 0; pos < kKeyOrder.size(); ++pos) {
        const int k = kKeyOrder[pos];
        auto* b = new QPushButton(qs(KeypadCaption(k)), keypad);
        b->setObjectName(QStringLiteral("Command1_%1").arg(k));
        // Three keys per row: for example, position 10 ("00") lands in column 1, row 3, at 600 by
        // 1320 twips.
        b->setGeometry(tw(120 + 480 * static_cast<int>(pos % 3), 240 + 360 * static_cast<int>(pos / 3), 495, 285));
        connect(b, &QPushButton::clicked, this, [this, k] { pressKey(k); });
        // m_keys is indexed by key value, not by position; resizeEvent reaches the keypad frame
        // through m_keys[0].
        m_keys[static_cast<std::size_t>(k)] = b;
    }
    m_display = makeBox(keypad, QStringLiteral("Text1"), tw(120, 1680, 975, 330));
    // Only the keypad changes the stake display.
    m_display->setReadOnly(true);
    m_amount = makeBox(keypad, QStringLiteral("Text2"), tw(1080, 1680, 495, 330));

    auto* edit = new QGroupBox(QStringLiteral("買目編集"), central);
    edit->setObjectName(QStringLiteral("Frame2"));
    edit->setGeometry(tw(kEditLeft, 120, 1215, 2895));
    const std::array<QRect, 7> places{tw(120, 240, 975, 375),  tw(120, 615, 975, 375),  tw(120, 990, 975, 375),
                                      tw(120, 1410, 495, 495), tw(600, 1410, 495, 495), tw(120, 2025, 975, 375),
                                      tw(120, 2400, 975, 375)};
    const std::array<const char*, 7> names{"Command3_0", "Command3_1", "Command3_2", "Command4_0",
                                           "Command4_1", "Command5_0", "Command5_1"};
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto* b = new QPushButton(QString::fromUtf16(kButtonCaptions[i]), edit);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setGeometry(places[i]);
        m_buttons[i] = b;
    }
    auto* close = new QPushButton(QString::fromUtf16(kButtonCaptions[kClose]), central);
    close->setObjectName(QStringLiteral("Command2"));
    close->setGeometry(tw(kKeypadLeft, 3120, 3015, 375));
    m_buttons[kClose] = close;

    connect(m_buttons[kRemoveAll], &QPushButton::clicked, this, &frmIPAT::removeAll);
    connect(m_buttons[kRemoveTicked], &QPushButton::clicked, this, &frmIPAT::removeTicked);
    connect(m_buttons[kChangeStake], &QPushButton::clicked, this, &frmIPAT::changeStake);
    connect(m_buttons[kTickOff], &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(m_buttons[kTickOn], &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_buttons[kSave], &QPushButton::clicked, this, [this] { save(); });
    connect(m_buttons[kLoad], &QPushButton::clicked, this, &frmIPAT::load);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    m_status = new StatusPanels({0, 4000, 1500}, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
}

// Rebuilds every row from the BetList, with updates off and all items added in one call, so large
// lists do not repaint per row.
void frmIPAT::reload() {
    const BetList& bets = m_ctx.session.bets();
    const std::vector<Column> columns = BetListColumns();
    m_filling = true;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(bets.size()));
    for (const BetLine& line : bets.lines()) {
        auto* item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        for (int c = 0; c < BetLine::kColumns; ++c) {
            item->setText(c, qs(line.column(c)));
            item->setTextAlignment(c, qtAlign(columns[static_cast<std::size_t>(c)].align));
        }
        item->setCheckState(0, line.ticked ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->setUpdatesEnabled(true);
    m_filling = false;

    const MeetingTable& meetings = m_ctx.session.meetings();
    m_status->setPanel(2, QStringLiteral("%1件").arg(bets.size()));
    // The meeting date panel stays blank when no meetings are loaded.
    m_status->setPanel(3, meetings.empty() ? QString() : qs(meetings.meeting(1).JvDate));
    updateTip();
}

void frmIPAT::updateTip() {
    // With no current item the index is -1, so the tip is asked for with position 0.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    m_list->setToolTip(qs(BetListTip(row < 0 ? 0 : static_cast<std::size_t>(row) + 1, m_ctx.session.bets().size())));
}

// KeypadPress computes the new display text from the old one. Only keys that KeypadSetsStake
// accepts copy it into BetMoney, the value closeEvent saves.
void frmIPAT::pressKey(int key) {
    const std::string shown = KeypadPress(m_display->text().toStdString(), key);
    m_display->setText(qs(shown));
    if (KeypadSetsStake(key)) m_ctx.session.settings().BetMoney = shown;
}

void frmIPAT::removeAll() {
    BetList& bets = m_ctx.session.bets();
    // The question is asked only while the list holds unsaved bets; any answer but Yes keeps it.
    // The unattended screenshot dialogs answer a Yes/No box with No.
    if (bets.unsaved() && m_ctx.dialogs.message(this, qs(UnsavedBetsQuestion(bets, false)), BoxIcon::Question,
                                                BoxButtons::YesNo) != BoxAnswer::Yes) {
        return;
    }
    bets.clear();
    reload();
}

void frmIPAT::removeTicked() {
    m_ctx.session.bets().removeTicked();
    reload();
}

// A non-empty note from StakeChangeNote means the change is refused: the note goes to status panel
// 1 and the list is left as it was.
void frmIPAT::changeStake() {
    BetList& bets = m_ctx.session.bets();
    const std::string amount = m_amount->text().trimmed().toStdString();
    const std::string note = StakeChangeNote(bets, amount);
    if (!note.empty()) {
        m_status->setPanel(1, qs(note));
        return;
    }
    bets.setTickedStake(amount);
    reload();
    m_status->setPanel(1, QStringLiteral("%1件の金額を%2円にしました").arg(bets.tickedCount()).arg(qs(amount)));
}

void frmIPAT::tickAll(bool on) {
    m_ctx.session.bets().tickAll(on);
    reload();
}

// Flips one row in place without a full reload; m_filling stops the itemChanged handler from
// writing the state back again.
void frmIPAT::flipTick(int row) {
    if (row < 0) return;
    m_ctx.session.bets().flipTick(static_cast<std::size_t>(row));
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item) return;
    m_filling = true;
    item->setCheckState(
        0, m_ctx.session.bets().lines()[static_cast<std::size_t>(row)].ticked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void frmIPAT::sortByColumn(int column) {
    m_sort.click(m_ctx.session.bets(), column);
    reload();
}

// Returns the file name, or empty when there are no meetings, no bets, or a save error. The list
// is marked saved only when something was written.
QString frmIPAT::save() {
    const Session& session = m_ctx.session;
    const MeetingTable& meetings = session.meetings();
    if (meetings.empty() || session.bets().empty()) return {};
    const BetSaveResult result = SaveBetFile(session.bets(), session.folders().bet, meetings.meeting(1).xDate);
    if (!result.error.empty()) {
        m_ctx.dialogs.message(this, qs(result.error), BoxIcon::Critical);
        return {};
    }
    if (result.written()) {
        m_ctx.session.bets().markSaved();
        m_status->setPanel(1, qs(result.path));
    }
    return qs(result.name);
}

void frmIPAT::load() {
    const Session& session = m_ctx.session;
    const std::string day = BetFileDay(session.meetings(), session.clock());
    // Four characters starting at the third character of today's text give the default name
    // pattern for the open dialog.
    const std::string yymm = TodayText(session.clock()).substr(2, 4);
    const QString path = m_ctx.dialogs.pickOpenFile(this, qs(kOpenDialogTitle), qs(session.folders().bet),
                                                    QtFileFilter(BetOpenFilter(day, yymm)));
    if (!path.isEmpty()) loadFile(path);
}

// reload runs before the error check, so the list shows whatever state ReadBetFile left even when
// the read fails. A list that was clean before the read stays marked saved.
bool frmIPAT::loadFile(const QString& path) {
    // Files of other kinds are passed over, as the dialog's "all files" may offer them.
    if (!BetFileSeparator(path.toStdString())) return false;
    BetList& bets = m_ctx.session.bets();
    // Bets read from a file are kept there; the list owes a save only for what it held unsaved.
    const bool unsavedBefore = bets.unsaved();
    const BetReadResult result = ReadBetFile(bets, path.toStdString());
    if (!unsavedBefore) bets.markSaved();
    reload();
    if (!result.ok()) {
        m_ctx.dialogs.message(this, qs(result.error), BoxIcon::Critical);
        return false;
    }
    QString text = QStringLiteral("%1: %2件").arg(QFileInfo(path).fileName()).arg(result.added);
    if (result.full) text += QLatin1Char(' ') + qs(kBetListFullMessage);
    m_status->setPanel(1, text);
    return true;
}

// For example, a window 100 pixels wider than its minimum gives the list 100 more pixels. The
// keypad frame, edit frame and close button each move 100 pixels right, and their heights stay the
// same.
void frmIPAT::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QWidget* inner = centralWidget();
    if (!m_list || !inner) return;
    // At its least width the list is 7215 twips wide, which shows "開催日" only in part; a wider
    // window gives the list the room and keeps the keypad and the buttons at the right edge.
    const int extra = std::max(0, width() - twipsToPixels(kBetListLimits.minWidth));
    m_list->setGeometry(0, 0, twipsToPixels(kListWidth) + extra, inner->height());
    m_keys[0]->parentWidget()->move(twipsToPixels(kKeypadLeft) + extra, m_keys[0]->parentWidget()->y());
    m_buttons[kRemoveAll]->parentWidget()->move(twipsToPixels(kEditLeft) + extra,
                                                m_buttons[kRemoveAll]->parentWidget()->y());
    m_buttons[kClose]->move(twipsToPixels(kKeypadLeft) + extra, m_buttons[kClose]->y());
}

// m_closed tells OpenBetList to skip this window while its WA_DeleteOnClose deletion is pending.
void frmIPAT::closeEvent(QCloseEvent* event) {
    // The unit stake the keypad last set; the amount box is a different figure (often "00").
    if (!m_ctx.readOnly) m_ctx.session.ini().WriteIni("Bet Money", "Money", m_ctx.session.settings().BetMoney);
    m_closed = true;
    event->accept();
}

// Returns true at once when nothing is unsaved. Otherwise it opens or raises the bet list so the
// question appears over it, and only a Yes answer allows discarding.
bool MayDiscardBets(AppContext& ctx, QWidget* main) {
    const BetList& bets = ctx.session.bets();
    if (!bets.unsaved()) return true;
    frmIPAT& list = OpenBetList(ctx, main);
    return ctx.dialogs.message(&list, qs(UnsavedBetsQuestion(bets, true)), BoxIcon::Question, BoxButtons::YesNo) ==
           BoxAnswer::Yes;
}

// Searches only direct children of main and keeps the last open one found. With a null main it
// always makes a new, parentless window. reload runs on every call, so a reused window shows bets
// added since it was last filled.
frmIPAT& OpenBetList(AppContext& ctx, QWidget* main) {
    frmIPAT* window = nullptr;
    // A closed window waits for its deletion; it is not shown again.
    if (main) {
        for (frmIPAT* w : main->findChildren<frmIPAT*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->closed()) window = w;
        }
    }
    if (!window) {
        window = new frmIPAT(ctx, main);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->reload();
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    return *window;
}

}  // namespace velbrook::gui
