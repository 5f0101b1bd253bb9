#pragma once

#include <wx/filefn.h>
#include <wx/string.h>

#include <cstddef>

// What one archive from the network may unpack to: bytes of all entries together, the number
// of entries, and bytes per byte of archive. The firmware unpacker and the package install
// share it, so a zip bomb is refused the same way wherever it arrives.
class UnpackBudget
{
public:
    // A firmware package or a project package is far below it.
    static constexpr wxFileOffset kMaxTotalBytes = 32 * 1024 * 1024;
    static constexpr size_t kMaxEntries = 4096;
    // Deflate reaches about 1000 to 1 on a run of one byte; hex, XML and settings stay far
    // below 100.
    static constexpr wxFileOffset kMaxRatio = 100;
    // A small archive may pack better than that: the ratio counts only beyond this.
    static constexpr wxFileOffset kRatioFreeBytes = 1024 * 1024;

    enum Refusal
    {
        REFUSED_NONE,
        REFUSED_TOTAL,
        REFUSED_ENTRIES,
        REFUSED_RATIO
    };

    // archiveBytes is the size of the archive file.
    explicit UnpackBudget(wxFileOffset archiveBytes, wxFileOffset maxTotalBytes = kMaxTotalBytes,
                          size_t maxEntries = kMaxEntries);

    // Counts one more entry; false once there are more than the bound.
    bool admitEntry();
    // Counts bytes about to be written; false when they pass the bound.
    bool take(size_t bytes);

    Refusal refusal() const { return m_refusal; }
    bool refused() const { return m_refusal != REFUSED_NONE; }
    // Why the archive was refused, for the user and the log; empty when it was not.
    wxString describe() const;
    // The most bytes this archive may unpack to.
    wxFileOffset limitBytes() const { return m_limit; }

private:
    wxFileOffset m_archiveBytes;
    wxFileOffset m_maxTotalBytes;
    size_t m_maxEntries;
    wxFileOffset m_limit;
    wxFileOffset m_taken = 0;
    size_t m_entries = 0;
    Refusal m_refusal = REFUSED_NONE;
};
