#pragma once

#include <wx/event.h>
#include <wx/string.h>

class FirmwareVerifyEvent;

wxDECLARE_EVENT(wxEVT_FIRMWARE_VERIFY, FirmwareVerifyEvent);

// Progress of a firmware verification. The id carries the verifier's step code.
class FirmwareVerifyEvent : public wxEvent
{
public:
    explicit FirmwareVerifyEvent(int id = 0);
    FirmwareVerifyEvent(const FirmwareVerifyEvent& other);

    wxEvent* Clone() const override { return new FirmwareVerifyEvent(*this); }

    int getPageCount() const { return m_pageCount; }
    void setPageCount(int value) { m_pageCount = value; }
    int getPageIndex() const { return m_pageIndex; }
    void setPageIndex(int value) { m_pageIndex = value; }
    const wxString& getMessage() const { return m_message; }
    void setMessage(const wxString& value) { m_message = value; }

private:
    int m_pageCount;
    int m_pageIndex;
    wxString m_message;

    wxDECLARE_DYNAMIC_CLASS(FirmwareVerifyEvent);
};
