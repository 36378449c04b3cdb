# The planted faults that the unit tests find only as the Windows program sees them: a name, the
# file, then pairs of an exact text that the file holds once and what takes its place.

# LastTime written through a long, as C code often has it: 32 bits on both Windows builds, so from
# 2038 every start would offer the whole folder again; the host's long has 64.
velkaron_windows_mutant(lasttime-through-a-long settings/WatchSettings.cpp
    [=[std::fprintf(file, "  <LastTime>%s</LastTime>\n", std::to_string(time).c_str())]=]
    [=[std::fprintf(file, "  <LastTime>%ld</LastTime>\n", static_cast<long>(time))]=])
