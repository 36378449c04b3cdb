#include <windows.h>

#include "bench/Burst.h"

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"

#include <cstdio>
#include <vector>

namespace {

// One pass of the watch loop: when it began, how long it took with its wait, and whether it
// waited on the folder's change notification or slept instead.
struct PassMark {
    double beganMs;
    double tookMs;
    bool onNotification;
};

// When the burst's files were written, and the passes the watch loop made meanwhile and after.
struct BurstFigures {
    int files; // written
    double firstWrittenMs;
    double lastWrittenMs;
    std::vector<PassMark> passes;
    bool settled; // the last pass's wait on the notification ran out: the folder was quiet
};

// What the writing thread is given and gives back; nothing of it goes through operator new.
struct Writer {
    const char* folder;
    double startMs;
    int written;
    double firstWrittenMs;
    double lastWrittenMs;
};

void SleepUntil(double momentMs)
{
    const double left = momentMs - NowInMilliseconds();
    if (left > 0)
        Sleep(static_cast<DWORD>(left));
}

bool WriteNewFile(const char* folder, int index)
{
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\burst%04d.exe", folder, index);
    const HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool done = WriteFile(file, "MZ", 2, &written, nullptr) != FALSE;
    CloseHandle(file);
    return done;
}

const int kFiles = 1000;
const double kBurstMs = 10000;

// Each file at its own moment, evenly over the burst, so that a slow write does not bunch the
// rest together.
DWORD WINAPI WriteBurst(void* parameter)
{
    Writer& writer = *static_cast<Writer*>(parameter);
    for (int i = 0; i < kFiles; ++i) {
        SleepUntil(writer.startMs + i * kBurstMs / kFiles);
        writer.written += WriteNewFile(writer.folder, i);
        if (i == 0)
            writer.firstWrittenMs = NowInMilliseconds();
    }
    writer.lastWrittenMs = NowInMilliseconds();
    return 0;
}

bool IsDone(HANDLE thread) { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

const int32_t kCheckTime = 30;

// A pass that began after the last file and whose wait on the notification took the whole
// CheckTime: nothing changed any more.
bool WaitRanOut(const PassMark& pass, double lastWrittenMs)
{
    return pass.beganMs > lastWrittenMs && pass.onNotification && pass.tookMs >= kCheckTime * 1000.0;
}

// The first pass is under way, and waiting, before the first file comes.
const double kFirstFileAfterMs = 1000;
// A loop that is still passing this long after the last file never settles; the bench goes on.
const double kGiveUpAfterMs = 120000;

BurstFigures RunBurst(const std::string& folder, const CString& settingsPath)
{
    BurstFigures figures{};
    WatchState state = StateFor(folder, settingsPath, 0, kCheckTime);
    Writer writer{ folder.c_str(), NowInMilliseconds() + kFirstFileAfterMs, 0, 0, 0 };
    const HANDLE thread = CreateThread(nullptr, 0, WriteBurst, &writer, 0, nullptr);
    for (;;) {
        const double began = NowInMilliseconds();
        RunWatchPass(state);
        figures.passes.push_back({ began, NowInMilliseconds() - began, state.folderChanges.IsOpen() });
        if (!IsDone(thread))
            continue;
        figures.settled = WaitRanOut(figures.passes.back(), writer.lastWrittenMs);
        if (figures.settled || NowInMilliseconds() - writer.lastWrittenMs > kGiveUpAfterMs)
            break;
    }
    CloseHandle(thread);
    figures.files = writer.written;
    figures.firstWrittenMs = writer.firstWrittenMs;
    figures.lastWrittenMs = writer.lastWrittenMs;
    return figures;
}

void PrintBurst(const BurstFigures& figures)
{
    std::printf("\nBurst: %d new files (*.exe, never offered) written over %.1f s "
                "into the watched folder, while the\n",
                figures.files, (figures.lastWrittenMs - figures.firstWrittenMs) / 1000.0);
    std::printf("watch loop runs on it with CheckTime 30 (s from the first file written)\n");
    std::printf("   pass   began   took   waited on\n");
    int afterFirstFile = 0;
    for (std::size_t i = 0; i < figures.passes.size(); ++i) {
        const PassMark& pass = figures.passes[i];
        std::printf("  %5d  %+6.2f  %5.2f   %s\n", static_cast<int>(i + 1),
                    (pass.beganMs - figures.firstWrittenMs) / 1000.0, pass.tookMs / 1000.0,
                    pass.onNotification ? "the notification" : "a plain sleep");
        afterFirstFile += pass.beganMs > figures.firstWrittenMs;
    }
    const PassMark& last = figures.passes.back();
    std::printf("  passes begun after the first file: %d\n", afterFirstFile);
    std::printf("  the last pass began %.2f s after the last file was written; %s\n",
                (last.beganMs - figures.lastWrittenMs) / 1000.0,
                figures.settled ? "its wait on the notification ran out after 30 s: the folder was quiet"
                                : "the loop did NOT settle");
}

} // namespace

void MeasureBurst(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Burst");
    PrintBurst(RunBurst(folder.Path(), settingsPath));
}
