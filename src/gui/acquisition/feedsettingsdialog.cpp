/*
 * Edits the feed settings file in a modal dialog. The constructor loads the file once and fills
 * two folder boxes and a four-entry key-state list from it, and OK is wired to save. save rereads
 * the file and overlays only the three edited fields. It refuses empty folders, writes the file,
 * and accepts only when the write succeeds. Run wraps the whole exchange, giving 0 for accept and
 * -2 otherwise.
 */
#include "gui/acquisition/feedsettingsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/convert.h"
#include "gui/widgets/dialogs.h"

namespace velbrook::gui {
namespace {

// The order must match the four combo items added in the constructor, because both the constructor
// and save map a combo index to a state through this array; index 2 means Expired.
constexpr std::array<ServiceKeyState, 4> kKeyStates{ServiceKeyState::Ok, ServiceKeyState::Missing,
                                                    ServiceKeyState::Expired, ServiceKeyState::Invalid};

}  // namespace

FeedSettingsDialog::FeedSettingsDialog(std::filesystem::path settingsFile, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      m_file(std::move(settingsFile)),
      m_dialogs(dialogs),
      m_settings(loadFeedSettings(m_file)),
      m_feedFolder(new QLineEdit(qs(m_settings.feedFolder), this)),
      m_savePath(new QLineEdit(qs(m_settings.savePath), this)),
      m_serviceKey(new QComboBox(this)) {
    setObjectName(QStringLiteral("FeedSettingsDialog"));
    setWindowTitle(QStringLiteral("JV-Link 設定（フィード）"));
    setModal(true);

    // The items are added in kKeyStates order. A stored state that is not in the array leaves the
    // combo at index 0, the first item added.
    m_serviceKey->addItem(QStringLiteral("有効 (ok)"));
    m_serviceKey->addItem(QStringLiteral("未設定 (missing)"));
    m_serviceKey->addItem(QStringLiteral("期限切れ (expired)"));
    m_serviceKey->addItem(QStringLiteral("無効 (invalid)"));
    for (std::size_t i = 0; i < kKeyStates.size(); ++i) {
        if (kKeyStates[i] == m_settings.serviceKey) m_serviceKey->setCurrentIndex(static_cast<int>(i));
    }

    auto* form = new QFormLayout;
    // Builds a line edit with a browse button. The folder picker opens at the box's current text,
    // and an empty result, as from cancelling, keeps the old text.
    auto folderRow = [this](QLineEdit* box, const QString& title) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        auto* pick = new QPushButton(QStringLiteral("参照"), this);
        connect(pick, &QPushButton::clicked, this, [this, box, title] {
            const QString chosen = m_dialogs.pickFolder(this, title, box->text());
            if (!chosen.isEmpty()) box->setText(chosen);
        });
        row->addWidget(pick);
        return row;
    };
    form->addRow(QStringLiteral("フィードフォルダ"), folderRow(m_feedFolder, QStringLiteral("フィードフォルダ")));
    form->addRow(QStringLiteral("保存先 (m_savepath)"), folderRow(m_savePath, QStringLiteral("保存先")));
    form->addRow(QStringLiteral("サービスキー"), m_serviceKey);

    // Shows m_file exactly as it was given, so the user can see which folder relative entries
    // count from.
    auto* note = new QLabel(QStringLiteral("相対パスはこの設定ファイルのフォルダから数えます:\n%1")
                                .arg(QString::fromStdString(m_file.string())),
                            this);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to save rather than accept, so the dialog stays open when validation or the write
    // fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &FeedSettingsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // The width is fixed at 520 pixels, and the height comes from the layout's size hint.
    resize(520, sizeHint().height());
}

void FeedSettingsDialog::save() {
    // Reread so that what another program changed in the file meanwhile (faults, clock) stays.
    FeedSettings s = loadFeedSettings(m_file);
    s.feedFolder = m_feedFolder->text().trimmed().toStdString();
    s.savePath = m_savePath->text().trimmed().toStdString();
    // currentIndex is -1 when nothing is selected, and clamping maps that to index 0, which is Ok.
    // at() throws for any index past 3.
    s.serviceKey = kKeyStates.at(static_cast<std::size_t>(std::max(0, m_serviceKey->currentIndex())));
    // The check runs after trimming, so a box holding only spaces counts as empty. Nothing is
    // written then, and the dialog stays open.
    if (s.feedFolder.empty() || s.savePath.empty()) {
        m_dialogs.message(this, QStringLiteral("フォルダを入力してください"), BoxIcon::Exclamation);
        return;
    }
    std::string error;
    if (!saveFeedSettings(m_file, s, &error)) {
        m_dialogs.message(this, qs(error), BoxIcon::Critical);
        return;
    }
    // m_settings takes the new values only after a successful write.
    m_settings = s;
    accept();
}

std::int32_t FeedSettingsDialog::Run(const std::filesystem::path& settingsFile, Dialogs& dialogs, QWidget* parent) {
    FeedSettingsDialog dialog(settingsFile, dialogs, parent);
    // Any result other than Accepted gives -2, including closing from the title bar.
    return dialog.exec() == QDialog::Accepted ? 0 : -2;
}

}  // namespace velbrook::gui
