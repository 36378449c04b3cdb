#pragma once
#include "platform/afx/CString.h"

// Whether the system counts a type (".exe") as one that runs code when opened. Not every
// Windows can tell; where it cannot, the answer is no.
bool IsDangerousToSystem(const CString& type);

// What the shell's "open" of a type runs: its command line, and the program that line starts.
struct OpenCommand {
    CString line;
    CString program;
};

// False where the system cannot say: an older Windows, a type with nothing registered, or one
// that a store app opens, which has no command.
bool LookUpOpenCommand(const CString& type, OpenCommand& command);

// Whether the shell has an "open" for a class (a type, or "Folder"): a command, or an app that
// the system starts for it (a store app). True where the system cannot be asked (an older
// Windows), where only the class handed over decides.
bool HasOpen(const CString& shellClass);

// Has the shell open a folder in its file manager, without waiting, by the "open" of the class
// given (the shell's class of folders, or empty for the shell's own choice). The path is handed
// over as it is; a failure is not reported.
void ShellOpenFolder(const CString& folder, const CString& shellClass);
