// Measures a watch pass that finds nothing new against the bare listing it is built on, at three
// folder sizes and in the state the program is in between faxes; the memory of a first start's
// pass over new entries, with the prompt answered; a first start up to its prompt against the
// bare listing; memory and handles over a long run of passes;
// how many passes a burst of files causes; what names from the folder's notification hold at the
// bound; what files stamped ahead of the clock hold; what 100,000 files stamped in one second
// hold; and how a flood of files holds up the faxes dropped into it.
#include <windows.h>

#include "bench/BenchFolder.h"
#include "bench/Burst.h"
#include "bench/FirstStarts.h"
#include "bench/FirstStartTimes.h"
#include "bench/Flood.h"
#include "bench/LongRun.h"
#include "bench/OneSecond.h"
#include "bench/QuietPassMemory.h"
#include "bench/QuietPassTimes.h"
#include "bench/NamesAtTheBound.h"
#include "bench/StampedAhead.h"
#include "bench/WatchSetup.h"
#include "platform/afx/CWinApp.h"
#include "platform/System.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Small folders are cheap to list, so they get more repetitions against the noise of other load.
// Anzeigen hands every entry to the shell, which takes some milliseconds under Wine even where it
// finds no program to start: over 100,000 entries that pass takes about ten minutes, so it is
// measured over 10,000.
struct FolderSize {
    int entries;
    int repetitions;
    unsigned firstStarts;
    int firstStartRepetitions;
};
const FolderSize kSizes[] = { { 1000, 51, kNoFirstStart, 21 },
                              { 10000, 21, kShown, 11 },
                              { 100000, 9, kIgnored, 5 } };

// A folder of our own under the given one, or else under %TEMP%, so that nothing of the user's
// is removed with it.
std::string ScratchRoot()
{
    const CommandLineArgs args = GetCommandLineArgs();
    std::string base;
    if (args.count > 1) {
        base = args.values[1];
    } else {
        char temp[MAX_PATH];
        base.assign(temp, GetTempPathA(sizeof temp, temp));
    }
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    return base + "\\VelkaronBench";
}

// The memory measurement comes first, from the state the smaller folder left, and is the timing's
// warm-up. Each folder is gone before the next is filled.
bool MeasureSizes(const std::string& root, const CString& settingsPath, CQuietPassTimes& times,
                  CQuietPassMemory& memory, CFirstStarts& firstStarts, CFirstStartTimes& firstStartTimes)
{
    for (const FolderSize& size : kSizes) {
        CBenchFolder folder(FaxFolderPath(root, size.entries));
        if (!FillFolder(folder, size.entries))
            return false;
        WatchState state = QuietStateFor(folder, settingsPath);
        memory.MeasureOn(folder.Count(), state);
        times.MeasureOn(folder, state, size.repetitions);
        firstStarts.MeasureOn(folder, size.firstStarts);
        firstStartTimes.MeasureOn(folder, size.firstStartRepetitions);
    }
    return true;
}

} // namespace

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override
    {
        // Unbuffered, so that the figures show while the long steps run.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        CBenchFolder scratch(ScratchRoot());
        const CString settingsPath = (scratch.Path() + "\\Velkaron.vlk").c_str();
        std::printf("VelkaronBench: scratch folder %s\n", scratch.Path().c_str());

        // For quick trials of the flood alone, or of the one second alone.
        if (std::getenv("VELKARON_FLOOD_ONLY")) {
            MeasureLeftOverAtTheBound();
            MeasureFlood(scratch.Path(), settingsPath);
            return TRUE;
        }
        if (std::getenv("VELKARON_ONE_SECOND_ONLY")) {
            MeasureOneSecond(scratch.Path(), settingsPath);
            return TRUE;
        }
        CFirstStarts firstStarts(settingsPath);
        CQuietPassTimes times;
        CQuietPassMemory memory;
        CFirstStartTimes firstStartTimes(settingsPath);
        if (!firstStarts.MeasureSmall(scratch.Path()))
            return FALSE;
        firstStartTimes.MeasurePromptAlone(21);
        if (!MeasureSizes(scratch.Path(), settingsPath, times, memory, firstStarts, firstStartTimes))
            return FALSE;
        times.Print();
        memory.Print();
        firstStarts.Print();
        firstStartTimes.Print();
        if (!MeasureLongRun(scratch.Path(), settingsPath))
            return FALSE;
        MeasureBurst(scratch.Path(), settingsPath);
        MeasureNamesAtTheBound();
        MeasureLeftOverAtTheBound();
        if (!MeasureStampedAhead(scratch.Path(), settingsPath))
            return FALSE;
        MeasureOneSecond(scratch.Path(), settingsPath);
        MeasureFlood(scratch.Path(), settingsPath);
        return TRUE;
    }
};

CBenchApp theApp;
