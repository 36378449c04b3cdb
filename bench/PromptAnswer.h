#pragma once

// Answers the next prompt of this process from a thread of its own, as a user clicks one of its
// buttons, so that a pass that offers entries runs through in the bench. The thread takes nothing
// through operator new, so what the pass holds is counted alone.
class CPromptAnswer {
public:
    // command: the button's id, IDOK ("Anzeigen") or IDCANCEL ("Ignorieren").
    explicit CPromptAnswer(int command);
    ~CPromptAnswer();
    CPromptAnswer(const CPromptAnswer&) = delete;
    CPromptAnswer& operator=(const CPromptAnswer&) = delete;

    // Stops looking for the prompt; whether one came and was answered.
    bool Stop();
    // When the prompt was first seen, in NowInMilliseconds; 0 where it was not.
    double SeenAtMs() const { return m_seenAtMs; }

private:
    static unsigned long __stdcall Run(void* self);
    void LookUntilAnswered();

    int m_command;
    const wchar_t* m_title; // the prompt's, from the program's resources
    bool m_bAnswered = false;
    double m_seenAtMs = 0;
    void* m_stop;
    void* m_thread; // started last, once all it works on is set
};
