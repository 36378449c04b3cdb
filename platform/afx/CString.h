#pragma once
#include <string>

// 8-bit text in the system's ANSI code page. Searches step over double-byte characters, so the
// trail byte of one is never taken for the character searched for.
class CString {
public:
    CString() = default;
    CString(const char* text);

    CString& operator=(const char* text);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    operator const char*() const { return m_text.c_str(); }

    CString Left(int count) const;
    int Find(const char* text) const;
    int ReverseFind(char ch) const;

    friend CString operator+(const CString& left, const char* right);

private:
    explicit CString(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};
