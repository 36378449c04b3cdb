#pragma once
#include "platform/afx/CString.h"

#include <string>

// How many passes a burst of files causes: runs the watch loop on the real platform, CheckTime 30,
// over an empty folder while a thread of its own writes files into it, one every few milliseconds,
// then until the folder has been quiet for a whole wait. The files are programs, which are never
// offered, so no prompt stops the loop.
void MeasureBurst(const std::string& root, const CString& settingsPath);
