#include "StandIns.h"

#include "platform/System.h"

#include <fcntl.h>
#include <glob.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

bool FlushToDisk(FILE* file)
{
    return !StandIns().flushFails && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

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
    return std::rename(source, target) == 0;
}

FILE* CreateNewFile(const char* path)
{
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor == -1)
        return nullptr;
    FILE* opened = fdopen(descriptor, "wb");
    if (!opened)
        close(descriptor);
    return opened;
}

uint64_t UnguessableNumber()
{
    std::deque<uint64_t>& known = StandIns().unguessableNumbers;
    if (known.empty())
        return (uint64_t{ std::random_device()() } << 32) | std::random_device()();
    const uint64_t number = known.front();
    known.pop_front();
    return number;
}

std::vector<FileFound> FindFiles(const char* pattern)
{
    std::vector<FileFound> files;
    glob_t found{};
    if (glob(pattern, 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat status {};
            if (lstat(found.gl_pathv[i], &status) == 0 && S_ISREG(status.st_mode))
                files.push_back({ found.gl_pathv[i], static_cast<int64_t>(status.st_mtime) });
        }
    }
    globfree(&found);
    return files;
}
