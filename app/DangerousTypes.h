#pragma once
#include "platform/FolderListing.h"
#include "platform/HeldEntry.h"

// Whether the shell must never be handed an entry: opening it would run code rather than show a
// document, or, for a file without a type, would let the shell look for a program of that name.
// The folder may be a share that others can write to, and showing faxes must never start a
// program. Each name by which the shell sees the entry is judged, by its type and by what the
// system runs to open that type. A folder opens in the file manager, whatever its name, unless it
// is named as a shell object.
bool IsDangerousToOpen(const FindData& entry);

// Whether a held file is a program by its content, whatever its name says; folders are not.
bool StartsAsProgram(const CHeldEntry& held);

// Whether a held folder is a shell object by its content; files are not.
bool IsShellObject(const CHeldEntry& held);
