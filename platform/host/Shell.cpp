#include "StandIns.h"

#include "platform/Shell.h"

#include <algorithm>
#include <strings.h>

bool IsDangerousToSystem(const CString& type)
{
    const std::vector<std::string>& types = StandIns().dangerousToSystem;
    return std::any_of(types.begin(), types.end(), [&](const std::string& dangerous) {
        return strcasecmp(type, dangerous.c_str()) == 0;
    });
}

namespace {

bool FindOpenCommand(const CString& type, OpenCommand& command)
{
    for (const auto& [registered, opens] : StandIns().openCommands) {
        if (strcasecmp(type, registered.c_str()) == 0) {
            command.line = opens.line.c_str();
            command.program = opens.program.c_str();
            return true;
        }
    }
    return false;
}

} // namespace

bool LookUpOpenCommand(const CString& type, OpenCommand& command)
{
    StandIns().typesAsked.push_back(std::string(type));
    return FindOpenCommand(type, command);
}

bool HasOpen(const CString& shellClass)
{
    OpenCommand command;
    const std::vector<std::string>& apps = StandIns().storeAppTypes;
    return FindOpenCommand(shellClass, command) ||
           std::any_of(apps.begin(), apps.end(),
                       [&](const std::string& type) { return strcasecmp(type.c_str(), shellClass) == 0; });
}

namespace {

// As ExpandEnvironmentStrings: %NAME% of a variable that is set gives its value, whatever the
// case of the name; anything else stays as it is.
std::string Expanded(const std::string& path)
{
    std::string expanded;
    size_t at = 0;
    while (at < path.size()) {
        const size_t end = path[at] == '%' ? path.find('%', at + 1) : std::string::npos;
        const auto variable =
            std::find_if(StandIns().environment.begin(), StandIns().environment.end(), [&](const auto& set) {
                return end != std::string::npos &&
                       strcasecmp(set.first.c_str(), path.substr(at + 1, end - at - 1).c_str()) == 0;
            });
        if (variable == StandIns().environment.end()) {
            expanded += path[at++];
            continue;
        }
        expanded += variable->second;
        at = end + 1;
    }
    return expanded;
}

} // namespace

void ShellOpenOnHost(const std::string& path, const std::string& shellClass)
{
    StandIns().shellOpened.push_back(shellClass.empty() ? Expanded(path) : path);
    StandIns().shellClasses.push_back(shellClass);
}

void ShellOpenFolder(const CString& folder, const CString& shellClass)
{
    ShellOpenOnHost(std::string(folder), std::string(shellClass));
    if (StandIns().whileOpening)
        StandIns().whileOpening();
}
