#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velbrook {

// Calls visit(name, isFolder) for every entry of folder ("." and ".." left out), in the order the
// file system lists them, until visit returns false. Returns false when the folder cannot be
// listed. The names are views valid during the call only: a scan that keeps few of many names
// (a day folder holds hundreds of files) pays for no copies of the rest.
bool WalkFolder(const std::string& folder, const std::function<bool(std::string_view name, bool isFolder)>& visit);

}  // namespace velbrook
