#include "settings/WatchSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Apart from the other tests of the settings file, which also run as the Windows program sees
// them: a process killed from outside is made with fork, which only the host has.
namespace {

// A writer killed at a random moment leaves the settings of one save or the other, never less.
TEST(WriteSettings, KilledWriterLeavesOldOrNewFile)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    const std::string first = ReadBytes(path);
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000001, 30);
    const std::string second = ReadBytes(path);

    std::mt19937 random(20261222);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t writer = fork();
        if (writer == 0) {
            for (int32_t time = 1700000000;; time = time == 1700000000 ? 1700000001 : 1700000000)
                SaveSettings(path.c_str(), "C:\\Faxe\\", time, 30);
        }
        usleep(std::uniform_int_distribution<useconds_t>(100, 20000)(random));
        ::kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string left = ReadBytes(path);
        EXPECT_TRUE(left == first || left == second) << "after kill " << kill << ": " << left;
    }
}

} // namespace
