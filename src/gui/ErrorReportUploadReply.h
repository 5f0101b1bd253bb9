#pragma once

#include <wx/string.h>

// The report server's answer to an upload: {"retcode": ..., "link": ..., "key": ...}, read
// leniently. No answer at all, an empty body or an empty "retcode" is a server that did not
// respond; a body without "retcode" is an unknown error under the HTTP code.
class ErrorReportUploadReply
{
public:
    enum Outcome
    {
        ACCEPTED,
        FAILED,
        UNKNOWN_ERROR,
        NO_RESPONSE
    };

    void read(const wxString& body, long httpCode);

    Outcome getOutcome() const { return m_outcome; }
    // The text the user is shown for anything but ACCEPTED.
    wxString getMessage() const;
    // The report's page (trailing white space removed) and key; set when ACCEPTED.
    const wxString& getLink() const { return m_link; }
    const wxString& getKey() const { return m_key; }

private:
    Outcome m_outcome = NO_RESPONSE;
    long m_httpCode = 0;
    wxString m_link;
    wxString m_key;
};
