/*
 * Tests for the settings dialog `frmSet` on a fresh `GuiStore` fixture. Each slot builds its own
 * fixture and dialog, then drives the text boxes and buttons or calls `ok()` and `browse()`
 * directly. It then checks what reached the session's ini file, its folder settings and its
 * credential store, and which message boxes and folder pickers the fixture recorded. Message-box
 * answers and picked folders are queued on `g.dialogs` before the action that consumes them.
 */
#include "gui/app/frmset.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }
QString qs(const std::string& s) { return QString::fromStdString(s); }
// Reads the settings file as raw bytes, so a test can search the text itself rather than going
// through `ReadIni`.
std::string iniText(Session& s) {
    std::string bytes;
    readWholeFile(s.IniPath(), bytes);
    return bytes;
}

}  // namespace

class FrmSetTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void showsTheFoldersAndHidesThePatTab() {
        guitest::GuiStore g;
        frmSet d(g.ctx);
        QCOMPARE(d.windowTitle(), qs("初期設定"));
        QCOMPARE(d.folderBox(0).text(), qs(g.store.folders().race));
        QCOMPARE(d.folderBox(3).text(), qs(g.store.folders().bet));
        QCOMPARE(d.tabs().count(), 2);
        QVERIFY(d.tabs().isTabVisible(0));
        // Two tabs exist but the second is hidden, so the folder tab is the only one shown.
        QVERIFY(!d.tabs().isTabVisible(1));
        QCOMPARE(d.tabs().currentIndex(), 0);
    }

    void typedFolderIsStoredWithItsTrailingSeparator() {
        guitest::GuiStore g;
        const std::filesystem::path race = g.store.root() / "Race";
        std::filesystem::create_directories(race);
        frmSet d(g.ctx);
        d.folderBox(0).setText(qs(race.string()));  // typed without the separator
        QTest::mouseClick(d.findChild<QPushButton*>(qs("OKButton")), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(g.dialogs.messages.isEmpty());
        // A typed folder gains a trailing "/": "<root>/Race" is stored as "<root>/Race/", both
        // under key "DirDen" and in `folders().race`.
        QCOMPARE(qs(g.store.session().ini().ReadIni("Dir Directory", "DirDen")), qs(race.string() + "/"));
        QCOMPARE(qs(g.store.folders().race), qs(race.string() + "/"));
    }

    void decliningToCreateAFolderStoresItEmpty() {
        guitest::GuiStore g;
        const std::string missing = (g.store.root() / "nowhere" / "Race").string();
        frmSet d(g.ctx);
        d.folderBox(0).setText(qs(missing));
        // The No is queued before `ok()` so the "create the folder?" question consumes it. The
        // message names the path with its "/" twice, joined by "\r\n".
        g.dialogs.answers.enqueue(BoxAnswer::No);
        d.ok();
        QCOMPARE(g.dialogs.messages.size(), 1);
        QCOMPARE(g.dialogs.messages[0],
                 qs(missing + "/フォルダが見つかりません\r\n" + missing + "/フォルダを作成しますか"));
        QCOMPARE(g.dialogs.icons[0], BoxIcon::Question);
        QVERIFY(!std::filesystem::exists(missing));
        // Declining still writes the key, only with an empty value.
        QVERIFY(g.store.session().ini().HasKey("Dir Directory", "DirDen"));
        QCOMPARE(qs(g.store.session().ini().ReadIni("Dir Directory", "DirDen")), QString());

        // Saying yes creates it with its parents.
        frmSet again(g.ctx);
        again.folderBox(0).setText(qs(missing));
        g.dialogs.answers.enqueue(BoxAnswer::Yes);
        again.ok();
        QVERIFY(std::filesystem::is_directory(missing));
        QCOMPARE(qs(g.store.folders().race), qs(missing + "/"));
    }

    void browsingFillsTheBoxAndCancellingLeavesIt() {
        guitest::GuiStore g;
        frmSet d(g.ctx);
        const QString before = d.folderBox(2).text();
        // With no folder queued the picker returns nothing, which acts as a cancel; its title is
        // recorded all the same.
        d.browse(2);  // cancelled: nothing queued
        QCOMPARE(d.folderBox(2).text(), before);
        QCOMPARE(g.dialogs.pickerTitles, QStringList{qs("速報データ保存先を選択してください。")});
        g.dialogs.folders.enqueue(qs("/srv/odds"));
        QTest::mouseClick(d.findChild<QPushButton*>(qs("Command1_2")), Qt::LeftButton);
        // A picked folder gets the same trailing separator as a typed one.
        QCOMPARE(d.folderBox(2).text(), qs("/srv/odds/"));
    }

    void cancelWritesNothing() {
        guitest::GuiStore g;
        frmSet d(g.ctx);
        // A cleared folder and a typed credential must both be discarded: Cancel creates no ini
        // file and stores no INET-ID.
        d.folderBox(0).clear();
        d.credentialBox(0).setText(qs("abc"));
        QTest::mouseClick(d.findChild<QPushButton*>(qs("CancelButton")), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!std::filesystem::exists(g.store.session().IniPath()));
        QVERIFY(!g.store.session().credentials().load("INET-ID"));
    }

    void isAFixedToolWindow() {
        guitest::GuiStore g;
        frmSet d(g.ctx);
        QCOMPARE(d.windowType(), Qt::Tool);
        QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
        // Equal minimum and maximum sizes make the window non-resizable.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(d.isModal());
    }

    void credentialBoxesSayWhenTheStoreKeepsNothing() {
        // The fixture's store is the in-memory one.
        guitest::GuiStore g;
        QVERIFY(!g.store.session().credentials().persistent());
        frmSet d(g.ctx);
        QCOMPARE(d.storeNotice().text(), qs(CredentialStoreNotice(g.store.session().credentials())));
        QVERIFY(!d.storeNotice().text().isEmpty());
        QVERIFY(!d.storeNotice().isHidden());
        // The notice shares the container that holds the credential boxes' frames, which makes the
        // overlap check below meaningful.
        QCOMPARE(d.storeNotice().parentWidget(), d.credentialBox(0).parentWidget()->parentWidget());
        // The note does not cover any credential box.
        const QRect note = d.storeNotice().geometry();
        for (int i = 0; i < 5; ++i) {
            const QWidget* frame = d.credentialBox(i).parentWidget();
            QVERIFY(!note.intersects(frame->geometry()));
        }

        // A keyring that keeps them: no note.
        Session kept(g.store.root().string(), g.store.root().string(), std::make_unique<MemoryCredentialStore>(true),
                     g.store.session().clock());
        kept.load();
        // Reuses the fixture's dialogs and `makeJvLink`, so only the credential store differs.
        AppContext ctx{kept, g.dialogs, g.ctx.makeJvLink, false};
        frmSet withKeyring(ctx);
        QVERIFY(withKeyring.storeNotice().text().isEmpty());
        QVERIFY(withKeyring.storeNotice().isHidden());
    }

    void credentialsGoToTheStoreAndMaskingToggles() {
        guitest::GuiStore g;
        // Five private values, one per credential box. Box 2 shows "9999", which is saved under
        // "PAT-NUMBER".
        g.store.session().settings().Private = {"OLDINET", "11112222", "9999", "ars", ""};
        frmSet d(g.ctx);
        QCOMPARE(d.credentialBox(0).text(), qs("OLDINET"));
        // Boxes 2 and 4 are masked; the button unmasks both and masks both again.
        QCOMPARE(d.credentialBox(2).echoMode(), QLineEdit::Password);
        QCOMPARE(d.credentialBox(4).echoMode(), QLineEdit::Password);
        QCOMPARE(d.credentialBox(1).echoMode(), QLineEdit::Normal);
        auto* toggle = d.findChild<QPushButton*>(qs("Command2"));
        toggle->click();
        QCOMPARE(d.credentialBox(2).echoMode(), QLineEdit::Normal);
        QCOMPARE(d.credentialBox(4).echoMode(), QLineEdit::Normal);
        toggle->click();
        QCOMPARE(d.credentialBox(2).echoMode(), QLineEdit::Password);
        QCOMPARE(d.credentialBox(4).echoMode(), QLineEdit::Password);

        d.credentialBox(0).setText(qs("newinet7"));
        // Keeps folder box 0 at the store's own race folder so `ok()` does not stop at a folder
        // question.
        d.folderBox(0).setText(qs(g.store.folders().race));
        d.ok();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The typed "newinet7" is saved upper-cased as "NEWINET7".
        QCOMPARE(g.store.session().credentials().load("INET-ID"), std::optional<std::string>("NEWINET7"));
        QCOMPARE(g.store.session().credentials().load("PAT-NUMBER"), std::optional<std::string>("9999"));
        const std::string ini = iniText(g.store.session());
        // Neither the new ID nor its key name appears in the ini text, so credentials are kept
        // only in the credential store.
        QVERIFY(ini.find("NEWINET") == std::string::npos);
        QVERIFY(ini.find("INET-ID") == std::string::npos);
    }
};

VELBROOK_GUI_TEST_MAIN(FrmSetTest)
#include "frmset_test.moc"
