#pragma once

#include "viewers/triggerlog/TriggerLog.h"

#include <wx/string.h>

class wxFFile;

// A trigger log read back from a ".triggerlog" file: a 512-byte text header, then the stream
// as it came from the ECU. A file without a header is read whole as stream. Read and decoded
// once, in the constructor.
class TriggerLogImg : public TriggerLog
{
public:
    static constexpr size_t kChunkSize = 512 * 1024;

    // A missing file gives an empty log.
    explicit TriggerLogImg(const wxString& path);
    ~TriggerLogImg() override;

    // Fills the header strings and leaves the file at the first byte of the stream.
    void parseHeader(wxFFile& file, const wxString& path);
};
