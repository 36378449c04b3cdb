#include <windows.h>

#include "bench/Burst.h"

#include "app/WatchLoop.h"
#include "bench/Stopwatch.h"

#include <cstdio>

namespace {

const int kFiles = 1000;
const double kBurstMs = 10000;
// The first pass is under way, and waiting, before the first file comes.
const double kFirstFileAfterMs = 1000;
const int32_t kCheckTime = 30;
// A loop that is still passing this long after the last file never settles; the bench goes on.
const double kGiveUpAfterMs = 120000;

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
    const HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool done = WriteFile(file, "MZ", 2, &written, nullptr) != FALSE;
    CloseHandle(file);
    return done;
}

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

WatchState BurstStateFor(const std::string& folder, const CString& settingsPath)
{
    WatchState state;
    state.settings.Dir = (folder + "\\").c_str();
    state.settings.CheckTime = kCheckTime;
    state.settingsPath = settingsPath;
    state.searchPattern = state.settings.Dir + "*";
    return state;
}

bool IsDone(HANDLE thread) { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

// A pass that began after the last file and whose wait on the notification took the whole
// CheckTime: nothing changed any more.
bool WaitRanOut(const PassMark& pass, double lastWrittenMs)
{
    return pass.beganMs > lastWrittenMs && pass.onNotification && pass.tookMs >= kCheckTime * 1000.0;
}

} // namespace

BurstFigures RunBurst(const std::string& folder, const CString& settingsPath)
{
    BurstFigures figures{};
    WatchState state = BurstStateFor(folder, settingsPath);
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
