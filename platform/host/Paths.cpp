#include "StandIns.h"

#include "platform/Paths.h"

#include <algorithm>
#include <strings.h>

namespace {

// The same folder however it is spelled: case, slashes, "." steps, relative to the working folder.
std::string Normalised(const std::string& path)
{
    std::string full = path.size() > 1 && path[1] == ':' ? path : StandIns().workingFolder + path;
    std::replace(full.begin(), full.end(), '/', '\\');
    if (full.empty() || full.back() != '\\')
        full += '\\';
    for (size_t dot; (dot = full.find("\\.\\")) != std::string::npos;)
        full.erase(dot, 2);
    return full;
}
}

bool IsSameFolder(const char* first, const char* second)
{
    return strcasecmp(Normalised(first).c_str(), Normalised(second).c_str()) == 0;
}

bool FindFolderOfDir(const CString& dir, CString& folder)
{
    const auto found = StandIns().foldersOfUtf8Dirs.find(std::string(dir));
    folder = found != StandIns().foldersOfUtf8Dirs.end() ? CString(found->second.c_str()) : dir;
    const std::vector<std::string>& missing = StandIns().dirsOfNoFolder;
    return std::find(missing.begin(), missing.end(), std::string(dir)) == missing.end();
}
