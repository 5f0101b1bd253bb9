#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <wx/string.h>

#include <vector>

// Recognises a fixed ASCII text anywhere in the received bytes. A byte that breaks a match
// is tried again as the start of a new one, so "AAVR3" holds "AVR3". Bytes from 0x80 up
// never match. The text completes at its last byte and the search starts over; an empty
// text completes at once.
class StringRecognizer : public IRecognizer
{
public:
    explicit StringRecognizer(const wxString& expected);

    bool push(char byte) override;
    void reset() override;

    const wxString& getExpected() const { return m_expected; }

private:
    wxString m_expected;
    std::vector<int> m_codes;
    // For each matched length, the longest shorter match that the same bytes also make.
    std::vector<size_t> m_fallback;
    size_t m_position;
};
