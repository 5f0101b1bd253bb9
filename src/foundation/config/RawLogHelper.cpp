/*
 * Builds the text header of log files and the comment lines of other files, and hands a parsed
 * header back to a FirmwareInfo. Both text forms take their firmware lines from identityLines and
 * pass each value through toHeaderValue. getHeaderBlock starts from the key=value form, inserts
 * the record sizes where needed, turns characters into single bytes, and then cuts or pads the
 * result to the block size.
 */
#include "foundation/config/RawLogHelper.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorVersion.h"
#include "foundation/config/FirmwareInfo.h"

#include <wx/datetime.h>

#include <vector>

namespace
{
struct IdentityLine
{
    const char* key;
    wxString value;
};

// The identity lines in the order both forms write them; CompileOptions only when known.
std::vector<IdentityLine> identityLines(const FirmwareInfo& info)
{
    std::vector<IdentityLine> lines = {
        {RawLogHelper::kVersion, info.getVersionString()},
        {RawLogHelper::kSerialNumber, info.getSerialNumber()},
        {RawLogHelper::kCompilationTime, info.getCompilationTime()},
        {RawLogHelper::kSignature, info.getSignature()},
    };
    const wxString compileOptions = info.getCompileOptionsText();
    if (!compileOptions.empty())
        lines.push_back({RawLogHelper::kCompileOptions, compileOptions});
    return lines;
}

wxString currentTimeText()
{
    // The clock is read once, so the date and the time cannot fall on different sides of midnight.
    const wxDateTime now = wxDateTime::Now();
    return now.Format("%Y-%m-%d") + " " + now.Format("%H:%M:%S");
}

wxString logged(const wxString& text)
{
    // Counts characters of the text as first built; record sizes and padding that getHeaderBlock
    // adds later are not included.
    Logger::logMessage(0, "RawLogHelper::getAsFileString(): header size: %i", static_cast<int>(text.length()));
    return text;
}
}

wxString RawLogHelper::getCreator()
{
    return wxString::Format("%s %u.%u.%u (%s.%s.%s)", QuorVersion::kProductName, QuorVersion::kMajor,
                            QuorVersion::kMinor, QuorVersion::kBuild, QuorVersion::kYear, QuorVersion::kMonth,
                            QuorVersion::kDay);
}

wxString RawLogHelper::toHeaderValue(const wxString& text)
{
    wxString clean;
    clean.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUint32 value = c.GetValue();
        // Line feeds go with the other control characters: "a\nCreator=x" becomes "aCreator=x",
        // which stays one value.
        if (value >= 0x20 && value != 0x7F)
            clean += c;
    }
    return clean;
}

wxString RawLogHelper::getAsFileString(const FirmwareInfo& info, int logVersion, bool triggerLog)
{
    wxString text = triggerLog ? "# Quor Trigger Log Header, 512 byte\n" : "# Quor Log Header, 512 byte\n";
    text += wxString(kBlockSize) + "=512\n";
    text += wxString(kLogVersion) + wxString::Format("=%i\n", logVersion);
    text += wxString(kCurrentTime) + "=" + currentTimeText() + "\n";
    text += wxString(kCreator) + "=" + getCreator() + "\n";
    for (const IdentityLine& line : identityLines(info))
        text += wxString(line.key) + "=" + toHeaderValue(line.value) + "\n";
    return logged(text);
}

std::string RawLogHelper::getHeaderBlock(const FirmwareInfo& info, int logVersion, bool triggerLog, int dataLength,
                                         int gpsDataLength)
{
    wxString text = getAsFileString(info, logVersion, triggerLog);
    // Versions 2 and 3 go without the two lengths; for other versions they follow the version
    // line.
    if (logVersion != 2 && logVersion != 3)
    {
        // Must match the line getAsFileString writes to the letter, or the search misses and the
        // sizes are left out; change both together.
        const wxString versionLine = wxString(kLogVersion) + wxString::Format("=%i\n", logVersion);
        const size_t at = text.find(versionLine);
        if (at != wxString::npos)
        {
            text.insert(at + versionLine.length(), wxString(kDataLength) + wxString::Format("=%i\n", dataLength) +
                                                       wxString(kGPSDataLength) +
                                                       wxString::Format("=%i\n", gpsDataLength));
        }
    }
    std::string block;
    block.reserve(text.length());
    // Each character becomes exactly one byte, with "?" for those above 0xFF, so from here the
    // block's size is its length in the file.
    for (wxUniChar c : text)
        block += c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?';
    if (block.size() > static_cast<size_t>(kHeaderBlockSize))
    {
        // Looks back from byte 511 for the last line feed that fits. With one at 499, 500 bytes
        // are kept and the rest becomes padding; with none, no text is kept.
        const size_t lineEnd = block.rfind('\n', kHeaderBlockSize - 1);
        const size_t kept = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        Logger::logMessage(0, L"RawLogHelper::getHeaderBlock() in line:%d header of %d bytes cut to %d", __LINE__,
                           static_cast<int>(block.size()), static_cast<int>(kept));
        block.resize(kept);
    }
    // Where the text reaches the last byte, the text wins.
    const bool lastByteFree = block.size() < static_cast<size_t>(kHeaderBlockSize);
    // Comes after lastByteFree is taken, because from here the size is 512 whatever the text's
    // length was.
    block.resize(kHeaderBlockSize, '\0');
    // For a data log with 300 bytes of text, bytes 300 to 510 are zero and byte 511 is the line
    // feed.
    if (!triggerLog && lastByteFree)
        block[kHeaderBlockSize - 1] = '\n';
    return block;
}

wxString RawLogHelper::getAsFileString(const FirmwareInfo& info)
{
    // Unlike the log header, this form has no block size or log version, and each line starts with
    // "#".
    wxString text = "# " + wxString(kCurrentTime) + ": " + currentTimeText() + "\n";
    text += "# " + wxString(kCreator) + ": " + getCreator() + "\n";
    for (const IdentityLine& line : identityLines(info))
        text += "# " + wxString(line.key) + ": " + toHeaderValue(line.value) + "\n";
    return logged(text);
}

void RawLogHelper::setFirmwareInfo(FirmwareInfo& info, const wxStringToStringHashMap& header)
{
    // Looks keys up without adding to the header, and turns an absent one into an empty text.
    const auto valueOf = [&header](const char* key) {
        const auto it = header.find(key);
        return it == header.end() ? wxString() : it->second;
    };
    info.setVersionString(valueOf(kVersion));
    info.setSignature(valueOf(kSignature));
    info.setSerialNumber(valueOf(kSerialNumber));
    info.setCompilationTime(valueOf(kCompilationTime));
    // Neither text form built here writes this entry; it is filled only from a header that carries
    // one.
    info.setFirmwareOptions(valueOf(kOptions));
    info.setFirmwareCompileOptions(valueOf(kCompileOptions));
}
