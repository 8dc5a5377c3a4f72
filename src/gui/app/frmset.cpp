/*
 * Builds the modal "初期設定" dialog: one tab of folder boxes filled from the session's settings, and
 * a hidden tab of credential boxes with a note about the credential store and a masking button.
 * Each folder box has a browse button that asks the dialogs service for a folder and writes it
 * back with a trailing slash. OK gathers all ten boxes in element order and hands them to
 * ApplySettingsDialog, which asks and tells through two callbacks. The dialog closes only when
 * that call succeeds.
 */
#include "gui/app/frmset.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/app/settings_dialog.h"
#include "core/grid/grid.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"

namespace velbrook::gui {
namespace {

// Frames of the two tabs: the folder frames in Settings::Dir order; the credential frames in
// the order of their captions, each naming the Settings::Private element it edits.
constexpr std::array<int, 5> kFrameTops{480, 1200, 1920, 2640, 3360};
// Frame f edits element kCredentialFrameOrder[f]: the first caption "PAT加入者番号" edits element 1,
// "PATパスワード" element 2 and "INET-ID" element 0, while the last two frames edit elements 3 and 4 in
// place.
constexpr std::array<std::size_t, 5> kCredentialFrameOrder{1, 2, 0, 3, 4};  // PAT-ID, PAT-NUMBER, INET-ID ...
// The credential frames sit closer than the folder frames, leaving room under them for the note
// that the credentials are not kept.
constexpr int kCredentialFrameTop = 60;
// Frame f's top is 60 + 540·f, so the fifth frame (f = 4) starts at 2220 and ends at 2760, where
// the note begins.
constexpr int kCredentialFrameStep = 540;
constexpr int kCredentialFrameHeight = 540;

}  // namespace

// A fixed-size tool window with a title bar and a close button.
frmSet::frmSet(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_ctx(ctx),
      m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("初期設定"));
    setFixedSize(twipsToPixels(5895), twipsToPixels(4770));
    setModal(true);
    const Settings& s = m_ctx.session.settings();

    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setGeometry(tw(120, 120, 5655, 4095));
    auto* folderTab = new QWidget;
    auto* patTab = new QWidget;
    m_tabs->addTab(folderTab, QStringLiteral("ﾌｫﾙﾀﾞ"));
    m_tabs->addTab(patTab, QStringLiteral("PAT"));

