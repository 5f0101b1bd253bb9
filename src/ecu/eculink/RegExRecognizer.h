#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <wx/regex.h>
#include <wx/string.h>

// An answer that a regular expression finds anywhere in the bytes received so far (each
// taken as an ISO 8859-1 character); its content is the expression's first group. Only the
// newest few hundred bytes are kept, so a match must lie within them.
class RegExRecognizer : public IRecognizer
{
public:
    explicit RegExRecognizer(const wxString& pattern);

    bool push(char byte) override;
    void reset() override;
    // The first group of the match.
    TxData* getData() override;

    const wxString& getCaptured() const { return m_captured; }
    size_t getReceivedLength() const { return m_received.length(); }

private:
    wxRegEx m_pattern;
    wxString m_received;
    wxString m_captured;
};
