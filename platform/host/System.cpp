#include "StandIns.h"

#include "platform/System.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

static std::vector<const char*> s_argumentPointers;

CommandLineArgs GetCommandLineArgs()
{
    s_argumentPointers.clear();
    for (const std::string& argument : StandIns().arguments)
        s_argumentPointers.push_back(argument.c_str());
    return { static_cast<int>(s_argumentPointers.size()), s_argumentPointers.data() };
}

int StrNICmp(const char* left, const char* right, size_t count) { return strncasecmp(left, right, count); }

void SleepMilliseconds(DWORD milliseconds)
{
    StandIns().sleeps.push_back(milliseconds);
    StandIns().ticks += milliseconds;
}

bool FlushToDisk(FILE* file) { return !StandIns().flushFails && std::fflush(file) == 0; }

bool ReplaceFileWith(const char* source, const char* target)
{
    StandIns().replacedWith.push_back(source);
    switch (StandIns().replace) {
    case HostStandIns::Replace::FailsKeepingTarget:
        return false;
    case HostStandIns::Replace::FailsRemovingTarget:
        std::remove(target);
        return false;
    case HostStandIns::Replace::Renames:
        break;
    }
    if (std::rename(source, target) != 0)
        return false;
    if (StandIns().whenReplaced)
        StandIns().whenReplaced(source);
    return true;
}

// Whatever is at the name, a link too, keeps it from being made: as the real one, never through
// a link. The stand-in need not close the race between the look and the open.
FILE* CreateNewFile(const char* path)
{
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
        return nullptr;
    return std::fopen(path, "wb");
}

uint64_t UnguessableNumber()
{
    std::deque<uint64_t>& known = StandIns().unguessableNumbers;
    // Opened once, not for each number: the simulation writes the settings file thousands of times.
    thread_local std::random_device device;
    if (known.empty())
        return (uint64_t{ device() } << 32) | device();
    const uint64_t number = known.front();
    known.pop_front();
    return number;
}

// "*" stands for any run of characters, as in the patterns the program hands the system.
static bool Matches(const char* name, const char* pattern)
{
    if (*pattern == '*')
        return Matches(name, pattern + 1) || (*name && Matches(name + 1, pattern));
    return *pattern == *name && (!*name || Matches(name + 1, pattern + 1));
}

// The same on both systems that run the tests: the files of the pattern's folder whose names match.
std::vector<FileFound> FindFiles(const char* pattern)
{
    namespace fs = std::filesystem;
    std::vector<FileFound> files;
    const std::string text = pattern;
    const size_t separator = text.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? "" : text.substr(0, separator + 1);
    const std::string names = text.substr(folder.size());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        struct stat status {};
        const std::string path = folder + name;
        // A link is no file the program wrote.
        if (Matches(name.c_str(), names.c_str()) && fs::is_regular_file(fs::symlink_status(path, error)) &&
            stat(path.c_str(), &status) == 0)
            files.push_back({ path, static_cast<int64_t>(status.st_mtime) });
    }
    return files;
}
