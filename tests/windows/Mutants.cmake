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
    [=[        state.known.dealtWith.LeaveLastSecondOpen();]=]
    [=[]=])

# No bound on the entries remembered ahead of the clock: files stamped ahead cost nothing to make,
# and the memory would grow with whatever lands in the folder.
velkaron_windows_mutant(no-bound-on-entries-ahead app/WatchLoop.cpp
    [=[    return listing == Listing::Again || !state.known.HasRoom();]=]
    [=[    return listing == Listing::Again;]=])

# The entries of LastTime's own second, too many to remember, taken as dealt with while the clock
# is still in that second: a fax stamped in it afterwards would be passed over.
velkaron_windows_mutant(second-dealt-with-before-its-end app/EntriesDealtWith.cpp
    [=[    if (lastTime < now) {]=]
    [=[    if (lastTime <= now) {]=])
