#include "StandIns.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

// Each listing walks the entries that the tests laid out for its pattern, as they were when it
// started: a real listing reads ahead, so what it delivers may no longer be there.
namespace {
struct Listing {
    std::string pattern;
    std::vector<FindData> entries;
    size_t next;
};
std::map<intptr_t, Listing> s_listings;
intptr_t s_nextHandle = 1;
// The entries' storage of the last listing ended, for the next: a flood's listing is megabytes,
// and under Wine each new block of that size is mapped afresh, page by page.
std::vector<FindData> s_spareEntries;

std::string UpperCase(const char* text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// As std::toupper in the "C" locale that the program keeps, without a call for each letter.
unsigned char UpperOf(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Whether a sorts after b, both upper-cased, without a copy of either: it is asked of every entry.
bool SortsAfterUpperCased(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char upperA = UpperOf(*a);
        const unsigned char upperB = UpperOf(*b);
        if (upperA != upperB || !upperA)
            return upperA > upperB;
    }
}

// A path without wildcards finds the one entry of that name (or short name), whatever its case, in
// the listing laid out for its folder.
std::vector<FindData> EntriesOfPath(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return {};
    const auto folder = StandIns().listings.find(path.substr(0, slash + 1) + "*");
    if (folder == StandIns().listings.end())
        return {};
    const std::string name = UpperCase(path.c_str() + slash + 1);
    for (const FindData& entry : folder->second)
        if (UpperCase(entry.name) == name || (entry.shortName[0] && UpperCase(entry.shortName) == name))
            return { entry };
    return {};
}
}

CFindHandle FindFirstEntry(const char* pattern, FindData& entry)
{
    HostStandIns& standIns = StandIns();
    standIns.patternsListed.push_back(pattern);
    const auto found = standIns.listings.find(pattern);
    std::vector<FindData> entries = std::move(s_spareEntries);
    if (found != standIns.listings.end())
        entries.assign(found->second.begin(), found->second.end());
    else if (std::strpbrk(pattern, "*?") == nullptr)
        entries = EntriesOfPath(pattern);
    else
        entries.clear();
    if (entries.empty())
        return CFindHandle();
    entry = entries.front();
    const intptr_t handle = s_nextHandle++;
    s_listings[handle] = { pattern, std::move(entries), 1 };
    ++standIns.openListings;
    return CFindHandle(handle);
}

bool CFindHandle::FindNext(FindData& entry)
{
    if (StandIns().whileListing)
        StandIns().whileListing();
    Listing& listing = s_listings.at(m_handle.Get());
    if (listing.next >= listing.entries.size())
        return false;
    entry = listing.entries[listing.next++];
    return true;
}

void CFindHandle::End(intptr_t handle)
{
    const auto ended = s_listings.find(handle);
    s_spareEntries = std::move(ended->second.entries);
    s_listings.erase(ended);
    --StandIns().openListings;
}

// Where an entry goes in name order, after "." and "..".
size_t PlaceInNameOrder(const std::vector<FindData>& entries, const FindData& entry)
{
    const auto place = std::find_if(entries.begin(), entries.end(), [&](const FindData& other) {
        return other.name[0] != '.' && SortsAfterUpperCased(other.name, entry.name);
    });
    return static_cast<size_t>(place - entries.begin());
}

void ArriveWhileListing(const std::string& pattern, const FindData& entry)
{
    std::vector<FindData>& entries = StandIns().listings[pattern];
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(PlaceInNameOrder(entries, entry)), entry);
    for (auto& [handle, listing] : s_listings) {
        if (listing.pattern != pattern)
            continue;
        const size_t at = PlaceInNameOrder(listing.entries, entry);
        if (at >= listing.next)
            listing.entries.insert(listing.entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
}

void LeaveWhileListing(const std::string& pattern, const std::string& name)
{
    const auto named = [&](const FindData& entry) { return name == entry.name; };
    std::vector<FindData>& entries = StandIns().listings[pattern];
    entries.erase(std::remove_if(entries.begin(), entries.end(), named), entries.end());
    for (auto& [handle, listing] : s_listings)
        if (listing.pattern == pattern)
            listing.entries.erase(
                std::remove_if(listing.entries.begin() + static_cast<std::ptrdiff_t>(listing.next),
                               listing.entries.end(), named),
                listing.entries.end());
}
