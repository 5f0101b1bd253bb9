#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <wx/string.h>

// A firmware version written as a digit, ".", a digit, "." and two digits (1.2.34). A
// wrong byte drops what was collected; when it is a digit, the rest of its number is passed
// over, so the tail of a longer number ("12.3.45", "343.4.34") is never handed out as a
// version. Complete at the last digit, and complete until reset.
class FirmwareVersionRecognizer : public IRecognizer
{
public:
    FirmwareVersionRecognizer();

    bool push(char byte) override;
    void reset() override;
    // The version text.
    TxData* getData() override;

    const wxString& getVersion() const { return m_version; }

private:
    wxString m_version;
    int m_step;
    bool m_inLongerNumber;
};
