/*
 * Loads a stored trigger log into memory in one pass and decodes it. The constructor opens the
 * file, has parseHeader take the texts from the header and place the file at the start of the
 * stream, then collects the remaining bytes in m_rawBytes and calls decode. If the file is missing
 * or cannot be opened it returns early with a log entry, and nothing is decoded.
 */
#include "viewers/triggerlog/TriggerLogImg.h"

#include "foundation/common/Logger.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/device/QuorLogReader.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const char kTriggerLogFirstLine[] = "# Quor Trigger Log Header, 512 byte\n";

// A missing key and an empty value both come back as an empty string. Searching with find leaves
// the map unchanged, which operator[] would not.
wxString valueOf(const wxStringToStringHashMap& header, const char* key)
{
    const auto it = header.find(key);
    return it == header.end() ? wxString() : it->second;
}

// "Version" alone would miss a capture made while the ECU's version text was empty: its line
// reads "Version=" and gives no entry. The header's first line and its block size still tell.
bool isTriggerLogHeader(const uint8_t* block, const wxStringToStringHashMap& header)
{
    if (header.find(RawLogHelper::kVersion) != header.end())
        return true;
    // The length leaves out the literal's closing null, which the file does not contain. The
    // caller has checked that a full block was read, so the comparison stays within filled bytes.
    if (std::memcmp(block, kTriggerLogFirstLine, sizeof(kTriggerLogFirstLine) - 1) == 0)
        return true;
    return valueOf(header, RawLogHelper::kBlockSize) == "512";
}
}

TriggerLogImg::TriggerLogImg(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        Logger::logMessage(0, "TriggerLogImg::TriggerLogImg() - file does not exist:" + path);
        return;
    }
    wxFFile file;
    {
        // Our own line below tells; no box from wx for a file we merely cannot read.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
        {
            Logger::logMessage(0, "TriggerLogImg::TriggerLogImg() - cannot open file:" + path);
            return;
        }
    }
    parseHeader(file, path);

    // Measured from behind the header, this reserves room once for the whole stream. The check
    // matters because a failed Length is negative and would become a huge size after the cast.
    const wxFileOffset rest = file.Length() - file.Tell();
    if (rest > 0)
        m_rawBytes.Alloc(static_cast<size_t>(rest));
    std::vector<uint8_t> chunk(kChunkSize);
    for (;;)
    {
        // Declared outside the inner braces, which limit the silencing of wx messages to the read
        // itself.
        size_t got = 0;
        {
            wxLogNull quiet;
            got = file.Read(chunk.data(), chunk.size());
        }
        for (size_t i = 0; i < got; ++i)
            m_rawBytes.Add(chunk[i]);
        // A short read means the end of the file or an error, and both end the loop. A file of
        // 1200000 stream bytes comes as 524288, 524288 and 151424; an exact multiple of the chunk
        // size needs one more read that returns 0.
        if (got < chunk.size())
            break;
    }
    file.Close();
    Logger::logMessage(0, "TriggerLogImg::TriggerLogImg() no of bytes read from file: %d",
                       static_cast<int>(m_rawBytes.size()));
    decode();
}

TriggerLogImg::~TriggerLogImg() = default;

void TriggerLogImg::parseHeader(wxFFile& file, const wxString& path)
{
    uint8_t block[QuorLogReader::kHeaderSize];
    size_t got = 0;
    {
        wxLogNull quiet;
        got = file.Read(block, sizeof(block));
    }
    // Fewer bytes than a header block: no header, as readHeaderBlock sees it.
    const wxStringToStringHashMap header =
        got == sizeof(block) ? QuorLogReader::parseHeaderBytes(block, sizeof(block)) : wxStringToStringHashMap();

    m_firmwareVersion.clear();
    m_creationTime.clear();
    m_serialNumber.clear();
    if (got == sizeof(block) && isTriggerLogHeader(block, header))
    {
        m_firmwareVersion = valueOf(header, RawLogHelper::kVersion);
        m_creationTime = valueOf(header, RawLogHelper::kCurrentTime);
        // Without a time in the header the file's modification time stands in, written in the same
        // form that TriggerLogManager gives a new capture.
        if (m_creationTime.empty())
        {
            const wxDateTime modified = wxFileName(path).GetModificationTime();
            if (modified.IsValid())
                m_creationTime = modified.Format("%Y-%m-%d") + " " + modified.Format("%H:%M:%S");
        }
        m_serialNumber = valueOf(header, RawLogHelper::kSerialNumber);
        Logger::logMessage(0, "TriggerLogImg::parseHeader() - TriggerLog header found");
        Logger::logMessage(0, "Creation date =" + m_creationTime + ", serial# = " + m_serialNumber +
                                  ", firmware version = " + m_firmwareVersion);
        Logger::logMessage(0, "TriggerLogImg::parseHeader() - read data from pos 512");
        file.Seek(QuorLogReader::kHeaderSize);
        return;
    }
    Logger::logMessage(0, "TriggerLogImg::parseHeader() - no valid header found, use log as raw byte stream");
    Logger::logMessage(0, "TriggerLogImg::parseHeader() - read data from beginning of the file");
    // The bytes read while looking for a header are part of the stream, so reading starts over. A
    // file of 100 bytes is thus kept whole as 100 stream bytes.
    file.Seek(0);
}
