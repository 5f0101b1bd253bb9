#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A file's bytes mapped read-only into memory, so that a large file is read in place: its
// pages come from the file as they are touched and the system may take them back at any
// time. The file must not be cut shorter while it is mapped; files are replaced by rename
// here, which leaves the mapped one as it was.
class MappedFile
{
public:
    // Null, with the reason in `error`, when the file cannot be opened or mapped (an empty
    // file has nothing to map).
    static std::shared_ptr<const MappedFile> open(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool contains(const uint8_t* at) const { return at >= m_data && at < m_data + m_size; }
    // Gives back the pages touched so far; they are read again from the file when next
    // touched, with the same bytes, so pointers into the mapping stay good.
    void releasePages() const;

private:
    MappedFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    const uint8_t* m_data;
    size_t m_size;
};
