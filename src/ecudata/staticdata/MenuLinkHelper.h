#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class MTConfigData;

// HTML fragments that tell the user in which menu entries a configuration value can be
// edited, for the windows that show validation results. Every text taken from the
// description is escaped, so a name can never turn into markup.
class MenuLinkHelper
{
public:
    virtual ~MenuLinkHelper() = default;

    // <a href="..." target="a,b">text</a>; no target attribute without targets.
    static wxString makeLink(const wxString& href, const wxString& text, const wxArrayString& targets);
    // One target, none when it is empty.
    static wxString makeLink(const wxString& href, const wxString& text, const wxString& target);
    // The heading with the symbol's name and a link per dialog that edits it; empty for a
    // symbol the description does not know or that no dialog shows.
    static wxString show(const MTConfigData& description, const wxString& symbolName);
    static wxString showSymbols(const wxArrayString& symbolNames, const MTConfigData& description);
    // The fragments of every variable the expression uses.
    static wxString showExpressionSymbols(const MTConfigData& description, const wxString& expression);

private:
    MenuLinkHelper() = delete;
};
