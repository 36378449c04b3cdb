# The planted faults that the unit tests find, run as the Windows program sees them (the first
# only there): a name, the file, then pairs of an exact text that the file holds once and what
# takes its place. Retarget them here when the code changes.

# LastTime written through a long, as C code often has it: 32 bits on both Windows builds, so from
# 2038 every start would offer the whole folder again; the host's long has 64.
velkaron_windows_mutant(lasttime-through-a-long settings/WatchSettings.cpp
    [=[std::fprintf(file, "  <LastTime>%s</LastTime>\n", std::to_string(time).c_str())]=]
    [=[std::fprintf(file, "  <LastTime>%ld</LastTime>\n", static_cast<long>(time))]=])

# A LastTime taken back to the clock at a start takes the clock's second as done: a fax stamped
# in it, there at the start or come right after the pass, is never offered.
velkaron_windows_mutant(lasttime-taken-back-closes-its-second app/WatchLoop.cpp
    [=[            state.known.dealtWith.LeaveLastSecondOpen();]=]
    [=[            state.known.dealtWith.ForgetLastSecond();]=])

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
    [=[    if (state.answeredUpTo > state.settings.LastTime)
        for (const FindData& entry : offerable)
            state.answeredUpTo = ]=]
    [=[    if (false)
        for (const FindData& entry : offerable)
            state.answeredUpTo = ]=])

# The answer that covers a flood covers all stamped above LastTime, not only from the oldest entry
# its pass left: a fax moved in later with older stamps, unnamed, is taken for answered.
velkaron_windows_mutant(answer-covers-from-lasttime app/WatchLoop.cpp
    [=[    return stamp >= state.answeredFrom && stamp <= state.answeredUpTo]=]
    [=[    return stamp <= state.answeredUpTo]=])

# The answer that covers a flood takes what was named before the last pass for there at the
# answer: a fax named since, whose first prompt could not be shown, is taken for answered.
velkaron_windows_mutant(answer-covers-the-named-since app/WatchLoop.cpp
    [=[!state.known.IsNamedSince(state.answeredIn, entry, stamp);]=]
    [=[!state.known.IsNamedSinceLastPass(entry, stamp);]=])

# What the pass that asks by name dealt with is not remembered: one stamped in LastTime's own
# second is offered again by the listing after.
velkaron_windows_mutant(asked-by-name-not-remembered app/WatchLoop.cpp
    [=[        else if (NewestTimeOf(entry) >= state.settings.LastTime)
            state.known.dealtWith.Remember(]=]
    [=[        else if (false)
            state.known.dealtWith.Remember(]=])

# The entries of LastTime's own second, too many to remember, taken as dealt with while the clock
# is still in that second: a fax stamped in it afterwards would be passed over.
velkaron_windows_mutant(second-dealt-with-before-its-end app/EntriesDealtWith.cpp
    [=[    if (lastTime < now) {]=]
    [=[    if (lastTime <= now) {]=])

# The program forgets that a pass ran: a clock set back while it runs takes LastTime back only to
# its own now, as at a start, and a fax stamped by it between the last pass and this one is passed
# over.
velkaron_windows_mutant(clock-set-back-taken-to-its-now app/WatchLoop.cpp
    [=[    state.passedBefore = true;]=]
    [=[]=])
