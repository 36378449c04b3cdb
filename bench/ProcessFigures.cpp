#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include "bench/ProcessFigures.h"

#include <vector>

namespace {

const ULONG kSystemExtendedHandleInformation = 64;
const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

struct SystemHandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};

struct SystemHandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    SystemHandleEntry entries[1];
};

unsigned long InKB(SIZE_T bytes) { return static_cast<unsigned long>(bytes / 1024); }

// Kept from call to call, so that counting does not itself move the peaks it is measured beside.
unsigned long CountInSystemHandleList()
{
    static std::vector<unsigned char> buffer(64 * 1024);
    const auto handleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(kSystemExtendedHandleInformation);
    NTSTATUS status;
    while ((status = NtQuerySystemInformation(handleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), nullptr)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return 0;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    const ULONG_PTR self = GetCurrentProcessId();
    unsigned long count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i)
        count += list->entries[i].processId == self;
    return count;
}

// A running process always holds handles, so an answer of 0 means they were not counted, as with
// Wine's GetProcessHandleCount; the system's handle list has them all the same.
unsigned long OpenHandleCount()
{
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return handles != 0 ? handles : CountInSystemHandleList();
}

} // namespace

ProcessFigures CurrentProcessFigures()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return { InKB(memory.WorkingSetSize), InKB(memory.PagefileUsage), OpenHandleCount() };
}
