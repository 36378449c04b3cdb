#pragma once
#include "platform/afx/CString.h"

#include <string>

// Files stamped ahead of the clock are offered once and remembered until the clock reaches them,
// as many as there is room for: what that memory holds, and what one entry of it costs. False
// where the folder could not be filled.
bool MeasureStampedAhead(const std::string& root, const CString& settingsPath);
