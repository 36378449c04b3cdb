#pragma once
#include "app/EntriesBeingWritten.h"
#include "app/DangerousTypes.h"
#include "app/EntriesDealtWith.h"
#include "app/ShareClock.h"
#include "platform/FolderChanges.h"
#include "platform/FolderListing.h"

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The key by which a name is the same as another to Windows, and the names by which the
// notification may give an entry: its own, and its short one.
std::string NameKey(const std::wstring& name);
std::vector<std::string> NameKeysOf(const FindData& entry);

// What the program knows of the entries of the folder beyond their time stamps, in one place:
// which were dealt with at which stamps, which a writer is still at work on, which the folder's
// notification named as come since, which were offered but not shown. Whatever it remembers of an entry it
// forgets once a whole listing no longer holds the entry, so that names that come and go cost nothing for
// long.
class CEntryKnowledge {
public:
    CEntriesDealtWith dealtWith;
    CEntriesBeingWritten beingWritten;
    CShareClock shareClock; // learnt from the entries the notification names

    // One bound for all it remembers but the files being written (which only this pass's listing
    // holds): files cost nothing to make, move in or stamp ahead, and the memory must not grow with
    // whatever lands in the folder. About 300 bytes each with their names: 10,000 of them are a
    // few megabytes at most. When it is full, the entries stamped furthest ahead go first; beyond
    // that, what is named goes by its stamps alone, and a further entry ahead waits for the clock.
    // The entries of LastTime's own second are all kept: they are in the folder, and forgotten
    // with it.
    static constexpr size_t kMostRemembered = 10000;
    bool HasRoom() const { return Size() < kMostRemembered; }
    size_t Size() const { return dealtWith.Size() + m_named.size() + m_notShown.size(); }
    // Ends the pass at the LastTime it recorded, within the bound. What is stamped up to keepUpTo
    // is kept beyond it: a flood left over holds LastTime below that stamp, and the entries of
    // that second already judged are in the folder, as those of LastTime's own second are.
    void EndPass(int64_t lastTime, int64_t keepUpTo);

    // A listing of the whole folder begins; each entry it holds is met, and once it has ended,
    // what it did not meet is forgotten.
    void BeginListing();
    void Meet(const FindData& entry, int64_t stamp, int64_t lastTime);
    void EndListing();

    // A notification for the pass about to list: the names taken from here on came after the
    // listings of the passes before. What a notification gave is taken before it is replaced.
    void BeginNotification() { ++m_notification; }
    void TakeNames(const std::vector<NotifiedName>& names, int64_t lastTime);
    // The names the last notification gave for what came (made, moved in or renamed to), in its
    // order, for a pass to find those entries without a listing; none where it gave more than
    // kMostComeByName, which only a listing judges well.
    static constexpr size_t kMostComeByName = 500;
    const std::vector<std::wstring>& NamesOfWhatCame() const { return m_cameByName; }

    // Whether the notification named the entry as moved in, made or renamed to since it was last
    // dealt with: new whatever its stamps.
    bool IsNamedNew(const FindData& entry, int64_t stamp) const;
    // ... and named so by the notification that watched the folder since the last pass.
    bool IsNamedSinceLastPass(const FindData& entry, int64_t stamp) const;
    // The pass decides on an entry it met: offered, or never to be offered. Its names count as
    // dealt with once the pass has asked; a pass whose prompt could not be shown leaves them.
    void Decide(const FindData& entry, int64_t stamp, bool mustKeep, bool namesMayCome);
    // The pass has asked: what it decided on is dealt with, but for the entries whose own prompt
    // could not be shown (by KeyOf), and those that could not be opened.
    void Asked(const std::vector<std::string>& notAsked);
    void NotShown(const FindData& entry);
    // Of those new whatever their stamps, the ones the pass's first listing offered: the listing
    // that opens goes by them.
    void OfferBeyondStamps(const FindData& entry, int64_t stamp)
    {
        m_offeredBeyondStamps[KeyOf(entry)] = stamp;
    }
    bool WasOfferedBeyondStamps(const FindData& entry, int64_t stamp) const
    {
        const auto found = m_offeredBeyondStamps.find(KeyOf(entry));
        return found != m_offeredBeyondStamps.end() && found->second == stamp;
    }

    // Whether the entry is new whatever its stamps: named as come since, or offered and not shown.
    bool IsNewBeyondStamps(const FindData& entry, int64_t stamp) const
    {
        return IsNamedNew(entry, stamp) || (!m_notShown.empty() && m_notShown.count(KeyOf(entry)) != 0);
    }

private:
    // What the notification said of a name: the notification that named it last, and the one of
    // the pass that last dealt with the entry by that name, at which stamp. A notification's
    // names may tell of what came before its pass's listing, so that pass's decision covers them.
    struct Named {
        uint32_t namedIn = 0;
        uint32_t dealtIn = 0;
        int64_t dealtStamp = 0;
    };
    typedef std::map<std::string, Named> Names; // by NameKey

    void Name(const std::wstring& name);
    void Rename(const std::wstring& from, const std::wstring& to, CTypeVerdicts& verdicts);
    bool IsYetToBeOffered(const std::wstring& name, CTypeVerdicts& verdicts) const;
    const Named* Find(const FindData& entry) const;

    std::set<std::string> m_met; // by KeyOf and NameKey, only those remembered: the bulk costs nothing
    Names m_named;
    std::map<std::string, int64_t> m_decided;             // by NameKey, this pass's, until it has asked
    std::map<std::string, int64_t> m_offeredBeyondStamps; // by KeyOf, this pass's
    std::set<std::string> m_notShown;                     // by KeyOf
    std::vector<std::string> m_shownAgain;                // of those, the ones this pass decided on
    std::wstring m_renamedFrom;                           // a rename's old name, until its new one comes
    std::vector<std::wstring> m_cameByName;               // of the last notification
    uint32_t m_notification = 0;
    int64_t m_keptUpTo = INT64_MIN; // what the last pass kept beyond the bound, up to that stamp
};
