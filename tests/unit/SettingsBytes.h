#pragma once
#include <cstdint>
#include <string>

// The settings file exactly as the program writes it, byte for byte.
inline std::string SettingsBytes(const std::string& dir, int64_t lastTime, int32_t checkTime)
{
    std::string text = "<?xml version=\"1.0\"?>\n"
                       " <Velkaron>\n";
    text += " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n";
    text += "  <Dir>" + dir + "</Dir>\n";
    text += "  <LastTime>" + std::to_string(lastTime) + "</LastTime>\n";
    text += "  <CheckTime>" + std::to_string(checkTime) + "</CheckTime>\n";
    return text + " </Velkaron>\n";
}
