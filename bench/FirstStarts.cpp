#include <windows.h>

#include "bench/FirstStarts.h"

#include "app/WatchLoop.h"
#include "bench/PromptAnswer.h"
#include "bench/WatchSetup.h"

#include <cstdio>

namespace {

struct Answer {
    int command;
    const char* button;
    unsigned flag;
};
const Answer kAnswers[] = { { IDCANCEL, "Ignorieren", kIgnored }, { IDOK, "Anzeigen", kShown } };

const int kSmallEntries = 100;

void WarmUp(const CBenchFolder& folder, const CString& settingsPath, const Answer& answer)
{
    WatchState state = StateFor(folder.Path(), settingsPath, 0, 0);
    CPromptAnswer prompt(answer.command);
    RunWatchPass(state);
}

} // namespace

// The first dialog and the first shell launch load what they need into the process, several MB
// under Wine, once: a pass with each answer before the measured ones leaves that out of them.
bool CFirstStarts::MeasureSmall(const std::string& root)
{
    CBenchFolder folder(FaxFolderPath(root, kSmallEntries));
    if (!FillFolder(folder, kSmallEntries))
        return false;
    for (const Answer& answer : kAnswers)
        WarmUp(folder, m_settingsPath, answer);
    MeasureOn(folder, kIgnored | kShown);
    return true;
}

void CFirstStarts::MeasureOn(const CBenchFolder& folder, unsigned answers)
{
    for (const Answer& answer : kAnswers) {
        if (!(answers & answer.flag))
            continue;
        WatchState state = StateFor(folder.Path(), m_settingsPath, 0, 0);
        Row row{};
        row.entries = folder.Count();
        row.button = answer.button;
        CPromptAnswer prompt(answer.command);
        MeasureMemory(state, row.memory);
        row.answered = prompt.Stop();
        row.recorded = state.settings.LastTime == folder.NewestStamp();
        m_rows.push_back(row);
    }
}

void CFirstStarts::Print() const
{
    std::printf("\nA first start (LastTime 0, CheckTime 0), every entry new: "
                "memory, KB, from one state, the bare\n");
    std::printf("listing first, then the pass; "
                "its prompt answered from a thread of the bench with the button named\n");
    PrintMemoryHeading("  entries  answer      ", "    pass", "       s");
    for (const Row& row : m_rows) {
        std::printf("  %7d  %-10s  ", row.entries, row.button);
        PrintMemoryRow(row.memory);
        std::printf("  %6.1f%s%s\n", row.memory.passMs / 1000.0, row.answered ? "" : "  (no prompt came!)",
                    row.recorded ? "" : "  (LastTime did not reach the newest entry!)");
    }
    std::printf("  (Anzeigen hands every entry to the shell, one ShellExecute each; "
                "measured after one pass with\n");
    std::printf("  each answer, so that what the first dialog and the first shell launch load is behind)\n");
    PrintMemoryNotes();
    for (const Answer& answer : kAnswers)
        PrintOwnGrowthAnswered(answer.button);
}

void CFirstStarts::PrintOwnGrowthAnswered(const char* button) const
{
    const Row* smallest = nullptr;
    const Row* largest = nullptr;
    for (const Row& row : m_rows) {
        if (row.button != button)
            continue;
        if (!smallest)
            smallest = &row;
        largest = &row;
    }
    const std::string what = std::string("A first start answered ") + button;
    PrintOwnGrowth(what.c_str(), smallest->entries, largest->entries, smallest->memory, largest->memory);
}
