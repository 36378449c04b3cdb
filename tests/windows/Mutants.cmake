# The planted faults that the unit tests find, run as the Windows program sees them (the first
# only there): a name, the file, then pairs of an exact text that the file holds once and what
# takes its place. Retarget them here when the code changes.

# LastTime written through a long, as C code often has it: 32 bits on both Windows builds, so from
# 2038 every start would offer the whole folder again; the host's long has 64.
velkaron_windows_mutant(lasttime-through-a-long settings/WatchSettings.cpp
    [=[std::fprintf(file, "  <LastTime>%s</LastTime>\n", std::to_string(time).c_str())]=]
    [=[std::fprintf(file, "  <LastTime>%ld</LastTime>\n", static_cast<long>(time))]=])

# A LastTime taken back to a clock that was set back still counts its second as known: a fax of
# that second, offered before, is offered again.
velkaron_windows_mutant(lasttime-taken-back-keeps-its-second app/WatchLoop.cpp
    [=[        state.known.dealtWith.ForgetLastSecond();]=]
    [=[]=])

# No bound on the entries remembered ahead of the clock: files stamped ahead cost nothing to make,
# and the memory would grow with whatever lands in the folder.
velkaron_windows_mutant(no-bound-on-entries-ahead app/WatchLoop.cpp
    [=[    return listing != Listing::First || !state.known.HasRoom();]=]
    [=[    return listing != Listing::First;]=])

# An entry found by its name is taken for at rest without the quiet second before the pass.
velkaron_windows_mutant(found-by-name-without-the-quiet-second app/WatchLoop.cpp
    [=[        return !pass.afterQuietSecond || stamp >= pass.now || IsBeingWritten(WatchedDir(state), entry);]=]
    [=[        return IsBeingWritten(WatchedDir(state), entry);]=])

# Every listing through a flood breaks off for a change, not once in a row: changes that keep
# coming keep the flood from ever being worked through.
velkaron_windows_mutant(breaks-off-every-listing app/WatchLoop.cpp
    [=[state.workLeftOver && !state.listingBrokenOff &&]=]
    [=[state.workLeftOver &&]=])

# An answer about entries found by their names does not stand for what is stamped up to them:
# the listings after offer them again.
velkaron_windows_mutant(answer-by-name-covers-nothing app/WatchLoop.cpp
    [=[    state.answeredUpTo = std::max(state.answeredUpTo, std::min(newest, pass.now));]=]
    [=[]=])
