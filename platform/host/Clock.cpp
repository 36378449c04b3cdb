#include "StandIns.h"

#include "platform/Clock.h"

int64_t SecondsSince1970()
{
    const HostStandIns& standIns = StandIns();
    return standIns.clock ? standIns.clock() : standIns.now;
}

DWORD TickCount() { return StandIns().ticks; }
