#pragma once

#include <wx/event.h>

class wxWindow;

// Keeps the gauge groups that are on screen and answers the group hot keys. Published in the
// registry as "GaugeGroupManager". Until the group store exists no group is bound to a key
// and none is shown.
class GaugeGroupManager : public wxEvtHandler
{
public:
    GaugeGroupManager();

    // Shows or hides the group bound to the key text (modifier text and key name, such as
    // "Ctrl+Shift+F5"); false when no group is bound to it.
    virtual bool toggleGroupByHotKey(const wxString& keyText);
    // Gives the focus to the next shown group window, after the last one back to the main
    // window; false when no group window is shown.
    virtual bool focusNextGroup(wxWindow* mainWindow);

private:
    wxDECLARE_DYNAMIC_CLASS(GaugeGroupManager);
};
