#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

class Session;

// The value of a folder box as OK takes it: trimmed, a trailing '/' added ("\\" also counts as
// one), and "" for a box holding only the separator.
std::string FolderBoxValue(std::string_view typed);

// True for a path that only means something on Windows (a drive letter or \\server).
bool IsWindowsFolder(std::string_view value);

// What the settings dialog's OK asks the user and tells them.
struct SettingsDialogHost {
    // "<v>フォルダが見つかりません\r\n<v>フォルダを作成しますか" with Yes and No: true for Yes.
    std::function<bool(const std::string& question)> askCreate;
    // A problem that did not stop the OK (a refused path, the credential store unreachable).
    std::function<void(const std::string& text)> tell;
};

// OK of the settings dialog: the five folder boxes and the five credential boxes as typed.
//
// Each folder value goes to [Dir Directory] and Settings::Dir; one that names no existing folder
// is created after a Yes and stored empty after a No (it then takes its default, in memory at
// once and at the next start from the file). The credentials go to the credential store, never
// to the settings file, and are held for the run as typed even when the store refuses them; once
// a persistent store has taken them, legacy [Private] values are removed from the file so they
// cannot win over the newer ones at the next start. The folders of the session are refreshed. Returns false when the
// settings file could not be written (the dialog stays open then).
bool ApplySettingsDialog(Session& session, const std::array<std::string, 5>& folderBoxes,
                         const std::array<std::string, 5>& credentialBoxes, const SettingsDialogHost& host);

// The folder to start the picker of box `index` at: Settings::Dir without its trailing '/'.
std::string BrowseStartFolder(const Session& session, std::size_t index);

// The picker's prompts and the folder frames' captions, in box order.
extern const std::array<std::string_view, 5> kBrowsePrompts;
extern const std::array<std::string_view, 5> kFolderCaptions;
extern const std::array<std::string_view, 5> kCredentialCaptions;

}  // namespace velbrook
