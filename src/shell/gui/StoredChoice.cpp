/*
 * Compares with case, so a stored "com3" still joins a list holding "COM3".
 */
#include "shell/gui/StoredChoice.h"

wxArrayString StoredChoice::offering(const wxArrayString& choices, const wxString& stored)
{
    wxArrayString offered = choices;
    if (!stored.empty() && offered.Index(stored, true) == wxNOT_FOUND)
        offered.Add(stored);
    return offered;
}
