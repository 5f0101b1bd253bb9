#pragma once

#include <wx/string.h>

// What a widget's link asks of the user-dialog manager, which lives in an area above the
// widgets and is found in the registry under "UserDialogBase".
class DialogLinkTarget
{
public:
    virtual ~DialogLinkTarget() = default;

    // Shows the description's dialog of that name with the comma-separated names; a name
    // without a dialog shows nothing.
    virtual void showDialogByName(const wxString& name, const wxString& parameters) = 0;
};
