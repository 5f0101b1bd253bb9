#pragma once

#include <wx/event.h>

class FirmwareUploadEvent;

wxDECLARE_EVENT(wxEVT_FIRMWARE_UPLOAD, FirmwareUploadEvent);

// Progress of a firmware upload. The id carries the uploader's step code.
class FirmwareUploadEvent : public wxEvent
{
public:
    explicit FirmwareUploadEvent(int id = 0);
    FirmwareUploadEvent(const FirmwareUploadEvent& other);

    wxEvent* Clone() const override { return new FirmwareUploadEvent(*this); }

    int getPageCount() const { return m_pageCount; }
    void setPageCount(int value) { m_pageCount = value; }
    int getPageIndex() const { return m_pageIndex; }
    void setPageIndex(int value) { m_pageIndex = value; }

private:
    int m_pageCount;
    int m_pageIndex;

    wxDECLARE_DYNAMIC_CLASS(FirmwareUploadEvent);
};
