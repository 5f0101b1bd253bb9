#pragma once

#include "toolkit/bitmapcanvas/StatusTextDesc.h"

#include <wx/event.h>

class StatusBarEvent;

wxDECLARE_EVENT(wxEVT_STATUS_BAR, StatusBarEvent);
wxDECLARE_EVENT(wxEVT_STATUS_BAR_UP, StatusBarEvent);
wxDECLARE_EVENT(wxEVT_STATUS_BAR_TEXT_CHANGED, StatusBarEvent);

// A press or release over a field of the drawn status bar, or a change of a field's text
// (the new description and the one it replaced).
class StatusBarEvent : public wxEvent
{
public:
    explicit StatusBarEvent(const StatusTextDesc& desc = defaultStatusTextDesc,
                            wxEventType type = wxEVT_STATUS_BAR);
    StatusBarEvent(const StatusBarEvent& other);

    wxEvent* Clone() const override { return new StatusBarEvent(*this); }

    bool isLeftDown() const { return m_leftDown; }
    void setLeftDown(bool value) { m_leftDown = value; }
    bool isLeftUp() const { return m_leftUp; }
    void setLeftUp(bool value) { m_leftUp = value; }
    StatusTextDesc getDesc() const { return m_desc; }
    void setDesc(const StatusTextDesc& desc) { m_desc = desc; }
    StatusTextDesc getOldDesc() const { return m_oldDesc; }
    void setOldDesc(const StatusTextDesc& desc) { m_oldDesc = desc; }

private:
    bool m_leftDown;
    bool m_leftUp;
    StatusTextDesc m_desc;
    StatusTextDesc m_oldDesc;

    wxDECLARE_DYNAMIC_CLASS(StatusBarEvent);
};
