/*
 * Turns the tokenized lines of menu and user dialog sections into configuration data. Each line is
 * told apart by its first token: a menu, dialog or help line sets a current name in the shared
 * parser state, and the lines after it attach items, fields or texts to that name. Before any such
 * line the names start out as "default", so a help text has a place to go, while a field is
 * dropped until a dialog line has been read.
 */
#include "formats/description/K5iniParser.h"

#include "foundation/common/StringObject.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/Tokenizer.h"

#include <string_view>

using namespace std::string_view_literals;

namespace
{
// Joins the two with a colon, so menu "Fuel" and label "Main" give "Fuel:Main".
wxString menuPath(const wxString& menu, std::wstring_view label)
{
    wxString path;
    path.reserve(menu.length() + 1 + label.size());
    path += menu;
    path += L':';
    path.append(label.data(), label.size());
    return path;
}
}

void K5iniParser::parseMenu(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"menu"sv)
    {
        tokens.copyText(1, m_priv->m_currentMenu);
        data.m_userMenus.addMenu(m_priv->m_currentMenu);
    }
    else if (key == L"subMenu"sv)
    {
        // Texts straight from the tokens: each one is made once, where it is kept.
        const wxString& menu = m_priv->m_currentMenu;
        // Use the returned item before the next addItem call: a menu keeps its items in a vector,
        // which may move them when it grows.
        const UserMenuItem& item =
            data.m_userMenus.addItem(menu, tokens.getText(1), tokens.getText(2), tokens.getInteger(3), tokens.getText(4));
        data.setMenuPath(item.name, menuPath(menu, tokens.getView(2)));
    }
}

void K5iniParser::parseUserDefined(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"dialog"sv)
    {
        tokens.copyText(1, m_priv->m_currentDialog);
        const wxString& name = m_priv->m_currentDialog;
        // The number is optional: with three tokens, key included, there is no token 3 and the
        // dialog gets 0.
        const int number = tokens.getCount() >= 4 ? tokens.getInteger(3) : 0;
        m_priv->m_currentDialogEntry = data.m_userDialogs.addDialog(name, tokens.getText(2), number);
        wxObject* descriptor = nullptr;
        // A name in m_builtinDialogs is indexed by a StringObject that holds just the name, other
        // names by the dialog entry itself, so a reader of a "dialog" entry must check which type
        // it has got.
        if (m_builtinDialogs.count(name))
            descriptor = new StringObject(name);
        else
            descriptor = m_priv->m_currentDialogEntry;
        static const wxString dialogKind(L"dialog");
        // A later dialog of the same name replaces the earlier index entry, which reset()
        // destroys.
        data.m_editorIndex[name].reset(new EditorEntry(dialogKind, descriptor));
    }
    else if (key == L"field"sv)
    {
        // A field before the first dialog has no dialog to show it in, so no dialog shows
        // its symbol either.
        UserDialog* dialog = m_priv->m_currentDialogEntry;
        if (!dialog)
            return;
        const std::wstring_view written = tokens.getView(1);
        // The label is what follows the first '#': "abc#Boost" gives "Boost". Without a mark, or
        // with nothing after it as in "Boost#", the whole text is the label.
        const size_t mark = written.find(L'#');
        std::wstring_view label = mark == std::wstring_view::npos ? std::wstring_view() : written.substr(mark + 1);
        if (label.empty())
            label = written;
        dialog->addField(wxString(label.data(), label.size()), tokens.getText(2), tokens.getText(3),
                         tokens.getText(4));
        data.addSymbolDialog(m_priv->m_currentDialog, dialog->m_fields[dialog->m_fields.size() - 1].m_symbolName);
    }
    else if (tokens.isSameNoCase(0, L"topicHelp"))
        data.m_userDialogs.setHelpTopic(m_priv->m_currentDialog, tokens.getText(1));
    else if (tokens.isSameNoCase(0, L"help"))
        tokens.copyText(1, m_priv->m_currentHelp);
    else if (tokens.isSameNoCase(0, L"text"))
        data.m_helpTexts[m_priv->m_currentHelp] += tokens.getText(1);
}
