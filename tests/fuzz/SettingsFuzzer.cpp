// Feeds arbitrary bytes to the settings reader, as a damaged or foreign settings file would.
#include "settings/WatchSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen cannot open an empty buffer; an empty file reads like no file content at all.
    static char empty[1];
    char* bytes = size ? const_cast<char*>(reinterpret_cast<const char*>(data)) : empty;
    FILE* file = fmemopen(bytes, size ? size : 1, "rb");
    if (!file)
        return 0;
    WatchSettings settings;
    LoadSettings(file, settings);
    std::fclose(file);
    // What was read must be a whole string of the file's bytes: no overrun past the pieces.
    if (std::strlen(settings.Dir) != static_cast<size_t>(settings.Dir.GetLength()))
        __builtin_trap();
    return 0;
}