    // Folder box i shows s.Dir[i] and is stored at m_folders[i], so folderBox(i) and ok() see the
    // folders in Settings::Dir order.
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        auto* frame = new QGroupBox(qs(kFolderCaptions[i]), folderTab);
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        // Frame tops are kFrameTops[i] - 360, so the first frame sits at 120 and each later one
        // 720 below.
        frame->setGeometry(tw(120, kFrameTops[i] - 360, 5415, 615));
        auto* box = new QLineEdit(qs(s.Dir[i]), frame);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setGeometry(tw(120, 225, 4335, 300));
        auto* browseButton = new QPushButton(QStringLiteral("参照"), frame);
        browseButton->setObjectName(QStringLiteral("Command1_%1").arg(i));
        browseButton->setGeometry(tw(4560, 210, 735, 330));
        connect(browseButton, &QPushButton::clicked, this, [this, i] { browse(static_cast<int>(i)); });
        m_folders[i] = box;
        // The hidden box still holds s.Dir[4], and ok() reads it, so that folder is passed back
        // unchanged.
        if (i == 4) frame->hide();  // vote logs: the folder is kept but not offered here
    }

    const std::array<std::string_view, 5> patCaptions{"PAT加入者番号", "PATパスワード", "INET-ID", "P-ARS番号",
                                                      "A-PAT番号"};
    for (std::size_t f = 0; f < kCredentialFrameOrder.size(); ++f) {
        const std::size_t element = kCredentialFrameOrder[f];
        auto* frame = new QGroupBox(qs(patCaptions[f]), patTab);
        frame->setObjectName(QStringLiteral("Frame2_%1").arg(f));
        frame->setGeometry(
            tw(120, kCredentialFrameTop + kCredentialFrameStep * static_cast<int>(f), 5415, kCredentialFrameHeight));
        // m_credentials is indexed by element, not by frame, so credentialBox(i) and ok() read the
        // credentials in Settings::Private order whatever the order of the captions.
        auto* box = new QLineEdit(qs(s.Private[element]), frame);
        box->setObjectName(QStringLiteral("Text2_%1").arg(f));
        box->setGeometry(tw(120, 225, 5175, 300));
        // Elements 2 and 4 are the "PATパスワード" and "A-PAT番号" frames; both start masked, which keeps
        // toggleMasking flipping them in step.
        if (element == 2 || element == 4) box->setEchoMode(QLineEdit::Password);
        m_credentials[element] = box;
    }
    m_storeNotice = new QLabel(qs(CredentialStoreNotice(m_ctx.session.credentials())), patTab);
    m_storeNotice->setObjectName(QStringLiteral("LabelStore"));
    m_storeNotice->setWordWrap(true);
    m_storeNotice->setStyleSheet(QStringLiteral("color: #C00000; font-size: 8pt;"));
    // The note runs from 60 + 540·5 = 2760 to 30 above the masking button at 3480, so it is 3480 -
    // 30 - 2760 = 690 high.
    m_storeNotice->setGeometry(tw(120, kCredentialFrameTop + kCredentialFrameStep * 5, 5415,
                                  3480 - 30 - kCredentialFrameTop - kCredentialFrameStep * 5));
    // An empty notice takes no room.
    m_storeNotice->setVisible(!m_storeNotice->text().isEmpty());
    auto* mask = new QPushButton(QStringLiteral("表示・非表示"), patTab);
    mask->setObjectName(QStringLiteral("Command2"));
    mask->setGeometry(tw(3840, 3480, 1695, 375));
    connect(mask, &QPushButton::clicked, this, &frmSet::toggleMasking);
    // The credential tab is built but not shown, and the folder tab opens first.
    m_tabs->setTabVisible(1, false);
    m_tabs->setCurrentIndex(0);

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setGeometry(tw(3240, 4320, 1215, 375));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    cancelButton->setGeometry(tw(4560, 4320, 1215, 375));
    connect(okButton, &QPushButton::clicked, this, &frmSet::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSet::browse(int index) {
    // An index outside the five folder boxes is ignored.
    if (index < 0 || index >= static_cast<int>(m_folders.size())) return;
    const auto i = static_cast<std::size_t>(index);
    const QString chosen =
        m_ctx.dialogs.pickFolder(this, qs(kBrowsePrompts[i]), qs(BrowseStartFolder(m_ctx.session, i)));
    // An empty answer leaves the box as it was.
    if (chosen.isEmpty()) return;
    // A trailing slash is added only when missing: "C:/data" becomes "C:/data/", and "C:/data/"
    // stays as it is.
    m_folders[i]->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
}

void frmSet::toggleMasking() {
    // Boxes 2 and 4 of the tab: the password (PAT-NUMBER) and the A-PAT number.
    for (QLineEdit* box : {m_credentials[2], m_credentials[4]}) {
        // Each box flips on its own mode; because both begin masked in the constructor, they
        // always show or hide together.
        box->setEchoMode(box->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    }
}

void frmSet::ok() {
    std::array<std::string, 5> folders;
    std::array<std::string, 5> credentials;
    for (std::size_t i = 0; i < 5; ++i) {
        folders[i] = m_folders[i]->text().toStdString();
        credentials[i] = m_credentials[i]->text().toStdString();
    }
    SettingsDialogHost host;
    // ApplySettingsDialog puts its yes/no questions through this callback, which answers true only
    // for Yes.
    host.askCreate = [this](const std::string& question) {
        return m_ctx.dialogs.message(this, qs(question), BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes;
    };
    host.tell = [this](const std::string& text) { m_ctx.dialogs.message(this, qs(text), BoxIcon::Exclamation); };
    // When the apply fails, the dialog stays open with the user's edits kept.
    if (ApplySettingsDialog(m_ctx.session, folders, credentials, host)) accept();
}

}  // namespace velbrook::gui
