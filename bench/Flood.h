#pragma once
#include "platform/afx/CString.h"

#include <string>

// A flood of tiny files that landed minutes before (tools/bench makes them, 100,000 of them), and
// faxes dropped into it while the watch loop works through it: how long the first pass takes to
// its prompt, how long each fax waits for its own, and how many passes the flood takes.
void MeasureFlood(const std::string& root, const CString& settingsPath);
