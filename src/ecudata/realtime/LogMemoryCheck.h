#pragma once

#include "foundation/platform/SystemInfo.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Whether a data log can be opened without running the program out of memory, found before
// anything of it is read: its records are estimated from a sample of its blocks, what they
// would hold is weighed against the memory the system has available and what the process's
// limits leave, with a margin. The records stay in the mapped file; each costs a few bytes
// of indexes, and the mapping itself takes address space as large as the file.
class LogMemoryCheck
{
public:
    // What the history and its views keep beside the buffer for a record: the GPS distances
    // (8 bytes a fix, up to one fix in five records). The graph keeps only what it draws.
    static constexpr size_t kViewerBytesPerRecord = 2;
    // The mapped pages read between two releases, the graph's drawing and the decode caches,
    // which do not grow with the log.
    static constexpr uint64_t kFixedBytes = uint64_t{64} << 20;

    // What the log would hold once open.
    static uint64_t neededBytes(int64_t records);
    // Empty when the log fits, or when it cannot be read (the reading reports that itself);
    // otherwise why it is refused, for the user: its size, what it needs and what is free.
    static wxString refusal(const wxString& path);
    static wxString refusal(const wxString& path, const SystemInfo::MemoryRoom& room);

private:
    LogMemoryCheck() = delete;
};
