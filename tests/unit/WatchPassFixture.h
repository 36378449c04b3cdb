#pragma once
#include "app/WatchLoop.h"
#include "platform/host/StandIns.h"
#include "SettingsBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Paths = std::vector<std::string>;

const int32_t T = 1700000000;
const unsigned kFolder = 0x10;

// A folder-mode start on C:\Faxe\, with the settings file in a temp folder of its own.
class WatchPass : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStandIns();
        m_state.settings.Dir = "C:\\Faxe\\";
        m_state.searchPattern = "C:\\Faxe\\*";
        m_state.settingsPath = m_settingsPath.c_str();
    }
    void TearDown() override { ResetStandIns(); }

    // The folder as the next passes list it: "." and ".." first, as listings give them.
    void Lay(std::vector<FindData> entries)
    {
        entries.insert(entries.begin(),
                       { MakeEntry(".", T - 9000, T - 9000), MakeEntry("..", T - 9000, T - 9000) });
        Folder() = std::move(entries);
    }
    std::vector<FindData>& Folder() { return StandIns().listings[std::string(m_state.searchPattern)]; }

    void Answer(std::vector<int> answers) { StandIns().dialogAnswers = std::move(answers); }
    // What happens to the folder while the prompt waits for the user.
    void WhilePrompting(std::function<void()> change) { StandIns().whilePrompting = std::move(change); }

    // A pass after the folder was quiet for a second, as most passes are: every file is at rest.
    void Pass()
    {
        m_state.quietBeforePass = true;
        RunWatchPass(m_state);
    }
    // Passes until none leaves new entries to the next: a flood takes several.
    void PassUntilWorkedThrough()
    {
        for (int i = 0; i < 1000; ++i) {
            Pass();
            if (!m_state.workLeftOver)
                return;
        }
        ADD_FAILURE() << "never worked through";
    }
    // A pass that came at the settle's bound, after a wait that timed out, or at start: it has not
    // seen the folder at rest.
    void PassUnsettled()
    {
        m_state.quietBeforePass = false;
        RunWatchPass(m_state);
    }

    const Paths& Opened() const { return StandIns().shellOpened; }
    std::string LastOpened() const { return Opened().empty() ? "" : Opened().back(); }
    int Prompts() const { return StandIns().dialogsShown; }
    std::string Settings() const { return ReadBytes(m_settingsPath); }

    // A start without argument, from the settings file as it is.
    void Restart()
    {
        m_state = WatchState();
        FILE* file = std::fopen(m_settingsPath.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        LoadSettings(file, m_state.settings);
        std::fclose(file);
        m_state.searchPattern = "C:\\Faxe\\*";
        m_state.settingsPath = m_settingsPath.c_str();
    }

    TempFolder m_folder;
    const std::string m_settingsPath = m_folder.Path("Velkaron.vlk");
    WatchState m_state;
};
