# The planted faults that the unit tests find, run as the Windows program sees them (the first
# only there): a name, the file, the unit tests that find it (a GoogleTest filter; the first of
# them to fail ends the run), then pairs of an exact text that the file holds once and what
# takes its place. Retarget them here when the code changes.

# LastTime written through a long, as C code often has it: 32 bits on both Windows builds, so from
# 2038 every start would offer the whole folder again; the host's long has 64.
velkaron_windows_mutant(lasttime-through-a-long settings/WatchSettings.cpp
    WriteSettings.ReadsBackWhatItWrote
    [=[std::fprintf(file, "  <LastTime>%s</LastTime>\n", std::to_string(time).c_str())]=]
    [=[std::fprintf(file, "  <LastTime>%ld</LastTime>\n", static_cast<long>(time))]=])

# A LastTime taken back to the clock at a start takes the clock's second as done: a fax stamped
# in it, there at the start or come right after the pass, is never offered.
velkaron_windows_mutant(lasttime-taken-back-closes-its-second app/WatchLoop.cpp
    Cases/LastTimeAhead.FaxStampedInTheClocksSecondIsOffered/AtStart
    [=[            state.known.dealtWith.LeaveLastSecondOpen();]=]
    [=[            state.known.dealtWith.ForgetLastSecond();]=])

# No bound on the entries remembered ahead of the clock: files stamped ahead cost nothing to make,
# and the memory would grow with whatever lands in the folder.
velkaron_windows_mutant(no-bound-on-entries-ahead app/WatchLoop.cpp
    WatchPass.FileStampedAheadBeyondTheBoundWaitsForTheClock
    [=[    return listing != Listing::First || !state.known.HasRoom();]=]
    [=[    return listing != Listing::First;]=])

# An entry found by its name is taken for at rest without the quiet second before the pass.
velkaron_windows_mutant(found-by-name-without-the-quiet-second app/WatchLoop.cpp
    Cases/NamedInAFlood.IsAskedAboutAheadOfTheListing/WithoutAQuietSecond
    [=[        return !pass.afterQuietSecond || stamp >= pass.now || IsBeingWritten(WatchedDir(state), entry);]=]
    [=[        return IsBeingWritten(WatchedDir(state), entry);]=])

# Every listing through a flood breaks off for a change, not once in a row: changes that keep
# coming keep the flood from ever being worked through.
velkaron_windows_mutant(breaks-off-every-listing app/WatchLoop.cpp
    WatchPass.FloodIsWorkedThroughWhileChangesKeepComing
    [=[state.workLeftOver && !state.listingBrokenOff &&]=]
    [=[state.workLeftOver &&]=])

# An answer about entries found by their names does not stand for what is stamped up to them:
# the listings after offer them again.
velkaron_windows_mutant(answer-by-name-covers-nothing app/WatchLoop.cpp
    WatchPass.FaxesDroppedOneAfterAnotherIntoAFloodAreEachAskedAboutOnce
    [=[    if (state.answeredUpTo > state.settings.LastTime)
        for (const FindData& entry : offerable)
            state.answeredUpTo = ]=]
    [=[    if (false)
        for (const FindData& entry : offerable)
            state.answeredUpTo = ]=])

# The answer that covers a flood left over beyond the bound, by span, covers all stamped above
# LastTime, not only from the oldest entry its pass left: a fax moved in later with older stamps,
# unnamed, is taken for answered.
velkaron_windows_mutant(answer-covers-from-lasttime app/WatchLoop.cpp
    Cases/ComeAfterTheFloodsAnswer.IsOfferedOnce/MovedInBelowAFloodBeyondTheBoundUnnamed
    [=[    return stamp >= state.answeredFrom && stamp <= state.answeredUpTo]=]
    [=[    return stamp <= state.answeredUpTo]=])

# The answer that covers a flood leaves out LastTime's own second: a fax named before the pass that
# asked, stamped there and left over by it, is offered again after the folder was shown.
velkaron_windows_mutant(answer-leaves-lasttimes-second-named-before app/WatchLoop.cpp
    Cases/NamedBeforeTheFloodsAnswer.LeftOverByItIsNotOfferedAgain/InLastTimesSecond
    [=[state.answeredUpTo > state.settings.LastTime && state.known.IsNamedNew(entry, stamp);]=]
    [=[false;]=])

