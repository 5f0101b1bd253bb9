#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Matches the extended, case-sensitive pattern against the text. On a match the whole match
// and then each group are appended to the array when one is given.
bool RegexMatch(const wxString& pattern, const wxString& text, wxArrayString* matches = nullptr);
