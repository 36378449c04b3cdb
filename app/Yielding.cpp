/*
 * Turns the outcome of the claim's wait into the folder's own wait results, or ends the process.
 */
#include "Yielding.h"

#include <cstdlib>

CFolderChanges::WaitResult WaitOrYield(WatchState& state, DWORD milliseconds)
{
    switch (state.claim.Wait(state.folderChanges, milliseconds)) {
    case CSettingsClaim::Newer:
        // Does not return, so nothing falls through.
        std::exit(0);
    case CSettingsClaim::Changed:
        return CFolderChanges::Changed;
    case CSettingsClaim::TimedOut:
        return CFolderChanges::TimedOut;
    case CSettingsClaim::Failed:
        break;
    }
    return CFolderChanges::Failed;
}
