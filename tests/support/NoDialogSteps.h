#pragma once

#include "shell/gui/UserDialogStepIF.h"

#include <wx/string.h>

// A dialog manager with no dialog before or after the one shown.
class NoDialogSteps : public UserDialogStepIF
{
public:
    void changeToPreviousDialog(const wxString&) override {}
    void changeToNextDialog(const wxString&) override {}
    bool hasNextDialog(const wxString&) override { return false; }
    bool hasPreviousDialog(const wxString&) override { return false; }
};
