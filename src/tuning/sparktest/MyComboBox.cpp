/*
 * Logs the key events of a combo box and decides which of them go on to the control.
 */
#include "tuning/sparktest/MyComboBox.h"

#include "foundation/common/Logger.h"

#include <wx/event.h>

MyComboBox::MyComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, const wxArrayString& choices, long style)
    : wxComboBox(parent, id, value, pos, size, choices, style)
{
}

bool MyComboBox::passKey(const char* handler, const wxKeyEvent& event)
{
    Logger::logMessage(0, handler);
    // Matches the lower-case letter only; a capital 'W' passes.
    if (event.GetKeyCode() == 'w')
    {
        Logger::logMessage(0, "MyComboBox: 'w' will be ignored.");
        return false;
    }
    return true;
}

void MyComboBox::OnChar(wxKeyEvent& event)
{
    // Skip passes the event on to the control's own handling; an event that is not skipped ends
    // here and types nothing.
    if (passKey("MyComboBox::OnChar", event))
        event.Skip();
}

void MyComboBox::OnKeyDown(wxKeyEvent& event)
{
    if (passKey("MyComboBox::OnKeyDown", event))
        event.Skip();
}

void MyComboBox::OnKeyUp(wxKeyEvent& event)
{
    Logger::logMessage(0, "MyComboBox::OnKeyUp");
    event.Skip();
}
