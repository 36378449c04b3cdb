#pragma once
#include "platform/FolderListing.h"

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>

// The entries already dealt with (offered, passed over or just met) that LastTime alone cannot
// tell from new ones, remembered by name and time stamp until LastTime passes them:
// - time stamps have whole seconds, so a fax can arrive in the second that LastTime names after
//   the pass that recorded it: the entries met at that second are remembered;
// - an entry still being written holds LastTime back below it, but the complete faxes beside it
//   are offered at once and remembered;
// - LastTime never runs ahead of the clock, so an entry stamped ahead of it is remembered once it
//   is offered, until the clock and LastTime reach it.
// Until the first pass the entries of LastTime's own second are unknown: none of them is new.
class CEntriesDealtWith {
public:
    // Whether LastTime and what earlier passes noted cover an entry with that newest time stamp,
    // by the clock now: what is written to an entry stamped ahead of it cannot move that stamp on
    // (as where the clock was set back while a writer was at it), but it moves its write time.
    bool Cover(const FindData& entry, int64_t stamp, int64_t lastTime, int64_t now) const;

    // Notes an entry met in this pass; it counts from the next pass on.
    void Note(const FindData& entry, int64_t stamp);
    // Remembers at once an entry dealt with by a pass that did not list the folder.
    void Remember(const FindData& entry, int64_t stamp)
    {
        m_known[KeyOf(entry)] = { stamp, entry.time_write };
    }
    bool IsNoted(const FindData& entry, int64_t stamp) const;
    // Forgets this pass's notes of entries older than a stamp, but those of LastTime's own
    // second; gives the newest stamp forgotten, or INT64_MIN for none.
    int64_t ForgetNotesBelow(int64_t stamp, int64_t lastTime);
    void ForgetNotes() { m_noted.clear(); }

    // How many entries it remembers, and forgetting up to count of those stamped furthest ahead
    // of LastTime, furthest first; gives how many it forgot.
    size_t Size() const { return m_known.size() + m_noted.size(); }
    size_t NotedInThisPass() const { return m_noted.size(); }
    size_t ForgetFurthestAhead(int64_t lastTime, size_t count);

    // Ends the pass at the LastTime it recorded: this pass's notes join the rest, and what
    // LastTime now passes is forgotten.
    void EndPass(int64_t lastTime);
    // Ends a pass that offered nothing yet: of its notes, only those of LastTime's own second can
    // be known now, and only where no earlier pass knew that second, when all of them are dealt
    // with.
    void PutOffPass(int64_t lastTime);
    // Whether anything is remembered of the entry of that key, and forgetting all but those
    // whose keys a listing met.
    bool Remembers(const std::string& key) const { return m_known.count(key) != 0; }
    bool Remembers(const std::string& key, int64_t stamp) const
    {
        const auto found = m_known.find(key);
        return found != m_known.end() && found->second.stamp == stamp;
    }
    void ForgetAllBut(const std::set<std::string>& met);
    // An entry renamed: what is remembered of it goes with it to its new name.
    void Carry(const std::string& from, const std::string& to);

    // LastTime was taken back to the clock, whose second is still under way: a fax may come
    // stamped in it after the pass, or have come before it, unoffered while LastTime was ahead.
    // So its entries are new but those remembered; one dealt with before the clock went back may
    // be offered once more, a duplicate, never a loss.
    // LastTime was taken back to a second that the clock cannot have stamped since the last pass:
    // its entries were there before and dealt with, as those of LastTime's own second at a start.
    void ForgetLastSecond()
    {
        m_bLastSecondKnown = false;
        m_secondDealtWith = INT64_MIN;
    }
    void LeaveLastSecondOpen()
    {
        m_bLastSecondKnown = true;
        m_secondDealtWith = INT64_MIN;
    }
    // Too many entries of LastTime's own second to remember: once the clock has left that second
    // they are forgotten and the whole second is dealt with; while it has not, up to count of
    // them are forgotten, to be offered again.
    void ForgetLastSecondBeyondTheBound(int64_t lastTime, int64_t now, size_t count);

private:
    // An entry as met: its newest time stamp, and its write time.
    struct Met {
        int64_t stamp;
        int64_t written;
    };
    typedef std::map<std::string, Met> Stamps; // by KeyOf

    Stamps m_known;
    Stamps m_noted;
    bool m_bLastSecondKnown = false;
    int64_t m_secondDealtWith = INT64_MIN; // LastTime's second, all of whose entries are dealt with
};
