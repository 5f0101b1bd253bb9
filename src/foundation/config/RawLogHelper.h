#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <string>

class FirmwareInfo;

// The text header of the program's log files (the 512-byte block that opens every data and
// trigger log) and the comment lines with the firmware identity that open configuration files
// and EEPROM dumps. Readers look entries up by the key names below, so they never change.
class RawLogHelper
{
public:
    static constexpr const char* kCreator = "Creator";
    static constexpr const char* kBlockSize = "BlockSize";
    static constexpr const char* kDataLength = "DataLength";
    static constexpr const char* kCompilationTime = "CompilationTime";
    static constexpr const char* kVersion = "Version";
    static constexpr const char* kLogVersion = "LogVersion";
    static constexpr const char* kSerialNumber = "SerialNumber";
    static constexpr const char* kGPSDataLength = "GPSDataLength";
    static constexpr const char* kGPSDataFormat = "GPSDataFormat";
    static constexpr const char* kSignature = "Signature";
    static constexpr const char* kOptions = "Options";
    static constexpr const char* kCompileOptions = "CompileOptions";
    // Not a key of the identity: the time the header was built.
    static constexpr const char* kCurrentTime = "CurrentTime";

    static constexpr int kHeaderBlockSize = 512;

    // The key=value header of a log of that format version, every line ended by "\n".
    static wxString getAsFileString(const FirmwareInfo& info, int logVersion, bool triggerLog);
    // The header as it goes into the file: ISO-8859-1, exactly kHeaderBlockSize bytes, padded
    // with zero bytes; a data log's block ends with a line feed like all its blocks, a trigger
    // log's with a zero. A version 1 log also gets its record sizes, which its reader needs.
    // Text beyond the block is cut at a line end, so that no entry is read back cut short.
    static std::string getHeaderBlock(const FirmwareInfo& info, int logVersion, bool triggerLog,
                                      int dataLength = 0, int gpsDataLength = 0);
    // The identity alone as "# key: value" comment lines.
    static wxString getAsFileString(const FirmwareInfo& info);
    // Hands every identity entry of a parsed header to its setter; a missing one as "".
    static void setFirmwareInfo(FirmwareInfo& info, const wxStringToStringHashMap& header);

    // "QuorTune 0.20.46 (2011.05.27)": the program that wrote the header.
    static wxString getCreator();
    // The text with its control characters removed, so that an identity text the ECU sent
    // can never start a line (and a header entry) of its own.
    static wxString toHeaderValue(const wxString& text);

private:
    RawLogHelper() = delete;
};
