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
// notification named as come since, which were offered but not shown, which a flood's answer
// covers. Whatever it remembers of an entry it forgets once a whole listing no longer holds the
// entry, so that names that come and go cost nothing for long.
class CEntryKnowledge {
public:
    CEntriesDealtWith dealtWith;
    CEntriesBeingWritten beingWritten;
    CShareClock shareClock; // learnt from the entries the notification names

    // One bound for all it remembers between passes but the files being written (which only this
    // pass's listing holds): files cost nothing to make, move in or stamp ahead, and the memory must
    // not grow with whatever lands in the folder. About 300 bytes each with their names: 10,000 of
    // them are a few megabytes at most. When it is full, the entries that an answer covers by name
    // go first, all at once, as the span of their stamps stands in for them; then the entries
    // stamped furthest ahead: one ahead of the clock then waits for it, one a flood left over is
    // judged again, and what is named goes by its stamps alone. Last go the entries of LastTime's
    // own second, which only that second's end makes safe to forget (see CEntriesDealtWith).
    static constexpr size_t kMostRemembered = 10000;
    // Room for what has nothing to stand in for it: what an answer covers by name gives way.
    bool HasRoom() const { return Size() - m_leftOver.size() - m_answered.size() < kMostRemembered; }
    size_t Size() const
    {
        return dealtWith.Size() + m_named.size() + m_notShown.size() + m_leftOver.size() + m_answered.size();
    }
    // Ends the pass at the LastTime it recorded, by the clock now, within the bound. keepUpTo is
    // the oldest stamp a flood left over, or INT64_MIN for none.
    void EndPass(int64_t lastTime, int64_t keepUpTo, int64_t now);
    // What the listing left to the next pass, and what the pass's answer covers of it: an answer
    // about a flood stands for the entries that were there and left to later passes, not for a fax
    // that came since. Told apart by name and stamp where they fit the bound, so that one moved in
    // later with older stamps and no name from the notification is still new, also where it is
    // stamped among them. Beyond the bound, and once the room is needed, the answer covers all
    // stamped within their span (see WatchLoop), which cannot tell such a fax from the flood's rest.
    // One given while an earlier answer still covers adds to it.
    void LeaveToNextPass(const FindData& entry, int64_t stamp);
    void CoverWhatWasLeftOver(bool adding);
    bool IsLeftOverAnswered(const FindData& entry, int64_t stamp) const;

    // A flood left over whose judged entries did not fit: judged again piece by piece, the same
    // pieces would come back each pass and LastTime never pass them (a fax behind them waiting
    // for ever). The next pass judges all that is left instead, once, however long it takes: a
    // fax waits longer, none is lost, nothing is offered twice.
    bool MustWorkThroughLeftOver() const { return m_mustWorkThrough; }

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
    // ... and named so by the notification that watched the folder since the last pass, or by
    // one since the notification of a given pass (one named by it came after that pass's listing).
    bool IsNamedSinceLastPass(const FindData& entry, int64_t stamp) const;
    bool IsNamedSince(uint32_t notification, const FindData& entry, int64_t stamp) const;
    uint32_t Notification() const { return m_notification; }
    // The pass decides on an entry it met: offered, or never to be offered. Its names count as
    // dealt with once the pass has asked; a pass whose prompt could not be shown leaves them.
    void Decide(const FindData& entry, int64_t stamp, bool mustKeep, bool namesMayCome);
    // The pass has asked: what it decided on is dealt with, but for the entries whose own prompt
    // could not be shown (by KeyOf), and those that could not be opened.
    void Asked(const std::vector<std::string>& notAsked);
    void NotShown(const FindData& entry);
    // The entries that the pass's first listing offered and noted or took as new beyond their
    // stamps, and those of them that the opens take to open: one they do not take was not shown.
    // They no longer find it by its name (renamed or moved out while the prompt waited: a rename
    // from its old name brings it anew), or find another file under it, written anew since, whose
    // stamps may yet come to be the ones offered. Where the opens ended in the folder itself,
    // every entry was shown there. Not the others, so that a first start on a large folder keeps
    // no list of its entries.
    void OfferedByTheFirstListing(const FindData& entry) { m_offeredToOpen.insert(KeyOf(entry)); }
    void TakenToOpen(const FindData& entry)
    {
        if (!m_offeredToOpen.empty())
            m_offeredToOpen.erase(KeyOf(entry));
    }
    void EndOpens(bool folderShown);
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
        // Named by a rename from a name of a type never opened or of a file being written: new as
        // a file, renamed from a writer's temporary name, but not as a folder.
        bool onlyAsFile = false;
        bool missedByAListing = false; // yet to be offered, and not met by the last listing
    };
    typedef std::map<std::string, Named> Names; // by NameKey

    void Name(const std::wstring& name, bool evenAFolder);
    void Unname(const std::wstring& name);
    void Rename(const std::wstring& from, const std::wstring& to, CTypeVerdicts& verdicts);
    bool IsYetToBeOffered(const std::wstring& name) const;
    bool IsYetToBeOfferedAsFile(const std::wstring& name, CTypeVerdicts& verdicts) const;
    void NotShown(const std::string& key);
    const Named* Find(const FindData& entry) const;
    bool IsAnsweredByName(const std::string& key, int64_t stamp) const;
    // What an answer covers by name gives way where the room is needed: it covers by span.
    void AnswerBySpan();

    std::set<std::string> m_met; // by KeyOf and NameKey, only those remembered: the bulk costs nothing
    std::set<std::string> m_metNamedNew; // of those, the names under which an entry new by them was met
    Names m_named;
    std::map<std::string, int64_t> m_decided;             // by NameKey, this pass's, until it has asked
    std::map<std::string, int64_t> m_offeredBeyondStamps; // by KeyOf, this pass's
    std::set<std::string> m_offeredToOpen;                // by KeyOf, this pass's, not yet taken to open
    std::set<std::string> m_notShown;                     // by KeyOf
    std::vector<std::string> m_shownAgain;                // of those, the ones this pass decided on
    std::wstring m_renamedFrom;                           // a rename's old name, until its new one comes
    std::vector<std::wstring> m_cameByName;               // of the last notification
    uint32_t m_notification = 0;
    int64_t m_keptUpTo = INT64_MIN; // what the last pass left over, from that stamp on
    bool m_mustWorkThrough = false;

    // By KeyOf, at their stamps: what this listing left over, and what an answer covers that
    // nothing else remembers.
    std::map<std::string, int64_t> m_leftOver;
    std::map<std::string, int64_t> m_answered;
    bool m_leftOverBeyondTheBound = false;
    bool m_answeredBySpan = false;
};
