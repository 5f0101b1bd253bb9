#include "ecudata/realtime/LogMemoryCheck.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QUORLogBuffer.h"

#include <climits>

uint64_t LogMemoryCheck::neededBytes(int64_t records)
{
    const uint64_t perRecord = QUORLogBuffer::kBytesPerLoadedRecord + kViewerBytesPerRecord;
    const uint64_t held = static_cast<uint64_t>(records > 0 ? records : 0) * perRecord;
    // A quarter more: the estimate comes from a sample, and the lists grow by doubling.
    return held + held / 4 + kFixedBytes;
}

wxString LogMemoryCheck::refusal(const wxString& path)
{
    return refusal(path, SystemInfo::getMemoryRoom());
}

wxString LogMemoryCheck::refusal(const wxString& path, const SystemInfo::MemoryRoom& room)
{
    QUORLogBuffer::LoadEstimate estimate;
    if (!QUORLogBuffer::estimateLoad(path, estimate))
        return wxString();
    const wxString size = SystemInfo::memoryText(estimate.fileBytes);
    // Record indexes are ints: a log of more would be counted wrong.
    if (estimate.records > INT_MAX)
        return wxString::Format("The log is %s and holds about %lld records, more than the %d a log may hold.", size,
                                static_cast<long long>(estimate.records), INT_MAX);
    const uint64_t needed = neededBytes(estimate.records);
    // The mapping takes address space as large as the file, but none of the memory available.
    const uint64_t neededSpace = needed + estimate.fileBytes;
    uint64_t need = 0;
    uint64_t free = 0;
    if (neededSpace > room.addressSpace)
    {
        need = neededSpace;
        free = room.addressSpace;
    }
    else if (needed > room.data)
    {
        need = needed;
        free = room.data;
    }
    else if (needed > room.available)
    {
        need = needed;
        free = room.available;
    }
    else
    {
        return wxString();
    }
    Logger::logMessage(0, "LogMemoryCheck: %s, %lld records estimated, needs %llu bytes, %llu free", path,
                       static_cast<long long>(estimate.records), static_cast<unsigned long long>(need),
                       static_cast<unsigned long long>(free));
    return wxString::Format("The log is %s; opening it would need about %s of memory, and %s %s free.", size,
                            SystemInfo::memoryText(need), SystemInfo::memoryText(free),
                            free >> 20 == 1 ? "is" : "are");
}
