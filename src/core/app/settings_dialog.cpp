/*
 * Turns what the user typed into the settings dialog's five folder boxes and five credential boxes
 * into stored settings. Each folder box is normalised by FolderBoxValue. Windows-only paths are
 * refused, and a missing folder is created or dropped through the host's callbacks. All five
 * values go to the settings file in one Apply before Settings::Dir is rebuilt from them. The
 * credentials then go to the session's credential store, and BrowseStartFolder later reads the Dir
 * values written here.
 */
#include "core/app/settings_dialog.h"

#include <filesystem>
#include <system_error>

#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/store/store_layout.h"

namespace velbrook {

const std::array<std::string_view, 5> kBrowsePrompts{
    "レースデータ保存先を選択してください。", "マスタデータ保存先を選択してください。",
    "速報データ保存先を選択してください。", "ベットファイル保存先を選択してください。",
    "ログファイル保存先を選択してください。"};

const std::array<std::string_view, 5> kFolderCaptions{"レースデータ保存先", "マスタデータ保存先", "オッズデータ保存先",
                                                      "BETファイル保存先", "LOGファイル保存先"};

// In Settings::Private order (INET-ID, PAT-ID, PAT-NUMBER, P-ARS, A-PAT).
const std::array<std::string_view, 5> kCredentialCaptions{"INET-ID", "PAT加入者番号", "PATパスワード", "P-ARS番号",
                                                          "A-PAT番号"};

namespace {

// Only space, tab, CR and LF count as blanks. An all-blank text gives "", and "  a b " gives "a b"
// (b=2, e=4, length 3).
std::string trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

bool isDirectory(const std::string& path) {
    // The error_code overload reports an unreadable or missing path as not a directory instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

bool IsWindowsFolder(std::string_view v) {
    // Any ASCII letter followed by ':' counts, so "c:data" is treated like "C:\\data".
    bool drive = v.size() >= 2 && ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z')) && v[1] == ':';
    return drive || v.starts_with("\\\\");
}

std::string FolderBoxValue(std::string_view typed) {
    std::string v = trim(typed);
    if (v.empty()) return v;
    // The separator matches the path's kind: " data " becomes "data/", while "C:\\x" becomes
    // "C:\\x\\".
    if (v.back() != '/' && v.back() != '\\') v += IsWindowsFolder(v) ? '\\' : '/';
    // A box holding only a separator (or one just added to nothing) becomes empty, so the folder
    // falls back to its default.
    if (v == "/" || v == "\\") return {};
    return v;
}

bool ApplySettingsDialog(Session& session, const std::array<std::string, 5>& folderBoxes,
                         const std::array<std::string, 5>& credentialBoxes, const SettingsDialogHost& host) {
    // A host without a tell callback simply drops the messages.
    auto tell = [&](const std::string& text) {
        if (host.tell) host.tell(text);
    };
    const std::string programFolder = session.programFolder();
    std::array<std::string, 5> stored;
    std::vector<IniEdit> edits;
    for (std::size_t i = 0; i < folderBoxes.size(); ++i) {
        std::string v = FolderBoxValue(folderBoxes[i]);
        // FolderBoxValue keeps Windows paths, so this is where they are turned away.
        if (!v.empty() && IsWindowsFolder(v)) {
            // No such folder can exist here, and creating it would make a strange local name.
            tell(v + "フォルダが見つかりません");
            v.clear();
        }
        if (!v.empty()) {
            // The value kept for the file stays v as typed; only the existence check and the
            // creation use the resolved path.
            std::string resolved = FolderFromSetting(i, v, session.homeDirectory(), programFolder);
            if (!isDirectory(resolved)) {
                const std::string question = v + "フォルダが見つかりません\r\n" + v + "フォルダを作成しますか";
                // A host with no askCreate callback counts as a No, so the box is stored empty.
                if (host.askCreate && host.askCreate(question)) {
                    MakeDirectory(resolved);
                } else {
                    v.clear();
                }
            }
        }
        stored[i] = v;
        // Every box writes its key, even when empty, so clearing a box replaces whatever the file
        // held before.
        edits.push_back({"Dir Directory", std::string(kDirKeys[i]), v});
    }
    // Nothing in Settings or the credential store has changed yet when this fails, so the dialog
    // can stay open with everything as it was.
    if (!session.ini().Apply(edits)) {
        tell("設定ファイルに書き込めません: " + session.ini().lastError());
        return false;
    }
    Settings& s = session.settings();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Dir is rebuilt from the stored values, so a refused or cleared box takes what
        // FolderFromSetting gives for "" at once.
        s.Dir[i] = FolderFromSetting(i, stored[i], session.homeDirectory(), programFolder);
    }

    std::string why;
    CredentialStore& store = session.credentials();
    if (!saveCredentials(store, credentialBoxes, s.Private, &why)) {
        tell("PATの設定を保存できません (" + store.name() + "): " + why);
    } else if (store.persistent()) {
        // The keyring now holds the newest values: a legacy value left in the file would win over
        // them at the next start.
        std::vector<IniEdit> removals;
        for (std::string_view key : kCredentialKeys) {
            if (session.ini().HasKey("Private", key)) removals.push_back({"Private", std::string(key), std::nullopt});
        }
        // Failing to remove the old keys is only reported; the OK still succeeds.
        if (!removals.empty() && !session.ini().Apply(removals)) {
            tell("設定ファイルの以前のPATの設定を削除できません: " + session.ini().lastError());
        }
    }
    // Runs after Dir is updated, so the refresh sees the new folders.
    session.refreshFolders();
    return true;
}

std::string BrowseStartFolder(const Session& session, std::size_t index) {
    // The loop strips every trailing '/' but keeps a lone "/": "/a/b//" gives "/a/b". Trailing
    // backslashes are left as they are.
    std::string d = session.settings().Dir.at(index);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

}  // namespace velbrook
