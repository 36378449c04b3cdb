#include "platform/FolderChanges.h"

// Linked in the place of the real notification, for a program that waits as on a share that sends
// none: every pass comes after the plain sleep of CheckTime seconds, so that the time a prompt
// takes can be set beside the woken pass's under the same load.

CFolderChanges CFolderChanges::Watch(const char*) { return CFolderChanges(); }

CFolderChanges::WaitResult CFolderChanges::WaitForChange(DWORD) { return Failed; }

bool CFolderChanges::Rearm() { return false; }

void CFolderChanges::End(intptr_t) {}
