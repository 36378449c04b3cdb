#pragma once

// What this process holds at one moment; sizes in KB.
struct ProcessFigures {
    unsigned long workingSetKB;
    unsigned long privateKB; // the commit charge, which Windows also shows as private bytes
    unsigned long handles;
};

ProcessFigures CurrentProcessFigures();

// How far a figure went from one moment to a later one; below 0 where it fell.
inline long Growth(unsigned long from, unsigned long to)
{
    return static_cast<long>(to) - static_cast<long>(from);
}
