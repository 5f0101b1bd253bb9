#pragma once

#include <wx/event.h>

class CurlTransferEvent;

// Posted by an HTTP transfer to the handler given to it, so they are handled on the GUI thread.
wxDECLARE_EVENT(wxEVT_CURL_DOWNLOAD, CurlTransferEvent);
wxDECLARE_EVENT(wxEVT_CURL_UPLOAD, CurlTransferEvent);
wxDECLARE_EVENT(wxEVT_CURL_END_PERFORM, CurlTransferEvent);

// Progress of one transfer (bytes so far and the total the server announced, 0 when it gave
// none) or its end (whether it completed and the last HTTP status).
class CurlTransferEvent : public wxEvent
{
public:
    CurlTransferEvent(wxEventType type = wxEVT_NULL, int id = wxID_ANY);

    wxEvent* Clone() const override { return new CurlTransferEvent(*this); }

    double getTransferred() const { return m_transferred; }
    double getTotal() const { return m_total; }
    void setProgress(double transferred, double total);
    bool isSuccessful() const { return m_successful; }
    long getResponseCode() const { return m_responseCode; }
    void setOutcome(bool successful, long responseCode);
    // The CurlHttpClient::Failure of the transfer's end.
    int getFailure() const { return m_failure; }
    void setFailure(int failure) { m_failure = failure; }

private:
    double m_transferred = 0;
    double m_total = 0;
    bool m_successful = false;
    long m_responseCode = 0;
    int m_failure = 0;

    wxDECLARE_DYNAMIC_CLASS(CurlTransferEvent);
};
