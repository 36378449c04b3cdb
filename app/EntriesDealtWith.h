#pragma once
#include "platform/FolderListing.h"

#include <cstdint>
#include <map>
#include <string>

// The entries already dealt with (offered, passed over or just met) that LastTime alone cannot
// tell from new ones, remembered by name and time stamp until LastTime passes them:
// - time stamps have whole seconds, so a fax can arrive in the second that LastTime names after
//   the pass that recorded it: the entries met at that second are remembered;
// - an entry still being written holds LastTime back below it, but the complete faxes beside it
//   are offered at once and remembered;
// - an entry stamped far ahead of the clock is offered once but never moves LastTime.
// Until the first pass the entries of LastTime's own second are unknown: none of them is new.
class CEntriesDealtWith {
public:
    // Whether LastTime and what earlier passes noted cover an entry with that newest time stamp.
    bool Cover(const FindData& entry, int32_t stamp, int32_t lastTime) const;

    // Notes an entry met in this pass; it counts from the next pass on.
    void Note(const FindData& entry, int32_t stamp);
    bool IsNoted(const FindData& entry, int32_t stamp) const;
    // Forgets this pass's notes of entries older than a stamp that LastTime will reach.
    void ForgetNotesBelow(int32_t stamp);

    // Ends the pass at the LastTime it recorded: this pass's notes join the rest, and what
    // LastTime now passes is forgotten.
    void EndPass(int32_t lastTime);

private:
    typedef std::map<std::string, int32_t> Stamps; // by KeyOf, the newest time stamp met

    Stamps m_known;
    Stamps m_noted;
    bool m_bLastSecondKnown = false;
};
