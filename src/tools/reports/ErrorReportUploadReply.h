#pragma once

#include <wx/string.h>

// The report server's answer to an upload: {"retcode": ..., "link": ..., "key": ...}, read
// tolerantly. Text before the first brace or bracket and after the reply's value is passed
// over, comments are allowed, and a reply that breaks off or goes wrong keeps the members read
// before that point. A member that is not there reads "null", so an empty body, no answer at
// all and a body without "retcode" are an unknown error under the HTTP code; only an empty
// "retcode" is a server that did not respond.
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

    // Deeper than this the reply is read no further.
    static constexpr int kMaxDepth = 64;

    void read(const wxString& body, long httpCode);

    Outcome getOutcome() const { return m_outcome; }
    // The text the user is shown for anything but ACCEPTED.
    wxString getMessage() const;
    // The report's page (trailing white space removed) and key; set when ACCEPTED.
    const wxString& getLink() const { return m_link; }
    const wxString& getKey() const { return m_key; }

private:
    Outcome m_outcome = UNKNOWN_ERROR;
    long m_httpCode = 0;
    wxString m_link;
    wxString m_key;
};
