/*
 * Reports the primary display's size, with wxGetDisplaySize as the fallback when no display is
 * counted.
 */
#include "shell/gui/DisplayHelper.h"

#include "foundation/config/DisplaySizeProvider.h"

#include <wx/display.h>

wxSize DisplayHelper::getDisplaySize()
{
    if (wxDisplay::GetCount() == 0)
        return wxGetDisplaySize();
    return wxDisplay().GetGeometry().GetSize();
}

void DisplayHelper::installDisplaySize()
{
    DisplaySizeProvider::set(&DisplayHelper::getDisplaySize);
}
