#pragma once

#include <wx/string.h>

// The message catalogue writes its texts as small HTML; windows that show them in a plain
// label take them through here: line breaks, paragraphs and list items become lines (items of
// an ordered list numbered, the others with a dash), other tags go, entities are decoded.
class HtmlText
{
public:
    static wxString toPlain(const wxString& html);
};
