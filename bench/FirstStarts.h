#pragma once
#include "bench/BenchFolder.h"
#include "bench/PassMemory.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

// The answers a folder's first start is measured with.
enum FirstStartAnswers : unsigned { kNoFirstStart = 0, kIgnored = 1, kShown = 2 };

// The memory of a first start's pass, LastTime 0, over folders of several sizes: every entry is new
// and the prompt comes, answered from a thread as a user clicks one of its buttons.
class CFirstStarts {
public:
    explicit CFirstStarts(const CString& settingsPath) : m_settingsPath(settingsPath) {}

    // Over a small folder of its own, with both answers, before any large listing has raised the
    // peaks; false where the folder could not be filled.
    bool MeasureSmall(const std::string& root);
    void MeasureOn(const CBenchFolder& folder, unsigned answers);
    void Print() const;

private:
    struct Row {
        int entries;
        const char* button;
        bool answered;
        bool recorded; // LastTime went on to the newest entry's stamp
        MemoryFigures memory;
    };

    void PrintOwnGrowthAnswered(const char* button) const;

    CString m_settingsPath;
    std::vector<Row> m_rows;
};
