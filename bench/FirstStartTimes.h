#pragma once
#include "bench/BenchFolder.h"
#include "platform/afx/CString.h"

#include <vector>

// A first start (LastTime 0, every entry new) up to its prompt against the bare listing of the
// same folder, over folders of several sizes. The prompt's own time to come up, the dialog alone,
// is measured apart and taken off, so that what is left is what the pass does before it asks.
class CFirstStartTimes {
public:
    explicit CFirstStartTimes(const CString& settingsPath) : m_settingsPath(settingsPath) {}

    // The dialog alone, from its DoModal to its being seen; first, once the first dialog of the
    // process has loaded what it needs.
    void MeasurePromptAlone(int repetitions);
    void MeasureOn(const CBenchFolder& folder, int repetitions);
    void Print() const;

private:
    struct Row {
        int entries;
        int repetitions;
        bool prompted;    // every start raised its prompt
        double listingMs; // medians
        double toPromptMs;
    };

    double ToPromptMs(const CBenchFolder& folder, bool& prompted) const;
    bool MetGoal() const;

    CString m_settingsPath;
    double m_promptAloneMs = 0;
    std::vector<Row> m_rows;
};
