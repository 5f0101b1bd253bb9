#pragma once

#include <wx/event.h>

class SelectInputEvent;

wxDECLARE_EVENT(wxEVT_SELECT_INPUT, SelectInputEvent);

// The input source that the application controller has just selected.
class SelectInputEvent : public wxEvent
{
public:
    explicit SelectInputEvent(int id = 0);
    SelectInputEvent(const SelectInputEvent& other);

    wxEvent* Clone() const override { return new SelectInputEvent(*this); }

    int getInputCode() const { return m_inputCode; }
    void setInputCode(int value) { m_inputCode = value; }

private:
    int m_inputCode;

    wxDECLARE_DYNAMIC_CLASS(SelectInputEvent);
};
