#include <windows.h>
#include <psapi.h>

#include "bench/MemoryPeak.h"

namespace {

const DWORD kBetweenSamplesMs = 1;

long InKB(SIZE_T bytes) { return static_cast<long>(bytes / 1024); }

// Raises the value to at least that, against the other thread doing the same or starting over.
void RaiseTo(volatile long& value, long seen)
{
    long old = value;
    while (old < seen) {
        const long found = InterlockedCompareExchange(&value, seen, old);
        if (found == old)
            return;
        old = found;
    }
}

} // namespace

CMemoryPeak::CMemoryPeak()
    : m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(CreateThread(nullptr, 0, Run, this, 0, nullptr))
{
}

CMemoryPeak::~CMemoryPeak()
{
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_stop);
}

void CMemoryPeak::Restart()
{
    InterlockedExchange(&m_workingSetKB, 0);
    InterlockedExchange(&m_privateKB, 0);
    Sample();
}

MemoryPeak CMemoryPeak::Peak()
{
    Sample();
    return { static_cast<unsigned long>(m_workingSetKB), static_cast<unsigned long>(m_privateKB) };
}

unsigned long __stdcall CMemoryPeak::Run(void* self)
{
    static_cast<CMemoryPeak*>(self)->SampleUntilStopped();
    return 0;
}

void CMemoryPeak::SampleUntilStopped()
{
    while (WaitForSingleObject(m_stop, kBetweenSamplesMs) == WAIT_TIMEOUT)
        Sample();
}

void CMemoryPeak::Sample()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    RaiseTo(m_workingSetKB, InKB(memory.WorkingSetSize));
    RaiseTo(m_privateKB, InKB(memory.PagefileUsage));
}
