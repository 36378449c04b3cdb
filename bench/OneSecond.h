#pragma once
#include "platform/afx/CString.h"

#include <string>

// 100,000 files stamped in one second two days back, in a folder watched with LastTime before
// them (tools/bench makes them): what the watch state holds of them once LastTime has reached
// their second, pass after pass, and whether they are offered again.
void MeasureOneSecond(const std::string& root, const CString& settingsPath);
