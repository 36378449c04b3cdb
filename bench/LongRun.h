#pragma once
#include "platform/afx/CString.h"

#include <string>

// Memory and handles over a long run of passes that find nothing new, at checkpoints, and whether
// they stay flat; false where the folder could not be filled.
bool MeasureLongRun(const std::string& root, const CString& settingsPath);
