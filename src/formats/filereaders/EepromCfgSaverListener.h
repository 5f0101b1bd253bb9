#pragma once

#include <wx/string.h>

// The window side of an EEPROM configuration save: the progress dialog and the closing
// message box ("Config has been saved. See log for details" or "Config has NOT been saved.").
class EepromCfgSaverListener
{
public:
    virtual ~EepromCfgSaverListener() = default;

    virtual void showProgress() = 0;
    virtual void updateProgress(int percent) = 0;
    virtual void endProgress() = 0;
    // The closing box: an error (warning icon) or an information (information icon).
    virtual void showMessage(const wxString& text, const wxString& title, bool error) = 0;
};
