#include "bench/HeapCount.h"

#include <cstdlib>
#include <new>

// Replacing the global operator new counts every container and string of the program's logic,
// which is linked into this program. The bench's other threads (the one that answers the prompt,
// the one that writes a burst of files) take nothing through operator new, so plain counters do.

namespace {

// Each block is preceded by its size, padded so that the block keeps malloc's alignment.
const std::size_t kHeaderSize = alignof(std::max_align_t);

std::size_t s_held = 0;
std::size_t s_peak = 0;

} // namespace

std::size_t HeapBytesHeld() { return s_held; }

std::size_t HeapPeakBytes() { return s_peak; }

void StartHeapPeak() { s_peak = s_held; }

void* operator new(std::size_t size)
{
    void* block = std::malloc(kHeaderSize + size);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    s_held += size;
    if (s_held > s_peak)
        s_peak = s_held;
    return static_cast<char*>(block) + kHeaderSize;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - kHeaderSize;
    s_held -= *static_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
