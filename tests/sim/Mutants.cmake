# The planted faults that the oracle must find within the bounded run, one simulation program
# each: a name, the file, the violation the oracle must report, then pairs of an exact text that the
# file holds once and what takes its place. Retarget them here when the pass changes.

# The open trusts what the listing said, not what is there right before it.
velkaron_mutant(open-without-the-check app/EntryOpener.cpp "dangerous entry opened"
    [=[    if (!IsAsMet(now.Entry(), met) || IsDangerousToOpen(now.Entry(), m_verdicts) || StartsAsProgram(now) ||
        IsShellObject(now) || !ShellClassOf(now.Entry(), shellClass) || !now.IsStillAtItsPath())]=]
    [=[    if ((IsAsMet(now.Entry(), met) && false) || (ShellClassOf(now.Entry(), shellClass) && false))]=])

# The record passes a file still being written, so that its finished stamp lies behind LastTime.
velkaron_mutant(record-past-a-busy-file app/WatchLoop.cpp "lost"
    [=[    if (state.known.beingWritten.Any())]=]
    [=[    if (false)]=])

# Nothing keeps the record at or above the LastTime in force.
velkaron_mutant(lasttime-goes-back app/WatchLoop.cpp "LastTime went back"
    [=[    return std::max(time, state.settings.LastTime);]=]
    [=[    return time;]=]
    [=[    state.settings.LastTime = std::max(state.settings.LastTime, time);]=]
    [=[    state.settings.LastTime = time;]=])

# The second listing notes the new entries it meets, met by the first listing or not (item 4 of
# the time-stamp issue), whatever the answer. What came while the prompt waited is then taken for
# dealt with: within the bounded seeds the oracle sees it first as a file still being written that
# is opened, then as faxes lost.
velkaron_mutant(second-listing-notes-the-unmet app/WatchLoop.cpp "half-written file opened"
    [=[        if (decision.answer == Show)
            ListAgainToOpen(]=]
    [=[        if (true)
            ListAgainToOpen(]=]
    [=[        if (judged.kind == EntryKind::Offerable && WasMet(entry, judged, pass, found, lastTimeToBe, state) &&]=]
    [=[        if (judged.kind == EntryKind::Offerable)
            state.known.dealtWith.Note(entry, judged.stamp);
        if (decision.answer == Show && judged.kind == EntryKind::Offerable &&
            WasMet(entry, judged, pass, found, lastTimeToBe, state) &&]=])

# The entries noted in LastTime's second are remembered under a stamp they do not have.
velkaron_mutant(notes-under-a-wrong-stamp app/EntriesDealtWith.cpp "offered again in the same run"
    [=[void CEntriesDealtWith::Note(const FindData& entry, int64_t stamp) { m_noted[KeyOf(entry)] = stamp; }]=]
    [=[void CEntriesDealtWith::Note(const FindData& entry, int64_t stamp) { m_noted[KeyOf(entry)] = stamp - 1; }]=])
