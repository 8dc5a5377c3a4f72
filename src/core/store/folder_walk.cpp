/*
 * Lists a folder's entries one at a time to a visitor callback. On Windows it uses
 * std::filesystem's directory iterator. Elsewhere it uses POSIX opendir/readdir, taking the entry
 * type from the directory record and asking fstatat when the record leaves the type unknown or
 * names a link. Both builds stop as soon as the visitor returns false, and return false only when
 * the folder cannot be opened.
 */
#include "core/store/folder_walk.h"

#if defined(_WIN32)
#include <filesystem>
#include <system_error>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace velbrook {

#if defined(_WIN32)

bool WalkFolder(const std::string& folder, const std::function<bool(std::string_view name, bool isFolder)>& visit) {
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(folder), ec), end;
    if (ec) return false;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (!visit(name, it->is_directory(kind))) break;
    }
    return true;
}

#else

bool WalkFolder(const std::string& folder, const std::function<bool(std::string_view name, bool isFolder)>& visit) {
    // An empty folder string lists the current working directory instead of failing to open.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // The file system did not say (or a link): ask, following links as a listing would.
            struct stat st {};
            // Flags 0 make fstatat follow links, so a link to a folder counts as a folder; the
            // name is resolved against the open directory handle, not the process's working
            // directory.
            isFolder = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!visit(name, isFolder)) break;
    }
    ::closedir(dir);
    return true;
}

#endif

}  // namespace velbrook
