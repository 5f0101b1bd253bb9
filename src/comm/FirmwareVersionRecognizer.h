#pragma once

#include "comm/IRecognizer.h"

#include <wx/string.h>

// A firmware version written as a digit, ".", a digit, "." and two digits (1.2.34). A
// second digit where the first "." belongs starts the version again from that digit; any
// other wrong byte drops what was collected. Complete at the last digit, and complete
// until reset.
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
};
