#include "CString.h"

#include "platform/CodePage.h"

#include <cstring>

CString::CString(const char* text) : m_text(text ? text : "") {}

CString& CString::operator=(const char* text)
{
    m_text = text ? text : "";
    return *this;
}

CString CString::Left(int count) const
{
    if (count < 0)
        count = 0;
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

// Both searches walk the text character by character from its start: in a double-byte code page
// only that direction tells a lead byte from a trail byte.
int CString::Find(const char* text) const
{
    const size_t wanted = std::strlen(text);
    for (size_t i = 0; i < m_text.size();) {
        if (m_text.compare(i, wanted, text) == 0)
            return static_cast<int>(i);
        i += IsLeadByte(static_cast<unsigned char>(m_text[i])) && i + 1 < m_text.size() ? 2 : 1;
    }
    return wanted == 0 && m_text.empty() ? 0 : -1;
}

int CString::ReverseFind(char ch) const
{
    int last = -1;
    for (size_t i = 0; i < m_text.size();) {
        if (m_text[i] == ch)
            last = static_cast<int>(i);
        i += IsLeadByte(static_cast<unsigned char>(m_text[i])) && i + 1 < m_text.size() ? 2 : 1;
    }
    return last;
}

CString operator+(const CString& left, const char* right) { return CString(left.m_text + right); }
