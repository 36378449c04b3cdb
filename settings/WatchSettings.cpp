#include "WatchSettings.h"

#include "platform/System.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

template <typename Number> static bool ReadNumber(const char* text, const char* tag, Number& value)
{
    if (!StartsWithTag(text, tag))
        return false;
    const int64_t read = NumberAt(text + std::strlen(tag));
    value = static_cast<Number>(
        std::clamp<int64_t>(read, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()));
    return true;
}

// The value runs to the next "<" or, without a closing tag, to the end of the piece, line end
// included.
static bool ReadText(const char* text, const char* tag, CString& value)
{
    if (!StartsWithTag(text, tag))
        return false;
    const char* start = text + std::strlen(tag);
    const char* end = std::strchr(start, '<');
    value = end ? CString(start).Left(static_cast<int>(end - start)) : CString(start);
    return true;
}

SettingsRead LoadSettings(FILE* file, WatchSettings& settings)
{
    SettingsRead read;
    char piece[2000];
    while (std::fgets(piece, sizeof piece, file)) {
        const char* tag = std::strchr(piece, '<');
        if (!tag)
            continue;
        switch (tag[1]) {
        case 'C':
        case 'c':
            read.checkTime |= ReadNumber(tag, "<CheckTime>", settings.CheckTime);
            break;
        case 'L':
        case 'l':
            read.lastTime |= ReadNumber(tag, "<LastTime>", settings.LastTime);
            break;
        case 'D':
        case 'd':
            read.dir |= ReadText(tag, "<Dir>", settings.Dir);
            break;
        default:
            break;
        }
    }
    return read;
}

// The lines before the values, the same in every settings file.
static const char kHead[] =
    "<?xml version=\"1.0\"?>\n"
    " <Velkaron>\n"
    " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n";

static bool WriteSettingsLines(FILE* file, const char* dir, int64_t time, int32_t interval)
{
    return std::fputs(kHead, file) >= 0 && std::fprintf(file, "  <Dir>%s</Dir>\n", dir) >= 0 &&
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

// A number nobody can know beforehand, so that nobody can have put anything at that name, and
// still a name that the recovery and the clean-up find.
static CString TemporaryPathFor(const char* path)
{
    return CString(path) + ("." + std::to_string(UnguessableNumber()) + ".tmp").c_str();
}

// Written to a file beside the settings file and then put in its place, so that a crash or a
// full disk leaves the old settings or the new ones, never an empty or cut-off file. The
// temporary file is made new, never opened through whatever lies at its name, so that no link
// planted there can lead the write to another file. Where no file can be created beside it, or
// the settings file cannot be replaced (another program holds it open without delete sharing),
// the settings file is overwritten in place: the record matters more. The temporary file goes
// only after that, as a failed replace may have taken the old settings file away already.
void SaveSettings(const char* path, const char* dir, int64_t time, int32_t interval)
{
    const CString tempPath = TemporaryPathFor(path);
    FILE* temp = CreateNewFile(tempPath);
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

static const char kLastLine[] = " </Velkaron>\n";

static std::string RestOf(FILE* file)
{
    std::string bytes;
    char block[4096];
    for (size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, read);
    return bytes;
}

// A settings file as it was read, byte for byte.
struct SettingsFound {
    std::string bytes;
    WatchSettings settings;
    SettingsRead held;
};

static bool ReadWithBytes(const char* path, SettingsFound& found)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    found.held = LoadSettings(file, found.settings);
    std::rewind(file);
    found.bytes = RestOf(file);
    std::fclose(file);
    return true;
}

// Written whole: the last of its lines is there, and the two that matter.
static bool IsComplete(const SettingsFound& file)
{
    const std::string last = kLastLine;
    return file.held.dir && file.held.lastTime && file.bytes.size() >= last.size() &&
           file.bytes.compare(file.bytes.size() - last.size(), last.size(), last) == 0;
}

static bool IsProperPrefixOf(const std::string& start, const std::string& bytes)
{
    return start.size() < bytes.size() && bytes.compare(0, start.size(), start) == 0;
}

// "<settings file>.<number>.tmp", and nothing else that only looks like one.
static std::vector<FileFound> TemporaryFilesOf(const char* path)
{
    std::vector<FileFound> temporary;
    const size_t prefix = std::strlen(path) + 1;
    for (FileFound& file : FindFiles((std::string(path) + ".*.tmp").c_str())) {
        const std::string id = file.path.substr(prefix, file.path.size() - prefix - 4);
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
            temporary.push_back(std::move(file));
    }
    return temporary;
}

// A write in place that a kill or a power loss cut off leaves the first bytes of the temporary
// file it was written from, which lies beside it complete: only then is that file read. A file
// of the user's that lacks a line, or one cut inside a number, is no such prefix and is read as
// it is. Where several fit (a file cut off so early that it tells them apart by nothing), the
// longest is taken, and of those the one that got furthest: LastTime only grows.
static bool ReadTemporaryFileCutOff(const char* path, const std::string& cutOff, WatchSettings& settings)
{
    bool found = false;
    size_t longest = 0;
    for (const FileFound& file : TemporaryFilesOf(path)) {
        SettingsFound read;
        if (!ReadWithBytes(file.path.c_str(), read) || !IsComplete(read) ||
            !IsProperPrefixOf(cutOff, read.bytes))
            continue;
        if (!found || read.bytes.size() > longest ||
            (read.bytes.size() == longest && read.settings.LastTime > settings.LastTime)) {
            settings = read.settings;
            longest = read.bytes.size();
            found = true;
        }
    }
    return found;
}

bool ReadSettingsFile(const char* path, WatchSettings& settings)
{
    SettingsFound read;
    read.settings = settings;
    if (!ReadWithBytes(path, read))
        return false;
    if (ReadTemporaryFileCutOff(path, read.bytes, settings)) {
        SaveSettings(path, settings.Dir, settings.LastTime, settings.CheckTime);
        return true;
    }
    settings = read.settings;
    return true;
}

// A write takes milliseconds; an hour also leaves room for the clock of another machine that
// writes the file, which stamps its temporary files by its own.
static const int64_t kLeftoverAge = 60 * 60;

void RemoveLeftoverTemporaryFiles(const char* path, int64_t now)
{
    for (const FileFound& file : TemporaryFilesOf(path)) {
        if (now - file.writeTime > kLeftoverAge)
            std::remove(file.path.c_str());
    }
}