# The answer that covers a flood covers all stamped within the span of what its pass left over,
# not only the entries left over: a fax moved in later, unnamed, stamped within it is taken for
# answered.
velkaron_windows_mutant(answer-covers-by-span-alone app/WatchLoop.cpp
    Cases/ComeAfterTheFloodsAnswer.IsOfferedOnce/MovedInAmidTheFloodUnnamed
    [=[? state.known.IsLeftOverAnswered(entry, stamp)]=]
    [=[? true]=])

# What an answer covers by name does not give way when the memory is full: the memory of what was
# dealt with lets go of flood entries already judged, and they are offered again.
velkaron_windows_mutant(answer-by-name-does-not-give-way app/EntryKnowledge.cpp
    WatchPass.NamedFloodBeyondTheRoomIsAskedAboutOnce
    [=[    if (Size() > kMostRemembered)
        AnswerBySpan();
    m_mustWorkThrough]=]
    [=[    m_mustWorkThrough]=])

# The answer that covers a flood (by span, beyond the bound) takes what was named before the last
# pass for there at the answer: a fax named since, whose first prompt could not be shown, is taken
# for answered.
velkaron_windows_mutant(answer-covers-the-named-since app/WatchLoop.cpp
    Cases/ComeAfterTheFloodsAnswer.IsOfferedOnce/NamedAmidAFloodBeyondTheBoundItsFirstPromptNotShown
    [=[!state.known.IsNamedSince(state.answeredIn, entry, stamp);]=]
    [=[!state.known.IsNamedSinceLastPass(entry, stamp);]=])

