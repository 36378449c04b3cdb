#pragma once

// What this process holds at one moment; sizes in KB.
struct ProcessFigures {
    unsigned long workingSetKB;
    unsigned long peakWorkingSetKB;
    unsigned long privateKB; // the commit charge, which Windows also shows as private bytes
    unsigned long peakPagefileKB;
    unsigned long handles;
};

ProcessFigures CurrentProcessFigures();

// Wine gives the pagefile usage of the moment as its peak, which the report has to say.
bool RunsUnderWine();
