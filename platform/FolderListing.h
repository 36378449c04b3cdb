#pragma once
#include <cstdint>

// One entry of a folder listing, as the C runtime's listing fills it in: signed 32-bit time
// stamps in seconds since 1970-01-01 00:00 UTC, the name without its folder.
struct FindData {
    unsigned attrib;
    int32_t time_create;
    int32_t time_access;
    int32_t time_write;
    uint32_t size;
    char name[260];
};

// Owns a running listing and ends it on destruction; move-only, so it is ended exactly once.
class CFindHandle {
public:
    CFindHandle() = default;
    explicit CFindHandle(intptr_t handle) : m_handle(handle) {}
    CFindHandle(CFindHandle&& other) noexcept : m_handle(other.Release()) {}
    CFindHandle& operator=(CFindHandle&& other) noexcept;
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;
    ~CFindHandle() { Close(); }

    bool IsOpen() const { return m_handle != kNone; }
    // Fills in the next entry; false when there is none left.
    bool FindNext(FindData& entry);
    void Close();

private:
    static constexpr intptr_t kNone = -1;
    intptr_t Release();

    intptr_t m_handle = kNone;
};

// Starts listing the entries that match a pattern with wildcards and fills in the first one.
// The handle is not open when nothing matches or the listing cannot be started.
CFindHandle FindFirstEntry(const char* pattern, FindData& entry);
