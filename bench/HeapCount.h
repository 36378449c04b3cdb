#pragma once
#include <cstddef>

// What this process's C++ code holds through operator new, in bytes: the program's own memory,
// apart from what Windows (or Wine) takes for a listing. Working-set peaks mix the two and move a
// page at a time.
std::size_t HeapBytesHeld();

// The most held since the last StartHeapPeak.
std::size_t HeapPeakBytes();
void StartHeapPeak();
