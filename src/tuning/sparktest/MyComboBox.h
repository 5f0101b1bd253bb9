#pragma once

#include <wx/combobox.h>

class wxKeyEvent;

// The parameter lists of the sound-player panel: plain editable combo boxes. The key
// handlers are for tracing key input while debugging and are bound by no table.
class MyComboBox : public wxComboBox
{
public:
    MyComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
               const wxArrayString& choices, long style);

    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

private:
    // Logs the handler's name; false for a 'w', which is swallowed.
    static bool passKey(const char* handler, const wxKeyEvent& event);
};
