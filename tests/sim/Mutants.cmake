# The planted faults that the oracle must find within the bounded run, one simulation program
# each: a name, the file, the violation the oracle must report, then pairs of an exact text that the
# file holds once and what takes its place. Retarget them here when the pass changes.

# The open trusts what the listing said, not what is there right before it.
velkaron_mutant(open-without-the-check app/WatchLoop.cpp "dangerous entry opened"
    [=[    if (now.IsHeld() && IsFolder(now.Entry()) == IsFolder(met) && !IsDangerousToOpen(now.Entry()))]=]
    [=[    if (now.IsHeld())]=])

# The record passes a file still being written, so that its finished stamp lies behind LastTime.
velkaron_mutant(record-past-a-busy-file app/WatchLoop.cpp "lost"
    [=[    if (state.beingWritten.Any())]=]
    [=[    if (false)]=])

# Nothing keeps the record at or above the LastTime in force.
velkaron_mutant(lasttime-goes-back app/WatchLoop.cpp "LastTime went back"
    [=[    return static_cast<int32_t>(std::max<int64_t>(time, state.settings.LastTime));]=]
    [=[    return static_cast<int32_t>(time);]=]
    [=[    if (time > state.settings.LastTime) {]=]
    [=[    if (time != state.settings.LastTime) {]=])

# The second listing notes entries the first did not meet (item 4 of the time-stamp issue). Today's
# code does so with a busy file and "Ignorieren"; this lets the note come after every pass.
velkaron_mutant(second-listing-notes-the-unmet app/WatchLoop.cpp "lost"
    [=[        if (decision.answer == Show || lastTimeToBe < found.newest)]=]
    [=[        if (true)]=])

# The entries noted in LastTime's second are remembered under a stamp they do not have.
velkaron_mutant(notes-under-a-wrong-stamp app/EntriesDealtWith.cpp "offered again in the same run"
    [=[void CEntriesDealtWith::Note(const FindData& entry, int32_t stamp) { m_noted[KeyOf(entry)] = stamp; }]=]
    [=[void CEntriesDealtWith::Note(const FindData& entry, int32_t stamp) { m_noted[KeyOf(entry)] = stamp - 1; }]=])
