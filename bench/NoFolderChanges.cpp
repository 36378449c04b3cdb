#include "platform/FolderChanges.h"

// Linked in the place of the real notification, for a program that waits as on a share that sends
// none: every pass comes after the plain sleep of CheckTime seconds, so that the time a prompt
// takes can be set beside the woken pass's under the same load.

struct CFolderChanges::Watching {};

CFolderChanges::CFolderChanges() = default;
CFolderChanges::CFolderChanges(CFolderChanges&& other) noexcept = default;
CFolderChanges& CFolderChanges::operator=(CFolderChanges&& other) noexcept = default;
CFolderChanges::~CFolderChanges() = default;

CFolderChanges CFolderChanges::Watch(const char*) { return CFolderChanges(); }

intptr_t CFolderChanges::WaitHandle() const { return 0; }

CFolderChanges::WaitResult CFolderChanges::WaitForChange(DWORD) { return Failed; }

bool CFolderChanges::HasChanged() const { return false; }

bool CFolderChanges::Rearm() { return false; }

void CFolderChanges::Close() { m_watching.reset(); }
