#pragma once
#include <cstdint>

// Owns a handle and closes it with CloseFunction on destruction; move-only, so it is closed
// exactly once. 0 and -1 (NULL and INVALID_HANDLE_VALUE) are both empty: Windows functions fail
// with either. Portable, so that the platform's headers can keep their handles as integers.
template <typename Handle, void (*CloseFunction)(Handle)> class CHandleOwner {
public:
    CHandleOwner() = default;
    explicit CHandleOwner(Handle handle) : m_handle(handle) {}
    CHandleOwner(CHandleOwner&& other) noexcept : m_handle(other.Release()) {}
    CHandleOwner& operator=(CHandleOwner&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_handle = other.Release();
        }
        return *this;
    }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;
    ~CHandleOwner() { Close(); }

    bool IsOpen() const { return m_handle != Handle() && m_handle != reinterpret_cast<Handle>(intptr_t(-1)); }
    Handle Get() const { return m_handle; }

    // Hands the handle over to the caller, who closes it from now on.
    Handle Release()
    {
        const Handle handle = m_handle;
        m_handle = Handle();
        return handle;
    }

    void Close()
    {
        if (IsOpen())
            CloseFunction(Release());
        m_handle = Handle();
    }

private:
    Handle m_handle = Handle();
};
