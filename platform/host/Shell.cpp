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

bool LookUpOpenCommand(const CString& type, OpenCommand& command)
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
