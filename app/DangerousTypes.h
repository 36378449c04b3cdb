#pragma once
#include "platform/FolderListing.h"

// Whether the shell must never be handed an entry: opening it would run code rather than show a
// document, or, for a file without a type, would let the shell look for a program of that name.
// The folder may be a share that others can write to, and showing faxes must never start a
// program. A folder is safe: it opens in the file manager, whatever its name.
bool IsDangerousToOpen(const FindData& entry);
