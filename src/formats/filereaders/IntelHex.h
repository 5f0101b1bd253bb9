#pragma once

#include <cstdint>

// A self-contained Intel HEX record utility on plain 8-bit text that reports on standard
// output and fills one page buffer at a time.
class IntelHex
{
public:
    static constexpr int kRecordBytes = 32;
    static constexpr int kMaxPageSize = 512;

    struct Record
    {
        uint32_t address = 0;
        uint8_t bytes[kRecordBytes] = {};
        uint8_t count = 0;
    };

    struct Page
    {
        uint32_t baseAddress = 0;
        uint8_t data[kMaxPageSize] = {};
        uint16_t pageSize = 256;
        bool filled = false;
    };

    // Removes trailing CR and LF in place, never the first character.
    static void stripLineEnd(char* text);
    // -1 empty, 0 comment ("#"), 1 otherwise.
    static int isDataLine(const char* text);
    // A new[] copy the caller deletes; null when out of memory.
    static char* copyText(const char* text);
    static char nibbleToHex(int value);
    static int hexToNibble(char c);
    // Decodes ":" and whole byte pairs of more than 10 characters into the record; the byte
    // count, or -1 for a line it refuses (also one longer than the record's byte area).
    static int getLineBytes(const char* line, Record& record);
    static uint8_t recordCheckSum(const Record& record);
    static uint32_t recordAddress(const Record& record);
    // 0 data record (address set), -1 refused line, -2 other type, -3 bad checksum or type 02.
    int parseLine(const char* line, Record& record);
    void fillPage(const Record& record, Page& page) const;
    void resetPage(Page& page);
    void resetBase() { m_base = 0; }
    // Rows printed.
    static int dumpPage(const Page& page);
    static uint16_t addressHigh(uint32_t value) { return static_cast<uint16_t>(value >> 8); }

    uint32_t getBase() const { return m_base; }

private:
    uint32_t m_base = 0;
};
