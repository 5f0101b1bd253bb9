#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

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
    // Pages that differed so far and were passed over; an outcome of 4 with differences is
    // no clean verify.
    int getDifferences() const { return m_differences; }
    void setDifferences(int value) { m_differences = value; }
    // The numbers of the pages that differed so far, in the order they were compared.
    const std::vector<unsigned>& getDifferingPages() const { return m_differingPages; }
    void setDifferingPages(const std::vector<unsigned>& pages) { m_differingPages = pages; }

private:
    int m_pageCount;
    int m_pageIndex;
    wxString m_message;
    int m_differences;
    std::vector<unsigned> m_differingPages;

    wxDECLARE_DYNAMIC_CLASS(FirmwareVerifyEvent);
};
