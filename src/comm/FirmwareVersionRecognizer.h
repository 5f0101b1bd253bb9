#pragma once

#include "comm/IRecognizer.h"

#include <wx/string.h>

// A firmware version written as a digit, ".", a digit, "." and two digits (1.2.34). A
// number of more digits where the version's first digit belongs is passed over whole, so a
// cut version is never handed out; any other wrong byte drops what was collected. Complete
// at the last digit, and complete until reset.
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
