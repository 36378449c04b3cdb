#pragma once
#include "platform/afx/CString.h"

#include <string>

// Hands the shell a path to "open", without waiting and without a message on failure. With a
// class, the shell runs that class's command on the path and decides nothing anew from the path
// or the file (Wine's shell would otherwise run any file with the Unix execute bit); without
// one, it decides as ShellExecute does. Nothing in the path is expanded either way: the shell
// expands environment variables in a path only where it is asked to, or (Wine's) where it goes
// by the path.
void OpenByShell(const std::wstring& path, const CString& shellClass);
