#pragma once
#include "platform/FolderChanges.h"
#include "platform/FolderListing.h"

#include <cstdint>
#include <string>
#include <vector>

// The clock of the share that holds the folder, as far as its entries tell: files there are
// stamped by the server, which may run ahead of this machine. An entry that the notification
// named as added was made at most a moment before the program took the name, so its creation
// stamp against this machine's clock then is the server's lead, or less where the name came late.
//
// A lead is learnt from three such entries in a row, taken at three different seconds, whose
// measures lie within two seconds of each other: a server's clock runs steadily, while a file
// moved in keeps its old stamp and a wrong device or a writer may stamp one far ahead; neither
// makes a run. The lead is the smallest measure less a second (stamps are whole seconds), so that
// it never puts the share's clock ahead of the server's. A new run at another lead replaces it;
// one of no lead (a right clock, or one behind) forgets it. It is not kept across a restart.
class CShareClock {
public:
    // The share's clock by this machine's clock.
    int64_t Now(int64_t machineNow) const { return machineNow + m_lead; }
    int64_t Lead() const { return m_lead; }

    // The names the notification gave, each at this machine's clock when it was taken.
    void TakeNames(const std::vector<NotifiedName>& names);
    // A listing meets each entry; the names it does not meet are gone.
    void Meet(const FindData& entry);
    void EndListing() { m_added.clear(); }

private:
    struct Added {
        std::string key;
        int64_t seenAt;
    };
    void Measure(int64_t created, int64_t seenAt);

    std::vector<Added> m_added; // named, not yet met by a listing
    struct Measured {
        int64_t lead;
        int64_t seenAt;
    };
    std::vector<Measured> m_run; // the latest measures that agree, at most kRun
    int64_t m_lead = 0;
};
