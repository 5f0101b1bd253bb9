#pragma once

#include <wx/string.h>

// The trace-line form of a function signature: its parameter list emptied, what follows the
// list (qualifiers, template arguments) kept. Compilers spell a signature differently in two
// places the trace shows, an anonymous namespace and the mark of a returned pointer or
// reference; the trace keeps one spelling, "{anonymous}" and "T* f()".
inline wxString signatureName(const char* signature)
{
    wxString text(signature);
    text.Replace("(anonymous namespace)", "{anonymous}");
    const int open = text.Find('(');
    const int close = text.Find(')', true);
    if (open != wxNOT_FOUND && close != wxNOT_FOUND && close > open)
        text = text.Left(static_cast<size_t>(open) + 1) + text.Mid(static_cast<size_t>(close));
    const size_t name = open != wxNOT_FOUND ? static_cast<size_t>(open) : text.length();
    for (size_t i = 0; i + 1 < name; ++i)
    {
        if (text[i] != ' ' || (text[i + 1] != '*' && text[i + 1] != '&'))
            continue;
        size_t end = i + 1;
        while (end < name && (text[end] == '*' || text[end] == '&'))
            ++end;
        if (end < name && text[end] != ' ')
            text = text.Left(i) + text.Mid(i + 1, end - i - 1) + " " + text.Mid(end);
        break;
    }
    return text;
}
