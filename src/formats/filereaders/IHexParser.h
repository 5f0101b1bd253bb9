#pragma once

#include "formats/lineparsers/ParserBase.h"

#include <wx/arrstr.h>

#include <cstdint>
#include <map>
#include <vector>

class FirmwareData;

// Reads Intel HEX (":" lines) and Crypto CHEX ("C:" lines, with a page checksum after a
// second colon) into the pages of a firmware image. Bad lines are logged and skipped; the
// reading always goes on to the end of the file. An image read with bad lines has holes:
// whoever writes or compares it refuses it whole (isDamaged).
class IHexParser : public ParserBase
{
public:
    // Device type 1 K5, 2 Orbel, 3 Brane.
    explicit IHexParser(int deviceType);
    // The image is not deleted here: whoever took it with getFirmwareData owns it.
    ~IHexParser() override;

    // As the base's; an Intel HEX file read whole that has records but no end-of-file record
    // was cut (at a line end, or inside its last record) and counts as damaged at its last line.
    int parseFile(const wxString& path, bool parseLines);
    void parseLine() override;

    // Lays the current data record into the image; the page of its first byte goes to page.
    bool fillFirmwareData(unsigned int& page);

    FirmwareData* getFirmwareData() const { return m_firmwareData; }
    // Lines refused: a bad checksum, digit, length or record type, or a line that is neither
    // a record, a comment nor blank.
    unsigned int getErrorCount() const { return m_errorCount; }
    bool isDamaged() const { return m_errorCount > 0; }
    // The first refused line, counted from 1 (0 none).
    unsigned int getFirstErrorLine() const { return m_firstErrorLine; }
    // For the user: the first refused line and why, "line 17 (checksum error)", and how many
    // more lines are bad.
    wxString describeErrors() const;
    // Once the image's page range is set: refuses, as bad lines, the data records with a byte
    // outside that range or beyond the boot loader's 16-bit page address. True when none is.
    bool checkAddresses();

private:
    // Length byte, two address bytes, type byte, up to 255 data bytes and the checksum.
    static constexpr unsigned int RECORD_BUFFER_SIZE = 260;

    unsigned int recordLength() const { return m_record[0]; }
    unsigned int recordAddress() const { return m_record[1] * 256u + m_record[2]; }
    unsigned int recordType() const { return m_record[3]; }
    unsigned int recordCheckSum() const;
    void logRefused(const wxString& reason);
    void noteRefused(unsigned int line, const wxString& reason);
    // False (refused) for a data record that runs past its 64 KiB segment or gives a byte
    // another record gave already; else remembers its bytes.
    bool acceptSpan();
    // The record's bytes from its hex text, checked; false (logged) for a bad record.
    bool readRecord(const wxString& recordText);
    // Lays a checked record into the image by its type; the fields after it carry its page check.
    void placeRecord(const wxArrayString& fields);

    uint16_t m_pageSize;
    uint32_t m_extendedBaseAddress;
    FirmwareData* m_firmwareData;
    unsigned char m_record[RECORD_BUFFER_SIZE];
    uint32_t m_byteCount;
    unsigned int m_errorCount;
    unsigned int m_firstErrorLine;
    // A line that is not blank or a comment was read; the end-of-file record was read.
    bool m_recordsSeen = false;
    bool m_endSeen = false;
    wxString m_firstErrorReason;

    // The bytes each accepted data record gives: first address to (end address, line).
    struct Span
    {
        uint64_t end;
        unsigned int line;
    };
    std::map<uint64_t, Span> m_spans;
};
