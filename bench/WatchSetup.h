#pragma once
#include "app/WatchState.h"
#include "bench/BenchFolder.h"

#include <cstdint>
#include <string>

// The state a pass runs from, as the program sets it up from its settings file, over the folder at
// path.
WatchState StateFor(const std::string& path, const CString& settingsPath, int64_t lastTime,
                    int32_t checkTime);

// Between faxes LastTime is the newest entry's stamp, so the entries of that second are looked
// up on every pass. The first pass learns them, as after a restart. CheckTime 0 waits for nothing
// after a pass.
WatchState QuietStateFor(const CBenchFolder& folder, const CString& settingsPath);

// The floor a polling watcher cannot beat: the same listing with nothing done per entry. Returns
// how many entries it listed.
int ListEntries(const char* pattern);
