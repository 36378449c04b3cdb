#pragma once
#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The argument count and vector that the C runtime split from the command line.
struct CommandLineArgs {
    int count;
    const char* const* values;
};
CommandLineArgs GetCommandLineArgs();

// Compares at most count characters without regard to case; 0 when they are equal.
int StrNICmp(const char* left, const char* right, size_t count);

void SleepMilliseconds(DWORD milliseconds);

// Pushes what was written to an open file through to the disk.
bool FlushToDisk(FILE* file);

// Puts source in the place of target, keeping what was set on target (its attributes, its
// access rights) where it exists. On failure source keeps its name, and target holds what it
// held or is gone.
bool ReplaceFileWith(const char* source, const char* target);

// A file made new for writing in binary mode; nullptr where anything lies at path already (a
// file, a folder, a link, also one that leads nowhere) or it cannot be made. It is never opened
// through a link.
FILE* CreateNewFile(const char* path);

// A number from the system's source of randomness, which nobody can know beforehand.
uint64_t UnguessableNumber();

// A file that a listing of the disk found, by its full path.
struct FileFound {
    std::string path;
    int64_t writeTime; // seconds since 1970-01-01 00:00 UTC
};

// The files whose names match a pattern with wildcards in its last part; no folders, and no
// links, which lead to something else.
std::vector<FileFound> FindFiles(const char* pattern);
