#pragma once
#include "platform/FolderListing.h"

#include <cstdint>
#include <map>
#include <string>

// The files that a writer still held open at this pass, each with the time it was first found
// so: the pass leaves them out and keeps LastTime below them, but waits only so long.
class CEntriesBeingWritten {
public:
    void BeginPass();
    // Takes note that a file is still being written; true while the pass is to wait for it, false
    // once it has been so for longer than any fax takes, so that a writer that never lets go
    // cannot hold LastTime back for ever.
    bool WaitFor(const FindData& entry, int64_t stamp, int64_t now);
    bool WaitsFor(const FindData& entry) const;

    // Whether this pass waits for any, and the oldest time stamp among those: LastTime stays below.
    bool Any() const { return m_bAny; }
    int64_t OldestStamp() const { return m_oldestStamp; }

private:
    struct Found {
        int64_t since;
        bool waited;
    };
    std::map<std::string, Found> m_previous;
    std::map<std::string, Found> m_current;
    bool m_bAny = false;
    int64_t m_oldestStamp = 0;
};
