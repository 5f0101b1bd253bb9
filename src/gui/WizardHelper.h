#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

class wxCloseEvent;
class wxWizard;

// What the upgrade wizards and their pages share.
class WizardHelper
{
public:
    // A window manager may close a caption-only wizard anyway: that is the Cancel button,
    // refused while a page keeps Cancel disabled or vetoes the cancel.
    static void closeAsCancel(wxWizard& wizard, wxCloseEvent& event);
    // The PNG of that name in the icons directory, quietly; an empty bitmap when there is none.
    static wxBitmap loadPageIcon(const wxString& name);
};
