#pragma once

#include <wx/string.h>

#include <cstdint>

class QUORGaugeDesc;

// A widget's value as its descriptor prints it, printed again only when the value (to the
// bit), the descriptor or the descriptor's number format changed: live frames mostly repeat
// the values of the one before, and printing is most of what a text widget does with them.
class LiveValueText
{
public:
    const wxString& format(QUORGaugeDesc& descriptor, double value);
    // The next format prints, whatever it is given.
    void forget() { m_stamp = 0; }

private:
    // 0 is no descriptor's stamp.
    uint64_t m_stamp = 0;
    uint64_t m_valueBits = 0;
    wxString m_text;
};
