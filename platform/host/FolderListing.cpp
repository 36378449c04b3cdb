#include "StandIns.h"

// Each listing walks the entries that the tests laid out for its pattern.
namespace {
struct Listing {
    const std::vector<FindData>* entries;
    size_t next;
};
std::map<intptr_t, Listing> s_listings;
intptr_t s_nextHandle = 1;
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
