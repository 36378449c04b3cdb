#include "StandIns.h"

#include "platform/SettingsClaim.h"

CString CSettingsClaim::UserId() { return StandIns().userSid.c_str(); }

// The stand-in's turn holds nothing: m_newer only marks it as taken, and closes as nothing.
CSettingsClaim CSettingsClaim::Take(const char* key)
{
    HostStandIns& standIns = StandIns();
    standIns.claimsTaken.push_back(key);
    if (standIns.whileTakingOver)
        standIns.whileTakingOver();
    CSettingsClaim claim;
    claim.m_key = key;
    claim.m_newer = CClaimHandle(1);
    claim.m_bSuperseded = standIns.newerWhileTaking;
    return claim;
}

void CSettingsClaim::End(intptr_t) {}

void CSettingsClaim::EndTurn(intptr_t) {}

// A newer start that came before the wait ends it at once, as the system's signal does; a change
// of the watched folder that comes first ends it as a change.
CSettingsClaim::WaitResult CSettingsClaim::WaitForChangeOrNewer(CFolderChanges& changes, DWORD milliseconds)
{
    HostStandIns& standIns = StandIns();
    if (standIns.beforeWaitingOrYielding)
        standIns.beforeWaitingOrYielding();
    const int32_t untilNewer = static_cast<int32_t>(standIns.newerAtTick - standIns.ticks);
    const bool changeFirst = changes.IsOpen() && !standIns.changes.empty() &&
                             static_cast<int32_t>(standIns.changes.front().atTick - standIns.newerAtTick) < 0;
    if (!standIns.newerComes || untilNewer > static_cast<int64_t>(milliseconds) || changeFirst)
        return WaitForChangeAlone(changes, milliseconds);
    if (untilNewer > 0)
        standIns.ticks = standIns.newerAtTick;
    standIns.changeLog.push_back("wait " + std::to_string(milliseconds) + ": newer");
    return Newer;
}
