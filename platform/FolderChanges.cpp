#include "FolderChanges.h"

CFolderChanges& CFolderChanges::operator=(CFolderChanges&& other) noexcept
{
    if (this != &other) {
        Close();
        m_handle = other.Release();
    }
    return *this;
}

intptr_t CFolderChanges::Release()
{
    const intptr_t handle = m_handle;
    m_handle = kNone;
    return handle;
}
