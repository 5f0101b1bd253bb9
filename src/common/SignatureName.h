#pragma once

#include <wx/string.h>

// The trace-line form of a function signature: its parameter list emptied, what follows the
// list (qualifiers, template arguments) kept.
inline wxString signatureName(const char* signature)
{
    wxString text(signature);
    const int open = text.Find('(');
    const int close = text.Find(')', true);
    if (open != wxNOT_FOUND && close != wxNOT_FOUND && close > open)
        text = text.Left(static_cast<size_t>(open) + 1) + text.Mid(static_cast<size_t>(close));
    return text;
}
