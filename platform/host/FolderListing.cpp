#include "StandIns.h"

#include <algorithm>
#include <cctype>

// Each listing walks the entries that the tests laid out for its pattern.
namespace {
struct Listing {
    std::vector<FindData>* entries;
    size_t next;
};
std::map<intptr_t, Listing> s_listings;
intptr_t s_nextHandle = 1;

std::string UpperCase(const char* text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The same folder however it is spelled: case, slashes, "." steps, relative to the working folder.
std::string Normalised(const std::string& path)
{
    std::string full = path.size() > 1 && path[1] == ':' ? path : StandIns().workingFolder + path;
    std::replace(full.begin(), full.end(), '/', '\\');
    full = UpperCase(full.c_str());
    if (full.empty() || full.back() != '\\')
        full += '\\';
    for (size_t dot; (dot = full.find("\\.\\")) != std::string::npos;)
        full.erase(dot, 2);
    return full;
}
}

CFindHandle FindFirstEntry(const char* pattern, FindData& entry)
{
    HostStandIns& standIns = StandIns();
    standIns.patternsListed.push_back(pattern);
    const auto found = standIns.listings.find(pattern);
    if (found == standIns.listings.end() || found->second.empty())
        return CFindHandle();
    entry = found->second.front();
    const intptr_t handle = s_nextHandle++;
    s_listings[handle] = { &found->second, 1 };
    ++standIns.openListings;
    return CFindHandle(handle);
}

bool CFindHandle::FindNext(FindData& entry)
{
    Listing& listing = s_listings.at(m_handle);
    if (listing.next >= listing.entries->size())
        return false;
    entry = (*listing.entries)[listing.next++];
    return true;
}

void CFindHandle::Close()
{
    if (!IsOpen())
        return;
    s_listings.erase(Release());
    --StandIns().openListings;
}

void ArriveWhileListing(const std::string& pattern, const FindData& entry)
{
    std::vector<FindData>& entries = StandIns().listings[pattern];
    const std::string name = UpperCase(entry.name);
    const auto place = std::find_if(entries.begin(), entries.end(), [&](const FindData& other) {
        return other.name[0] != '.' && UpperCase(other.name) > name;
    });
    const size_t at = static_cast<size_t>(place - entries.begin());
    entries.insert(place, entry);
    for (auto& [handle, listing] : s_listings) {
        if (listing.entries == &entries && at < listing.next)
            ++listing.next;
    }
}

bool IsSameFolder(const char* first, const char* second)
{
    return Normalised(first) == Normalised(second);
}
