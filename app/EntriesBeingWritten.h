#pragma once
#include "platform/FolderListing.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <map>
#include <string>

// The new files that a writer is still at work on at this pass: held open by one, or not yet
// seen at rest. Each is kept with the time it was first found so, and with its size and write
// time and since when they are so: the pass leaves them out and keeps LastTime below them, but
// waits only so long. Only those files are kept, so the memory does not grow with the folder.
class CEntriesBeingWritten {
public:
    // Whether a writer can still be at work on a file of that newest stamp within the time the
    // pass waits for one: not where the file was made and last written more than a day before
    // the clock. A writer that made it would have held it for 48 times the longest write a pass
    // waits for, and one that wrote to it since would have moved its write time on; a day leaves
    // room for a share whose clock is off by a time zone. The bulk of an old folder then costs no
    // look for its writer.
    static bool CouldBeAtWork(int64_t stamp, int64_t now) { return stamp > now - kMadeLongBefore; }

    void BeginPass();
    // Forgets what this pass found so far, for the pass to list the folder again.
    void ForgetThisPass();
    // A listing broken off: what the pass before found of the files it did not reach is kept for
    // the next, so that a writer's wait goes on from when it began.
    void KeepWhatWasNotReached();

    // Whether the file has been seen with this size and write time for a second, at an earlier
    // pass. The sight is kept for the next pass, which may have to judge it again.
    bool IsSeenAtRest(const FindData& entry, DWORD tick);
    // Keeps a sight of a file that the quiet second before the pass showed at rest.
    void SeenAtRest(const FindData& entry, DWORD tick);

    // Takes note that a writer is at work on the file; true while the pass is to wait for it,
    // false once it has been so for longer than any fax takes, so that a writer that never lets
    // go, or a file that never comes to rest, cannot hold LastTime back for ever. One of a type
    // never offered is not looked at again soon: nothing waits for it to be shown. How long is
    // told by the tick count, which a clock set on or back does not move.
    bool WaitFor(const FindData& entry, int64_t stamp, DWORD tick, bool held, bool offerable);
    bool WaitsFor(const FindData& entry) const;
    // Whether this pass took note of the file as it is now, waiting for it or not: one written anew
    // since under its name is not the file it took note of.
    bool Knows(const FindData& entry) const;
    // Whether the file of that key was found at work, at this pass or else the one before; one
    // only seen at rest was not.
    bool Holds(const std::string& key) const
    {
        const auto current = m_current.find(key);
        if (current != m_current.end())
            return current->second.waited;
        const auto previous = m_previous.find(key);
        return previous != m_previous.end() && previous->second.waited;
    }

    // Whether this pass waits for any, and the oldest time stamp among those: LastTime stays below.
    bool Any() const { return m_bAny; }
    int64_t OldestStamp() const { return m_oldestStamp; }
    // Whether it waits for a file that no writer holds but that is not yet at rest: such a file
    // has to be looked at again soon. And whether one of them is met for the first time.
    bool AnyToLookAtAgain() const { return m_bLookAgain; }
    bool AnyFirstMet() const { return m_bFirstMet; }

private:
    static constexpr int64_t kMadeLongBefore = 24 * 60 * 60;

    struct Found {
        DWORD since; // the tick it was first found at work
        bool waited;
        int64_t timeWrite;
        uint32_t size;
        DWORD seenSince; // the tick from which it has been seen with this size and write time
    };
    std::map<std::string, Found> m_previous;
    std::map<std::string, Found> m_current;
    bool m_bAny = false;
    bool m_bLookAgain = false;
    bool m_bFirstMet = false;
    int64_t m_oldestStamp = 0;
};
