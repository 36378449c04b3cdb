#include "OwnFiles.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <cstring>

namespace {

bool StartsWithNoCase(const char* text, const char* start, size_t length)
{
    return StrNICmp(text, start, length) == 0;
}

bool IsSettingsFileName(const char* name, const char* settingsName)
{
    const size_t settingsLength = std::strlen(settingsName);
    const size_t length = std::strlen(name);
    if (length < settingsLength || !StartsWithNoCase(name, settingsName, settingsLength))
        return false;
    if (length == settingsLength)
        return true;
    return name[settingsLength] == '.' && length >= settingsLength + 4 &&
           StartsWithNoCase(name + length - 4, ".tmp", 4);
}

} // namespace

COwnFiles::COwnFiles(const CString& settingsPath, const CString& searchPattern)
    : m_settingsFolder(settingsPath.Left(settingsPath.ReverseFind('\\') + 1)),
      m_settingsName(static_cast<const char*>(settingsPath) + m_settingsFolder.GetLength()),
      m_watchedFolder(FolderOfArgument(searchPattern))
{
}

// Names first: they cost nothing, and almost never match.
bool COwnFiles::Holds(const FindData& entry) const
{
    return IsSettingsFileName(entry.name, m_settingsName) && IsSameFolder(m_watchedFolder, m_settingsFolder);
}
