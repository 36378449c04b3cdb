#pragma once
#include "app/EntriesBeingWritten.h"
#include "app/EntriesDealtWith.h"
#include "platform/FolderListing.h"

#include <set>
#include <string>

// What the program knows of the entries of the folder beyond their time stamps, in one place:
// which were dealt with at which stamps, which a writer is still at work on. Whatever it
// remembers of an entry it forgets once a whole listing no longer holds the entry, so that names
// that come and go cost nothing for long.
class CEntryKnowledge {
public:
    CEntriesDealtWith dealtWith;
    CEntriesBeingWritten beingWritten;

    // A listing of the whole folder begins; each entry it holds is met, and once it has ended,
    // what it did not meet is forgotten.
    void BeginListing() { m_met.clear(); }
    void Meet(const FindData& entry);
    void EndListing();

private:
    std::set<std::string> m_met; // by KeyOf, only those remembered: the bulk of a folder costs nothing
};
