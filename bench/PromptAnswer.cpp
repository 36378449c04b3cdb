#include <windows.h>

#include "bench/PromptAnswer.h"

namespace {

const char kPromptTitle[] = "neue(s) Fax vorhanden";
const DWORD kBetweenLooksMs = 10;

} // namespace

CPromptAnswer::CPromptAnswer(int command)
    : m_command(command), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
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
        const HWND prompt = FindWindowA(nullptr, kPromptTitle);
        if (prompt && IsWindowVisible(prompt)) {
            m_bAnswered = PostMessageA(prompt, WM_COMMAND, MAKEWPARAM(m_command, BN_CLICKED), 0) != FALSE;
            return;
        }
    }
}
