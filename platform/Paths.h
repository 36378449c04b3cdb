#pragma once
#include "platform/afx/CString.h"

// The folder part of a command-line argument or a search pattern, up to and including what ends
// it: the last backslash; without any, the last forward slash, or else a drive's colon. Whatever
// follows (a file name, or a folder name without closing separator) is dropped; with none of
// them the folder part is empty, the current folder.
CString FolderOfArgument(const CString& argument);

// Whether two paths name one folder, however they are spelled ("" is the working folder).
bool IsSameFolder(const char* first, const char* second);

// The folder that a Dir read from the settings file names. Windows' Editor saves the file in
// UTF-8 once an umlaut is typed into it, with or without a byte-order mark: where dir names no
// folder as text of the ANSI code page but its UTF-8 reading names one, folder is the path in the
// code page that reaches that one (its name, or where the code page cannot hold it, its short
// name); else folder is dir. False where neither reading names a folder, as a share not reached
// yet; text that reads the same both ways (ASCII alone) is never looked up.
bool FindFolderOfDir(const CString& dir, CString& folder);