# What the pass that asks by name dealt with is not remembered: one stamped in LastTime's own
# second is offered again by the listing after.
velkaron_windows_mutant(asked-by-name-not-remembered app/WatchLoop.cpp
    Cases/NamedInAFlood.IsAskedAboutAheadOfTheListing/AtRestShown
    [=[        else if (NewestTimeOf(entry) >= state.settings.LastTime)
            state.known.dealtWith.Remember(]=]
    [=[        else if (false)
            state.known.dealtWith.Remember(]=])

# The entries of LastTime's own second, too many to remember, taken as dealt with while the clock
# is still in that second: a fax stamped in it afterwards would be passed over.
velkaron_windows_mutant(second-dealt-with-before-its-end app/EntriesDealtWith.cpp
    Cases/MoreInOneSecondThanRemembered.AreOfferedOnceOrTwiceAndNoFaxAfterThemIsLost/FoldersInTheClocksOwnSecond
    [=[    if (lastTime < now) {]=]
    [=[    if (lastTime <= now) {]=])

# The program forgets that a pass ran: a clock set back while it runs takes LastTime back only to
# its own now, as at a start, and a fax stamped by it between the last pass and this one is passed
# over.
velkaron_windows_mutant(clock-set-back-taken-to-its-now app/WatchLoop.cpp
    WatchPass.ClockSetBackWhileRunningOffersWhatCameSince
    [=[    state.passedBefore = true;]=]
    [=[]=])

# The pass that asks by name in a flood opens its faxes in the order the notification named them,
# not in the order the folder lists them.
velkaron_windows_mutant(by-name-opened-in-the-order-named app/WatchLoop.cpp
    Cases/NamedTogetherInAFlood.AreOpenedInListingOrder/AgainstNameOrder
    [=[    std::sort(offerable.begin(), offerable.end(), ListsBefore);]=]
    [=[]=])

# A name decided on by the pass whose notification gave it is forgotten whatever entry the
# listing meets under it: one put back with other stamps while that pass's prompt waited, older
# than LastTime, is offered by its name and then taken for dealt with by the opens, and lost. The
# simulation met it only beyond its bounded seeds.
velkaron_windows_mutant(put-back-behind-lasttime-while-its-prompt-waits app/EntryKnowledge.cpp
    Cases/PutBackBehindLastTimeWhileItsPromptWaits.IsOfferedByTheNextPass/BehindANewerFaxListedBeforeIt
    [=[named.dealtIn < m_notification &&
                             !m_metNamedNew.count(it->first);]=]
    [=[named.dealtIn < m_notification;]=])

# A clock set back while the prompt waits, by less than the wait after, is past LastTime again at
# the next pass: unless the pass's end looks at it, what it stamped meanwhile below LastTime is
# passed over.
velkaron_windows_mutant(clock-set-back-while-asking-unseen app/WatchLoop.cpp
    Cases/ClockSetBackByLessThanItRuns.OffersWhatItStampedBelowLastTime/WhileThePromptWaits
    [=[(state.lastTimeForASetBackInPass != INT64_MAX || machineNow < state.clockAtPassEnd)]=]
    [=[(machineNow < state.clockAtPassEnd)]=])

# A clock seen set back takes LastTime back only where LastTime is ahead of it: one set back by
# less than the wait stamps below LastTime what comes meanwhile.
velkaron_windows_mutant(set-back-taken-back-only-ahead app/WatchLoop.cpp
    Cases/ClockSetBackByLessThanItRuns.OffersWhatItStampedBelowLastTime/RightAfterThePass
    [=[(setBack && state.settings.LastTime > takenBackTo)]=]
    [=[(setBack && state.settings.LastTime > now)]=])

# What is written to an entry stamped ahead of the clock leaves its newest stamp as it was: taken
# by that stamp alone, the entry as written since is never offered.
velkaron_windows_mutant(written-ahead-by-its-newest-stamp app/EntriesDealtWith.cpp
    WatchPass.FaxStampedAheadWrittenToAfterItsOfferIsOfferedAgain
    [=[(stamp <= now || found->second.written == entry.time_write)]=]
    [=[(stamp <= now || true)]=])

# An entry noted by its stamp alone: one stamped ahead of the clock and written anew while its
# prompt waits is opened as the entry offered, and offered again as the one written. (Its
# regression script shows it to the simulation, which does not meet it within its seeds.)
velkaron_windows_mutant(written-anew-ahead-while-its-prompt-waits app/EntriesDealtWith.cpp
    Cases/WrittenWhileItsPromptWaits.IsOpenedOnceAsItIsNow/StampedAnHourAhead
    [=[found->second.stamp == stamp && found->second.written == entry.time_write;]=]
    [=[found->second.stamp == stamp;]=])

# A clock set back while the prompt waits and set on again before the next pass: judged by how far
# it has run since the last pass alone, LastTime is not taken back below what it stamped meanwhile.
velkaron_windows_mutant(set-back-in-a-pass-judged-at-the-next app/WatchLoop.cpp
    Cases/ClockSetBackByLessThanItRuns.OffersWhatItStampedBelowLastTime/WhileThePromptWaitsThenSetOn
    [=[                    state.lastTimeForASetBackInPass);]=]
    [=[                    INT64_MAX);]=])

# The settings file says the clock's own second is done: a fax of that second that comes right
# after the pass is older than the record after a stop. (The simulation's worlds meet it only
# after thousands of seeds; the unit tables at once.)
velkaron_windows_mutant(records-the-clocks-own-second app/WatchLoop.cpp
    Cases/StopAfterAPass.LosesNoFaxOfTheRecordedSecond/InTheRecordedSecond
    [=[    int64_t inFile = std::min(time, now - 1);]=]
    [=[    int64_t inFile = std::min(time, now);]=])

# The quiet second before the pass vouches for what came while the folder was listed: a file
# copied in with its old stamps meanwhile is opened while its writer still appends to it.
velkaron_windows_mutant(quiet-second-vouches-for-what-came-while-listed app/WatchLoop.cpp
    Cases/ArrivalWhileListed.IsOpenedOnlyOnceAtRest/StillAppendedTo
    [=[    if (!pass.tookOnTheQuietSecond || !state.folderChanges.HasChanged())]=]
    [=[    if (!pass.tookOnTheQuietSecond || state.folderChanges.IsOpen())]=])

# The pass's own second taken for at rest after a quiet second: a file may still come or grow in it.
# What comes while the folder is listed the folder's notification shows as well, so the simulation
# no longer meets this alone; a file begun in that second behind a learnt lead of the share's clock
# shows it.
velkaron_windows_mutant(own-second-at-rest app/WatchLoop.cpp
    Cases/BegunBehindALearntLead.IsOpenedOnlyOnceAtRest/InThePassesOwnSecondAfterAQuietOne
    [=[    if (!pass.afterQuietSecond || stamp >= pass.machineNow)]=]
    [=[    if (!pass.afterQuietSecond || stamp > pass.machineNow)]=])

# The opens take every entry the first listing offered as shown once they find it by its name: one
# written anew while the prompt waited is left unopened, and where it is written up to the stamp
# it was offered at, it is never offered. (The simulation's worlds meet it only after hundreds of
# thousands of seeds; the unit tables at once.)
velkaron_windows_mutant(written-anew-while-asked-taken-for-shown app/WatchLoop.cpp
    Cases/WrittenAnewWhileAsked.IsOfferedOnceWrittenUpToTheStampItWasOfferedAt/StampedNowHeldByItsWriter
    [=[        const Judged judged = Judge(entry, pass, state, Listing::Again);]=]
    [=[        state.known.TakenToOpen(entry);
        const Judged judged = Judge(entry, pass, state, Listing::Again);]=])
