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
    [=[    if (state.known.beingWritten.Any())
        time = ]=]
    [=[    if (false)
        time = ]=]
    [=[    if (state.known.beingWritten.Any())
        inFile = ]=]
    [=[    if (false)
        inFile = ]=])

# Nothing keeps the record at or above the LastTime in force.
velkaron_mutant(lasttime-goes-back app/WatchLoop.cpp "LastTime went back"
    [=[    return std::max(time, state.settings.LastTime);]=]
    [=[    return time;]=]
    [=[    state.settings.LastTime = std::max(state.settings.LastTime, time);]=]
    [=[    state.settings.LastTime = time;]=])

# The second listing notes the new entries it meets, met by the first listing or not, whatever
# the answer. What came while the prompt waited is then taken for dealt with: within the bounded
# seeds the oracle sees it first as a file still being written that is opened, then as faxes lost.
velkaron_mutant(second-listing-notes-the-unmet app/WatchLoop.cpp "half-written file opened"
    [=[        if (decision.answer == Show)
            ListAgainToOpen(]=]
    [=[        if (true)
            ListAgainToOpen(]=]
    [=[        const bool toOpen = judged.kind == EntryKind::Offerable &&]=]
    [=[        if (judged.kind == EntryKind::Offerable)
            state.known.dealtWith.Note(entry, judged.stamp);
        const bool toOpen = decision.answer == Show && judged.kind == EntryKind::Offerable &&]=])

# The entries noted in LastTime's second are remembered under a stamp they do not have.
velkaron_mutant(notes-under-a-wrong-stamp app/EntriesDealtWith.cpp "offered again in the same run"
    [=[        m_noted[KeyOf(entry)] = { stamp, entry.time_write };]=]
    [=[        m_noted[KeyOf(entry)] = { stamp - 1, entry.time_write };]=])

# The record follows the clock, not what the folder showed: the oracle works the bound out itself.
velkaron_mutant(record-the-clock app/WatchLoop.cpp "LastTime recorded above what the folder showed"
    [=[    int64_t time = std::min({ std::max(state.newestTime, found.newest), pass.now, found.oldestLeft - 1 });]=]
    [=[    int64_t time = std::max(std::max(state.newestTime, found.newest), pass.now);]=])

# Entries already dealt with count as ones to ask about.
velkaron_mutant(prompt-for-what-was-dealt-with app/WatchLoop.cpp "prompt that offers nothing"
    [=[        if (judged.kind == EntryKind::Offerable && found.offerable++ < kMostPrompts)]=]
    [=[        if ((judged.kind == EntryKind::Offerable || judged.kind == EntryKind::DealtWith) &&
            found.offerable++ < kMostPrompts)]=])

# "Ignorieren" is taken for a prompt that could not be shown, and asked again.
velkaron_mutant(asks-again-after-ignore app/WatchLoop.cpp "second prompt in one pass"
    [=[        if (decision.answer != Undecided)]=]
    [=[        if (decision.answer == Show)]=])

# The opens are gathered and handed to the shell last first.
velkaron_mutant(opens-last-first app/WatchLoop.cpp "opened out of listing order"
    [=[    pass.work = CWorkBound();
    do {]=]
    [=[    pass.work = CWorkBound();
    std::vector<FindData> gathered;
    do {]=]
    [=[        if (toOpen && !opener.OpenIfStillSafe(entry))
            state.known.NotShown(entry);]=]
    [=[        if (toOpen)
            gathered.insert(gathered.begin(), entry);]=]
    [=[    } while (listing.FindNext(entry));
    if (found.oldestLeft != INT64_MAX)]=]
    [=[    } while (listing.FindNext(entry));
    for (const FindData& met : gathered)
        if (!opener.OpenIfStillSafe(met))
            state.known.NotShown(met);
    if (found.oldestLeft != INT64_MAX)]=])

# The second listing opens of the older entries only the newest: the others, at rest and met, stay
# unopened on "Anzeigen", and most are filed away before anybody notices.
velkaron_mutant(opens-only-the-newest-of-the-older app/WatchLoop.cpp
    "deleted unoffered after a pass that should have offered it"
    [=[           judged.stamp <= found.newest;]=]
    [=[           judged.stamp >= found.newest;]=])

# LastTime held a second further below a file being written than it must be: the fax of that
# second beside it is offered again after a restart, which only a file at or below it excuses.
velkaron_mutant(record-two-below-the-writer app/WatchLoop.cpp "offered again after a restart"
    [=[        time = std::min(time, state.known.beingWritten.OldestStamp() - 1);]=]
    [=[        time = std::min(time, state.known.beingWritten.OldestStamp() - 2);]=])

# "Written long ago" judged by the creation time alone: a file copied in with its old creation
# time, still being appended to, is taken for one at rest.
velkaron_mutant(long-ago-by-the-creation-time app/WatchLoop.cpp "half-written file opened"
    [=[    if (stamp < pass.machineNow - kWrittenLongAgo || state.known.beingWritten.IsSeenAtRest(entry, pass.tick))]=]
    [=[    if (entry.time_create < pass.machineNow - kWrittenLongAgo || state.known.beingWritten.IsSeenAtRest(entry, pass.tick))]=])

# The settings file written before the opens of its pass: a stop during the opens loses the rest.
velkaron_mutant(record-before-the-opens app/WatchLoop.cpp "lost"
    [=[        if (decision.answer == Show)
            ListAgainToOpen(state, pass, found, decision, lastTimeToBe);
        // A pass whose prompt could not be shown at all records nothing: its entries stay new.
        if (decision.answer != Undecided || found.offerable == 0) {
            state.known.Asked(decision.notAsked);
            if (decision.answer != Undecided && state.workLeftOver)
                CoverByTheAnswer(state, found.oldestLeft, found.newestMet, pass.now, lastTimeToBe);
            Record(state, lastTimeToBe, pass.now, found.oldestLeft);
        }]=]
    [=[        if (decision.answer != Undecided || found.offerable == 0) {
            state.known.Asked(decision.notAsked);
            if (decision.answer != Undecided && state.workLeftOver)
                CoverByTheAnswer(state, found.oldestLeft, found.newestMet, pass.now, lastTimeToBe);
            Record(state, lastTimeToBe, pass.now, found.oldestLeft);
        }
        if (decision.answer == Show)
            ListAgainToOpen(state, pass, found, decision, lastTimeToBe);]=])

# A program is not set apart before the prompt (the open still refuses it): the prompt offers
# nothing the user may see.
velkaron_mutant(prompt-for-a-program app/WatchLoop.cpp "prompt that offers nothing"
    [=[    if (dangerous)
        return EntryKind::Dangerous;]=]
    [=[]=])

# The entries of LastTime's own second are forgotten with the older ones at the end of a pass.
velkaron_mutant(forgets-lasttimes-second app/EntriesDealtWith.cpp "offered again in the same run"
    [=[    EraseBelow(m_known, lastTime);]=]
    [=[    EraseBelow(m_known, lastTime + 1);]=])

# The writer's bound a minute instead of half an hour: a fax still being written is shown.
velkaron_mutant(gives-up-on-a-writer-too-soon app/EntriesBeingWritten.cpp "half-written file opened"
    [=[const int64_t kLongestWrite = 30 * 60;]=]
    [=[const int64_t kLongestWrite = 60;]=])

# A settle that reached its bound is taken for a quiet second: the folder never paused.
velkaron_mutant(bound-taken-for-quiet app/WaitForChange.cpp "half-written file opened"
    [=[        if (elapsed >= bound)
            return AtTheBound;]=]
    [=[        if (elapsed >= bound)
            return Quiet;]=])

# The names that the folder's notification gives are dropped: a fax moved in with old stamps, or
# renamed into place from a writer's temporary name, is never offered.
velkaron_mutant(names-ignored app/WaitForChange.cpp "lost"
    [=[    state.known.TakeNames(state.folderChanges.TakeNames(), state.settings.LastTime);]=]
    [=[    state.folderChanges.TakeNames();]=])

# A rename within the folder is offered whatever its old name, also one already dealt with.
velkaron_mutant(rename-of-the-dealt-with-offered app/EntryKnowledge.cpp "offered again in the same run"
    [=[    const bool offer = from.empty() || IsYetToBeOffered(from);]=]
    [=[    const bool offer = true;]=])

# A name yet to be offered that a listing did not meet is forgotten at once: a fax renamed away
# while the folder was listed, ahead of where the listing was, is taken for dealt with by its rename.
velkaron_mutant(renamed-away-while-listed app/EntryKnowledge.cpp "lost"
    [=[        const bool missedOnce = !met && named.namedIn > named.dealtIn && !named.missedByAListing;]=]
    [=[        const bool missedOnce = false;]=])

# A pass whose prompt could not be shown records its entries as dealt with.
velkaron_mutant(records-what-was-not-shown app/WatchLoop.cpp "lost"
    [=[        if (decision.answer != Undecided || found.offerable == 0) {]=]
    [=[        if (true) {]=])

# The type's verdict comes before the look for a writer: a writer's temporary file never holds
# LastTime below it.
velkaron_mutant(temporary-file-passed-by-the-record app/WatchLoop.cpp "LastTime recorded above what the folder showed"
    [=[    if (IsLeftToWriter(entry, stamp, pass, state, listing, !dangerous))]=]
    [=[    if (!dangerous && IsLeftToWriter(entry, stamp, pass, state, listing, !dangerous))]=])

# The settings file's temporaries taken for "<name>.tmp" alone: one left in the watched folder by a
# write that was cut off counts as an entry, and LastTime follows its stamp.
velkaron_mutant(own-temporaries-counted app/OwnFiles.cpp "LastTime recorded above what the folder showed"
    [=[    return name[settingsLength] == '.' && length >= settingsLength + 4 &&
           StartsWithNoCase(name + length - 4, ".tmp", 4);]=]
    [=[    return length == settingsLength + 4 && StartsWithNoCase(name + settingsLength, ".tmp", 4);]=])
