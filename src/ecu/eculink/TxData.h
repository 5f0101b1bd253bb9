#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>

// Bytes to send (or a recognised answer) with their count, in an array the object owns.
class TxData
{
public:
    TxData() = default;
    TxData(const uint8_t* bytes, int32_t count);
    // The text's 8-bit bytes (the program runs in the C locale), no terminator.
    explicit TxData(const wxString& text);
    TxData(const TxData& other);
    TxData& operator=(const TxData& other);
    virtual ~TxData();

    uint8_t* data = nullptr;
    int32_t len = 0;
};

// The bytes of a command of the firmware description or of a page table: "0x" (or "0X") and
// hexadecimal digits give the one byte of their low 8 bits, any other text its characters;
// mode 2 adds the '.' terminator. None for an empty text, a malformed hexadecimal byte, a
// character that the C locale has no byte for, or a text that starts with a NUL.
std::unique_ptr<TxData> createTxData(const wxString& command, int mode);
// The low 8 bits of both values, then '.' in mode 2.
std::unique_ptr<TxData> createTxData(int first, int second, int mode);
