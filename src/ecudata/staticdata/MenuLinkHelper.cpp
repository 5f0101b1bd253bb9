/*
 * Builds HTML fragments as plain strings and keeps no state between calls. Symbol names, taken
 * from a list or from an expression, pass one by one through show(), which looks up the symbol,
 * then its dialogs, and turns each dialog into an anchor through makeLink(). A name that fails
 * either lookup adds an empty string, so the rest of the list still appears and only the log tells
 * of the miss.
 */
#include "ecudata/staticdata/MenuLinkHelper.h"

#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/RPNParser.h"

wxString MenuLinkHelper::makeLink(const wxString& href, const wxString& text, const wxArrayString& targets)
{
    wxString joined;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        if (i > 0)
            joined += ",";
        joined += targets[i];
    }
    wxString anchor = "<a href=\"" + StringHelper::escapeHtml(href) + "\"";
    // Tests the joined text, not the count, so an array holding one empty string also gives no
    // attribute.
    if (!joined.empty())
        anchor += " target=\"" + StringHelper::escapeHtml(joined) + "\"";
    anchor += ">" + StringHelper::escapeHtml(text) + "</a>";
    return anchor;
}

wxString MenuLinkHelper::makeLink(const wxString& href, const wxString& text, const wxString& target)
{
    wxArrayString targets;
    if (!target.empty())
        targets.Add(target);
    return makeLink(href, text, targets);
}

wxString MenuLinkHelper::show(const MTConfigData& description, const wxString& symbolName)
{
    const Symbol* symbol = description.getSymbol(symbolName);
    if (!symbol)
    {
        Logger::logMessage(0, wxString("MenuLinkHelper::show() symbol NOT found"));
        return wxString();
    }
    // From here on the symbol's own stored name is used, not the spelling the caller passed.
    const wxString name = symbol->m_name;
    Logger::logMessage(0, "MenuLinkHelper::show() symbol found: " + name);
    const MTConfigData::DialogNames* dialogs = description.getSymbolDialogs(*symbol);
    if (!dialogs)
    {
        Logger::logMessage(0, "MenuLinkHelper::show() dialog names NOT found for symbol: " + name);
        return wxString();
    }
    // Escaped here because the heading does not go through makeLink().
    wxString result = "Please check <b>" + StringHelper::escapeHtml(name) + "</b> in menu(s):<br>";
    for (const wxString& dialogName : *dialogs)
    {
        Logger::logMessage(0, "MenuLinkHelper::show() dialogName: " + dialogName);
        // The href carries the dialog, the visible text its menu path and the target the symbol.
        // All three go in raw, since makeLink() escapes them and doing it here would escape twice.
        result += makeLink(dialogName, description.getMenuPath(dialogName), name) + "<br>";
    }
    result += "<br>";
    return result;
}

wxString MenuLinkHelper::showSymbols(const wxArrayString& symbolNames, const MTConfigData& description)
{
    wxString result;
    for (const wxString& name : symbolNames)
        result += show(description, name);
    return result;
}

wxString MenuLinkHelper::showExpressionSymbols(const MTConfigData& description, const wxString& expression)
{
    RPNParser parser;
    wxString result;
    // Fragments follow the order of the parser's names; a repeated name would repeat its fragment.
    for (const wxString& name : parser.calculate(expression))
        result += show(description, name);
    return result;
}
