#pragma once
#include "platform/FolderListing.h"
#include "platform/HeldEntry.h"

#include <map>
#include <string>

// What the system says of types, asked once a type: a pass over thousands of new entries asks
// for each of their types, not for each entry. A verdict lives as long as its pass, so that a
// type whose association was changed is judged anew at the next one.
class CTypeVerdicts {
public:
    bool IsDangerous(const CString& type);
    // Whether judging the entry would ask the system: a type of it not yet judged.
    bool WouldAsk(const FindData& entry) const;
    // How many types were judged, each at the cost of asking the system.
    int Judged() const { return static_cast<int>(m_dangerous.size()); }

private:
    std::map<std::string, bool> m_dangerous; // by the type in upper case
};

// Whether the shell must never be handed an entry: opening it would run code rather than show a
// document, or, for a file without a type, would let the shell look for a program of that name.
// The folder may be a share that others can write to, and showing faxes must never start a
// program. Each name by which the shell sees the entry is judged, by its type and by what the
// system runs to open that type. A folder opens in the file manager, whatever its name, unless it
// is named as a shell object.
bool IsDangerousToOpen(const FindData& entry, CTypeVerdicts& verdicts);

// Whether a held file is a program by its content, whatever its name says; folders are not.
bool StartsAsProgram(const CHeldEntry& held);

// Whether a held folder is a shell object by its content; files are not.
bool IsShellObject(const CHeldEntry& held);
