#pragma once

// What this process holds at one moment; sizes in KB.
struct ProcessFigures {
    unsigned long workingSetKB;
    unsigned long privateKB; // the commit charge, which Windows also shows as private bytes
    unsigned long handles;
};

ProcessFigures CurrentProcessFigures();
