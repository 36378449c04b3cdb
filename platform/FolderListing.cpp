#include "FolderListing.h"

CFindHandle& CFindHandle::operator=(CFindHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        m_handle = other.Release();
    }
    return *this;
}

intptr_t CFindHandle::Release()
{
    const intptr_t handle = m_handle;
    m_handle = kNone;
    return handle;
}
