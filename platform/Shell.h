#pragma once

// Has the shell open a file or folder with its associated program ("open"), without waiting.
// A failure is not reported: the caller has nobody to tell.
void ShellOpen(const char* path);

// Whether the system counts the type of this path as one that runs code when opened.
bool IsDangerousToSystem(const char* path);
