#pragma once
#include <cstdint>
#include <string>

// A scratch folder of small files with time stamps one second apart, as faxes that came one
// after another, old ones unless told otherwise. It is removed with everything in it on
// destruction.
class CBenchFolder {
public:
    explicit CBenchFolder(std::string path, int64_t firstStamp = 1000000000 /* 2001-09-09 */);
    ~CBenchFolder();
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Name() const { return m_path.substr(m_path.rfind('\\') + 1); }
    int Count() const { return m_count; }

    // Writes files until the folder holds count of them; false when one could not be written.
    bool GrowTo(int count);

    // The time stamp of the newest file, the last one written.
    int64_t NewestStamp() const;

private:
    bool AddFile(int index);
    void RemoveWithContents();

    std::string m_path;
    int64_t m_firstStamp;
    int m_count = 0;
};

// Where a folder of that many faxes goes under root: tools/bench makes their names beforehand in
// folders named so (see CBenchFolder::AddFile).
std::string FaxFolderPath(const std::string& root, int entries);

// Grows the folder to count files and says how long that took; says so where a file could not be
// written, and returns false.
bool FillFolder(CBenchFolder& folder, int count);
