#pragma once
#include <cstdint>
#include <string>

// A scratch folder of small files with old time stamps, one second apart, as faxes that came
// one after another. It is removed with everything in it on destruction.
class CBenchFolder {
public:
    explicit CBenchFolder(std::string path);
    ~CBenchFolder();
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Name() const { return m_path.substr(m_path.rfind('\\') + 1); }
    int Count() const { return m_count; }

    // Writes files until the folder holds count of them; false when one could not be written.
    bool GrowTo(int count);

    // The time stamp of the newest file, the last one written.
    int32_t NewestStamp() const;

private:
    bool AddFile(int index);
    void RemoveWithContents();

    std::string m_path;
    int m_count = 0;
};
