// Feeds arbitrary bytes to the settings reader, as a damaged or foreign settings file would, and
// checks that whatever settings the writer writes, the reader reads back.
#include "settings/WatchSettings.h"

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The settings file that the writer writes, in a folder of the process's own, removed at exit;
// on a memory file system where there is one, as the writer pushes every file through to the disk.
class CTempSettingsFile {
public:
    CTempSettingsFile()
    {
        char folder[] = "/dev/shm/velkaron-fuzz-XXXXXX";
        char fallback[] = "/tmp/velkaron-fuzz-XXXXXX";
        const char* made = mkdtemp(folder);
        if (!made)
            made = mkdtemp(fallback);
        if (!made)
            __builtin_trap(); // nowhere to write: the check cannot run
        m_folder = made;
        m_path = m_folder + "/Velkaron.vlk";
    }
    ~CTempSettingsFile()
    {
        std::remove(m_path.c_str());
        std::remove((m_path + ".tmp").c_str());
        std::remove(m_folder.c_str());
    }
    CTempSettingsFile(const CTempSettingsFile&) = delete;
    CTempSettingsFile& operator=(const CTempSettingsFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_folder;
    std::string m_path;
};

// fmemopen cannot open an empty buffer, and an empty file must read as one.
FILE* OpenBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

void ReadArbitraryBytes(const uint8_t* data, size_t size)
{
    FILE* file = OpenBytes(data, size);
    if (!file)
        return;
    WatchSettings settings;
    LoadSettings(file, settings);
    std::fclose(file);
}

// The input's first eight bytes give LastTime and CheckTime, the rest Dir. The file holds Dir
// between tags, one line, so a Dir with "<", a line break or NUL cannot come back whole; nor can
// one longer than a Windows path, which the reader need not take in one piece.
constexpr size_t kLongestDir = 260;

bool DeriveSettings(const uint8_t* data, size_t size, int32_t (&numbers)[2], std::string& dir)
{
    const size_t numberBytes = std::min(size, sizeof numbers);
    std::memcpy(numbers, data, numberBytes);
    dir.assign(reinterpret_cast<const char*>(data) + numberBytes, size - numberBytes);
    return dir.size() <= kLongestDir && dir.find_first_of(std::string("<\n\0", 3)) == std::string::npos;
}

void CheckWrittenSettingsReadBack(const uint8_t* data, size_t size)
{
    int32_t numbers[2] = {};
    std::string dir;
    if (!DeriveSettings(data, size, numbers, dir))
        return;
    static const CTempSettingsFile settingsFile;
    SaveSettings(settingsFile.Path(), dir.c_str(), numbers[0], numbers[1]);
    FILE* file = std::fopen(settingsFile.Path(), "rb");
    if (!file)
        __builtin_trap();
    WatchSettings read;
    LoadSettings(file, read);
    std::fclose(file);
    if (dir != static_cast<const char*>(read.Dir) || read.LastTime != numbers[0] ||
        read.CheckTime != numbers[1])
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadArbitraryBytes(data, size);
    CheckWrittenSettingsReadBack(data, size);
    return 0;
}
