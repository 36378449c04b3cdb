#include "StandIns.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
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

CString FolderIdentity(const char* folder)
{
    std::string identity = Normalised(folder);
    std::replace(identity.begin(), identity.end(), '\\', '/');
    std::transform(identity.begin(), identity.end(), identity.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return identity.c_str();
}
