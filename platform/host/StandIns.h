#pragma once
// What the host build's stand-ins of the platform answer and what they were asked, for the
// tests to set and read. ResetStandIns() gives a fresh machine.
#include "platform/afx/CRect.h"
#include "platform/FolderChanges.h"
#include "platform/FolderListing.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct HostStandIns {
    struct OpenCommand {
        std::string line;
        std::string program;
    };
    inline static const OpenCommand kViewer = { "\"C:\\Viewer\\viewer.exe\" \"%1\"",
                                                "C:\\Viewer\\viewer.exe" };

    std::vector<std::string> arguments; // the command line, program path first
    bool shiftJisCodePage = false;      // else a single-byte code page

    std::map<std::string, std::vector<FindData>> listings; // pattern -> entries, in listing order
    std::vector<std::string> patternsListed;
    int openListings = 0;
    std::function<void()> whileListing; // runs before a listing delivers each entry after its first

    // Paths the shell opened; a name the code page cannot hold is in UTF-8 there. As Wine's, the
    // shell expands the environment's variables in a path it is handed without a class.
    std::vector<std::string> shellOpened;
    std::vector<std::string> shellClasses; // the class each was opened by, "" for none
    std::map<std::string, std::string> environment = { { "USERNAME", "root" }, { "WINDIR", "C:\\windows" } };
    std::vector<std::string> dangerousToSystem; // extensions, such as ".exe"
    // A class (an extension, or "Folder") -> what its "open" runs: a viewer for the usual types
    // of faxes, the file manager for folders.
    std::map<std::string, OpenCommand> openCommands = {
        { ".tif", kViewer },
        { ".tiff", kViewer },
        { ".pdf", kViewer },
        { ".png", kViewer },
        { ".jpg", kViewer },
        { ".jpeg", kViewer },
        { ".gif", kViewer },
        { ".bmp", kViewer },
        { ".txt", kViewer },
        { "Folder", { "C:\\Windows\\explorer.exe /idlist,%I,%L", "C:\\Windows\\explorer.exe" } },
    };
    std::vector<std::string> typesAsked;         // each type whose "open" was looked up, as asked
    std::vector<std::string> storeAppTypes;      // opened by a store app: an "open" without command
    std::map<std::string, std::string> contents; // a file's name -> how it begins; else a TIFF's
    std::map<std::string, uint64_t> fileIndexes; // a file's name -> its index; else 0
    std::function<void()> whileReading;          // runs while the start of each held file is read
    std::vector<DWORD> sleeps;

    // The entries looked at and held right before each open, found in the listing of their
    // folder's pattern as it is at that moment.
    int heldEntries = 0;
    std::vector<std::string> beingWritten;       // names of files that a writer holds open
    std::vector<std::string> heldWithoutSharing; // ... that another process holds, sharing nothing
    std::vector<std::string> lookedAtForWriters; // names of files looked at for a writer, as asked

    int64_t now = 1700003600;             // the clock, in seconds since 1970
    std::function<int64_t()> clock;       // where set, the clock's time in place of now
    DWORD ticks = 0;                      // in milliseconds: sleeps and waits move it on
    std::function<void()> whilePrompting; // runs while each prompt is shown
    std::function<void()> whileOpening;   // runs while the shell opens each entry or folder

    // Change notifications: whether folders can be watched, and the changes to come, at the tick
    // each happens. A change while nothing waits is kept and ends the next wait at once, as the
    // system does. The log tells what the program did with them.
    bool watchable = false; // as on a share that sends none
    // Each change may come with the names the notification gives for it.
    struct Change {
        DWORD atTick;
        bool failsTheWait;
        std::vector<NotifiedName> names = {};
    };
    std::deque<Change> changes;
    std::vector<std::string> changeLog; // "watch <folder>", "wait <ms>: changed", "rearm", ...
    int openWatches = 0;

    // The other Velkaron on the watched folder. Taking the turn records its name and runs
    // whileTakingOver: what the one watching does before it yields, such as its last record. A
    // newer start comes while this one waits for the turn, or at a tick once this one watches.
    std::string userSid = "S-1-5-21-7-7-7-1001"; // the user who runs the program
    std::vector<std::string> claimsTaken;
    std::function<void()> whileTakingOver;
    bool newerWhileTaking = false;
    bool newerComes = false;
    DWORD newerAtTick = 0;
    std::function<void()> beforeWaitingOrYielding; // runs as each wait for a change or a newer start begins

    std::string workingFolder = "C:\\Arbeit\\"; // what relative paths are relative to
    // Dirs of the settings file that name a folder only read as UTF-8 -> the path that reaches it;
    // and Dirs that name no folder in either reading. Any other Dir names its folder as it is.
    std::map<std::string, std::string> foldersOfUtf8Dirs;
    std::vector<std::string> dirsOfNoFolder;

    // The prompt: each DoModal takes the next answer (IDOK, IDCANCEL, or -1 for a dialog that
    // cannot be created); with none left it gives -1.
    std::vector<int> dialogAnswers;
    int dialogsShown = 0;

    struct SentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<SentMessage> sentMessages;
    bool iconic = false;
    CRect clientRect{ 0, 0, 0, 0 };
    int iconWidth = 32;
    int iconHeight = 32;
    int paintsBegun = 0;
    int paintsEnded = 0;
    struct DrawnIcon {
        HWND window;
        int x;
        int y;
        HICON icon;
        bool whilePainting;
    };
    std::vector<DrawnIcon> drawnIcons;
    std::vector<std::pair<UINT_PTR, UINT_PTR>> resourcesLookedUp; // name and type ids

    // The settings file's writes: the flush fails as on a full disk; the replace renames, or
    // fails as where another program holds the file open without delete sharing, or fails having
    // taken the old file away, as the Windows replace may.
    bool flushFails = false;
    enum class Replace { Renames, FailsKeepingTarget, FailsRemovingTarget };
    Replace replace = Replace::Renames;
    std::vector<std::string> replacedWith;                       // the source of each replace asked for
    std::function<void(const std::string& source)> whenReplaced; // runs after each replace that renamed
    // The numbers that the source of randomness gives, as a writer of the share would have to
    // foresee them; once they are used up, random ones.
    std::deque<uint64_t> unguessableNumbers;
};

// What the resource stand-ins hand out.
extern HWND const kHostWindow; // the window of a dialog that DoModal shows
extern HINSTANCE const kHostModule;
extern HICON const kHostIcon;
extern HDC const kHostPaintDC;

HostStandIns& StandIns();
void ResetStandIns();

// An entry as the listing fills it in.
FindData MakeEntry(const char* name, int64_t timeWrite, int64_t timeCreate, unsigned attrib = 0);

// An entry whose own name the code page cannot hold: the listing gives name (its short name, or
// the name with '?'), and keeps ownName beside it.
FindData MakeUnicodeEntry(const char* name, const wchar_t* ownName, int64_t timeWrite, int64_t timeCreate,
                          unsigned attrib = 0);

// What the shell stand-in does with an open: records the path as the shell takes it and the class.
void ShellOpenOnHost(const std::string& path, const std::string& shellClass);

// Puts an entry into the folder of a pattern while it may be being listed, at its place in name
// order; a running listing delivers it only if that place lies ahead of its cursor, as NTFS does.
void ArriveWhileListing(const std::string& pattern, const FindData& entry);
// Takes an entry of that name out of the folder of a pattern: a running listing that has not yet
// delivered it never does.
void LeaveWhileListing(const std::string& pattern, const std::string& name);
