#pragma once
#include <windows.h>

#include <cstdint>

// The handle that a class of the platform's headers keeps as an integer, so that those headers
// need no <windows.h>.
inline HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Owns a kernel object's handle and closes it on destruction; move-only, so it is closed exactly
// once. NULL and INVALID_HANDLE_VALUE are both empty: Windows functions fail with either.
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE handle) : m_handle(handle) {}
    CHandle(CHandle&& other) noexcept : m_handle(other.Release()) {}
    CHandle& operator=(CHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_handle = other.Release();
        }
        return *this;
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    ~CHandle() { Close(); }

    bool IsOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

    // Hands the handle over to the caller, who closes it from now on.
    HANDLE Release()
    {
        const HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

    void Close()
    {
        if (IsOpen())
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};
