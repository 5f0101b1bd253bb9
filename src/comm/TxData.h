#pragma once

#include <wx/string.h>

#include <cstdint>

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
