#pragma once

#include <wx/string.h>

#include <cstdint>

// Reads the number at the start of a typed text the way a C program's library would, without
// ever refusing one: what does not start with a number reads as 0.
class LeadingNumber
{
public:
    // Blanks, a sign, digits with one decimal point, an exponent; always decimal and in the
    // C locale ("inf", "nan" and hex forms read as 0).
    static double readDouble(const wxString& text);
    // Blanks, a sign and decimal digits. A value too large keeps its low 64 bits, so storing it
    // in a narrower field keeps that field's low bits.
    static int64_t readInteger(const wxString& text);

private:
    LeadingNumber() = delete;
};
