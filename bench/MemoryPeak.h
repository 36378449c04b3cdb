#pragma once

// The most this process held, in KB, over a stretch of time.
struct MemoryPeak {
    unsigned long workingSetKB;
    unsigned long privateKB;
};

// Samples the process's working set and private bytes of the moment every millisecond, from a
// thread of its own, and keeps the largest. The peaks the process reports cannot be taken:
// Wine's are Linux's, which are brought up to date only now and then, so that they lag behind
// and a later reading can even be lower. The thread takes nothing through operator new.
class CMemoryPeak {
public:
    CMemoryPeak();
    ~CMemoryPeak();
    CMemoryPeak(const CMemoryPeak&) = delete;
    CMemoryPeak& operator=(const CMemoryPeak&) = delete;

    // Begins a new stretch from the figures of this moment.
    void Restart();
    // The largest figures since Restart, this moment's included.
    MemoryPeak Peak();

private:
    static unsigned long __stdcall Run(void* self);
    void SampleUntilStopped();
    void Sample();

    volatile long m_workingSetKB = 0;
    volatile long m_privateKB = 0;
    void* m_stop;
    void* m_thread; // started last, once all it works on is set
};
