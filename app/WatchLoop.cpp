#include "WatchLoop.h"

#include "platform/System.h"

// The product wraps in 32 bits, as the interval always has: -1 s sleeps about 49.7 days.
static DWORD IntervalInMilliseconds(int32_t seconds)
{
    return static_cast<uint32_t>(seconds) * 1000u;
}

void RunWatchLoop(WatchState& state)
{
    for (;;)
        SleepMilliseconds(IntervalInMilliseconds(state.settings.CheckTime));
}
