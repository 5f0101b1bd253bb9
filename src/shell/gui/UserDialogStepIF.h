#pragma once

#include <wx/string.h>

// The part of the user-dialog manager that a dialog's controller uses to step to the
// neighbouring dialogs of the menu; the manager implements it beside UserDialogBase.
class UserDialogStepIF
{
public:
    virtual ~UserDialogStepIF() = default;

    // Closes the named dialog and opens its nearest enabled neighbour.
    virtual void changeToPreviousDialog(const wxString& dialogName) = 0;
    virtual void changeToNextDialog(const wxString& dialogName) = 0;
    // False for a name the manager does not know.
    virtual bool hasNextDialog(const wxString& dialogName) = 0;
    virtual bool hasPreviousDialog(const wxString& dialogName) = 0;
    // A dialog's frame closes itself: the manager forgets it without destroying it.
    virtual void unActivate(int /*menuId*/) {}
};
