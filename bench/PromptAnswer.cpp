#include <windows.h>

#include "bench/PromptAnswer.h"

#include "bench/Stopwatch.h"
#include "res/resource.h"

namespace {

// Often, so that the moment the prompt is seen is known to about a millisecond.
const DWORD kBetweenLooksMs = 1;

// A name or number in a dialog template: none, 0xFFFF and a number, or a string up to its zero.
const WORD* AfterNameOrNumber(const WORD* field)
{
    if (*field == 0xFFFF)
        return field + 2;
    while (*field)
        ++field;
    return field + 1;
}

// The prompt's title as the program's own dialog template gives it, in this program's resources;
// it points into them, so that nothing is taken through operator new. Empty where it is missing.
const wchar_t* PromptTitle()
{
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDD_FAXPROMPT_DIALOG), RT_DIALOG);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const auto* dialogTemplate = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    if (!dialogTemplate)
        return L"";
    // The menu follows the header, which is 26 bytes in the extended form and 18 in the plain one;
    // the window class follows the menu, and the title the class.
    const bool extended = dialogTemplate[1] == 0xFFFF;
    const WORD* menu = dialogTemplate + (extended ? 13 : 9);
    return reinterpret_cast<const wchar_t*>(AfterNameOrNumber(AfterNameOrNumber(menu)));
}

} // namespace

CPromptAnswer::CPromptAnswer(int command)
    : m_command(command),
      m_title(PromptTitle()),
      m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(CreateThread(nullptr, 0, Run, this, 0, nullptr))
{
}

CPromptAnswer::~CPromptAnswer()
{
    Stop();
    CloseHandle(m_thread);
    CloseHandle(m_stop);
}

bool CPromptAnswer::Stop()
{
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    return m_bAnswered;
}

unsigned long __stdcall CPromptAnswer::Run(void* self)
{
    static_cast<CPromptAnswer*>(self)->LookUntilAnswered();
    return 0;
}

// Posted as the button's click: the dialog ends as it does for the user, with that button's id.
void CPromptAnswer::LookUntilAnswered()
{
    while (WaitForSingleObject(m_stop, kBetweenLooksMs) == WAIT_TIMEOUT) {
        const HWND prompt = *m_title ? FindWindowW(nullptr, m_title) : nullptr;
        if (prompt && IsWindowVisible(prompt)) {
            m_seenAtMs = NowInMilliseconds();
            m_bAnswered = PostMessageA(prompt, WM_COMMAND, MAKEWPARAM(m_command, BN_CLICKED), 0) != FALSE;
            return;
        }
    }
}
