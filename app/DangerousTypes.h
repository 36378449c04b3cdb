#pragma once
#include "platform/FolderListing.h"

// Whether opening an entry would run code rather than show a document: the folder may be a
// share that others can write to, and showing faxes must never start a program.
bool IsDangerousToOpen(const FindData& entry, const char* path);
