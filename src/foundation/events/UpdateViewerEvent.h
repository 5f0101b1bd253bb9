#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>

class UpdateViewerEvent;

wxDECLARE_EVENT(wxEVT_UPDATE_VIEWER, UpdateViewerEvent);

// A refresh that a widget moves onto the event loop; the values say what to refresh.
class UpdateViewerEvent : public wxEvent
{
public:
    explicit UpdateViewerEvent(int id = 0);
    UpdateViewerEvent(const UpdateViewerEvent& other);

    wxEvent* Clone() const override { return new UpdateViewerEvent(*this); }

    wxVariantHash& getValues() { return m_values; }
    const wxVariantHash& getValues() const { return m_values; }
    void setValues(const wxVariantHash& value) { m_values = value; }

private:
    wxVariantHash m_values;

    wxDECLARE_DYNAMIC_CLASS(UpdateViewerEvent);
};
