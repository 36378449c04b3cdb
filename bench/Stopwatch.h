#pragma once

// Milliseconds since a fixed moment, from the performance counter; the same on every thread.
double NowInMilliseconds();

template <typename Work> double MillisecondsFor(Work work)
{
    const double start = NowInMilliseconds();
    work();
    return NowInMilliseconds() - start;
}
