#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <wx/regex.h>
#include <wx/string.h>

#include <vector>

// A device's serial number (a word character, a digit, any character, a digit, "_", a word
// character and six digits) somewhere in an answer of a fixed length. Complete when the
// whole answer came, whether the number was in it or not.
class SerialRecognizer : public IRecognizer
{
public:
    // The form of an ECU serial number, as one group.
    static const wxString kSerialPattern;

    explicit SerialRecognizer(int length = 12);

    bool push(char byte) override;
    // Forgets the answer and the number found in it, so an earlier answer's number is never
    // handed out for a later one.
    void reset() override;
    // The serial number, empty when the answer held none.
    TxData* getData() override;

    const wxString& getSerial() const { return m_serial; }

private:
    int m_length;
    std::vector<uint8_t> m_bytes;
    wxString m_serial;
    wxRegEx m_pattern;
};
