#include "WatchSettings.h"

#include "platform/System.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// The file is scanned line by line for three tags, never parsed as XML: only the first "<" of a
// piece is looked at, element names are matched without regard to case, and a later match wins.

static bool StartsWithTag(const char* text, const char* tag)
{
    return StrNICmp(text, tag, std::strlen(tag)) == 0;
}

// As atoi reads a number (blanks, a sign, the digits up to the first other character, 0 without
// any), in 64 bits, and held at the type's bound where the digits go beyond it rather than wrapped.
static int64_t NumberAt(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    uint64_t magnitude = 0;
    const uint64_t bound = negative ? uint64_t{ INT64_MAX } + 1 : uint64_t{ INT64_MAX };
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        magnitude = magnitude > (bound - digit) / 10 ? bound : magnitude * 10 + digit;
    }
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

template <typename Number> static void ReadNumber(const char* text, const char* tag, Number& value)
{
    if (StartsWithTag(text, tag)) {
        const int64_t read = NumberAt(text + std::strlen(tag));
        value = static_cast<Number>(std::clamp<int64_t>(read, std::numeric_limits<Number>::min(),
                                                        std::numeric_limits<Number>::max()));
    }
}

// The value runs to the next "<" or, without a closing tag, to the end of the piece, line end
// included.
static void ReadText(const char* text, const char* tag, CString& value)
{
    if (!StartsWithTag(text, tag))
        return;
    const char* start = text + std::strlen(tag);
    const char* end = std::strchr(start, '<');
    value = end ? CString(start).Left(static_cast<int>(end - start)) : CString(start);
}

void LoadSettings(FILE* file, WatchSettings& settings)
{
    char piece[2000];
    while (std::fgets(piece, sizeof piece, file)) {
        const char* tag = std::strchr(piece, '<');
        if (!tag)
            continue;
        switch (tag[1]) {
        case 'C':
        case 'c':
            ReadNumber(tag, "<CheckTime>", settings.CheckTime);
            break;
        case 'L':
        case 'l':
            ReadNumber(tag, "<LastTime>", settings.LastTime);
            break;
        case 'D':
        case 'd':
            ReadText(tag, "<Dir>", settings.Dir);
            break;
        default:
            break;
        }
    }
}

static bool WriteSettingsLines(FILE* file, const char* dir, int64_t time, int32_t interval)
{
    return std::fprintf(file, "<?xml version=\"1.0\"?>\n") >= 0 &&
           std::fprintf(file, " <Velkaron>\n") >= 0 &&
           std::fprintf(file, " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n") >= 0 &&
           std::fprintf(file, "  <Dir>%s</Dir>\n", dir) >= 0 &&
           std::fprintf(file, "  <LastTime>%s</LastTime>\n", std::to_string(time).c_str()) >= 0 &&
           std::fprintf(file, "  <CheckTime>%d</CheckTime>\n", static_cast<int>(interval)) >= 0 &&
           std::fprintf(file, " </Velkaron>\n") >= 0;
}

static void WriteSettingsInPlace(const char* path, const char* dir, int64_t time, int32_t interval)
{
    if (FILE* file = std::fopen(path, "wb")) {
        WriteSettingsLines(file, dir, time, interval);
        std::fclose(file);
    }
}

// Named for the process, so that a file of the user's is never taken for it and two instances
// that share one settings file never write into the same one.
static CString TemporaryPathFor(const char* path)
{
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%lu.tmp", static_cast<unsigned long>(CurrentProcessId()));
    return CString(path) + suffix;
}

// Written to a file beside the settings file and then put in its place, so that a crash or a
// full disk leaves the old settings or the new ones, never an empty or cut-off file. Where no
// file can be created beside it, or the settings file cannot be replaced (another program holds
// it open without delete sharing), the settings file is overwritten in place: the record matters
// more. The temporary file goes only after that, as a failed replace may have taken the old
// settings file away already.
void SaveSettings(const char* path, const char* dir, int64_t time, int32_t interval)
{
    const CString tempPath = TemporaryPathFor(path);
    FILE* temp = std::fopen(tempPath, "wb");
    if (!temp) {
        WriteSettingsInPlace(path, dir, time, interval);
        return;
    }
    const bool written = WriteSettingsLines(temp, dir, time, interval) && FlushToDisk(temp);
    if (std::fclose(temp) != 0 || !written) {
        std::remove(tempPath);
        return;
    }
    if (!ReplaceFileWith(tempPath, path)) {
        WriteSettingsInPlace(path, dir, time, interval);
        std::remove(tempPath);
    }
}
