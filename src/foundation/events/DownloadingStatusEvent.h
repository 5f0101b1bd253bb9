#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>

class DownloadingStatusEvent;

wxDECLARE_EVENT(wxEVT_DOWNLOADING_STATUS, DownloadingStatusEvent);

// The state of one content download, as a content loader reports it.
class DownloadingStatusEvent : public wxEvent
{
public:
    explicit DownloadingStatusEvent(int id = 0);
    DownloadingStatusEvent(const DownloadingStatusEvent& other);

    wxEvent* Clone() const override { return new DownloadingStatusEvent(*this); }

    wxVariantHash& getValues() { return m_values; }
    const wxVariantHash& getValues() const { return m_values; }
    void setValues(const wxVariantHash& value) { m_values = value; }

private:
    wxVariantHash m_values;

    wxDECLARE_DYNAMIC_CLASS(DownloadingStatusEvent);
};
