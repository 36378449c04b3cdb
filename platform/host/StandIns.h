#pragma once
// What the host build's stand-ins of the platform answer and what they were asked, for the
// tests to set and read. ResetStandIns() gives a fresh machine.
#include "platform/FolderListing.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>
#include <vector>

struct HostStandIns {
    std::vector<std::string> arguments;        // the command line, program path first
    bool shiftJisCodePage = false;             // else a single-byte code page

    std::map<std::string, std::vector<FindData>> listings; // pattern -> entries, in listing order
    std::vector<std::string> patternsListed;
    int openListings = 0;

    std::vector<std::string> shellOpened;
    std::vector<std::string> dangerousToSystem; // extensions, such as ".exe"
    std::vector<DWORD> sleeps;
};

HostStandIns& StandIns();
void ResetStandIns();

// An entry as the listing fills it in.
FindData MakeEntry(const char* name, int32_t timeWrite, int32_t timeCreate, unsigned attrib = 0);
