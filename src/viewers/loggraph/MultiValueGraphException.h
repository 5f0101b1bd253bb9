#pragma once

#include "foundation/common/QuorExceptionBase.h"

// Raised when a graph lane would take more value symbols than it can draw; flag symbols are
// not counted. The profile editors catch it and show the message.
class MultiValueGraphException : public QuorExceptionBase
{
public:
    enum Code
    {
        MVGE_SYMBOL_LIMIT_REACHED = 0
    };

    explicit MultiValueGraphException(int code, const wxString& details = wxString())
        : QuorExceptionBase(code), m_details(details)
    {
    }

    wxString getErrorName() const override;
    wxString getMessage() const override;
    virtual wxString getDetails() const { return m_details; }

protected:
    wxString m_details;
};
