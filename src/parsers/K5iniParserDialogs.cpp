#include "parsers/K5iniParser.h"

#include "common/StringObject.h"
#include "parsers/K5iniParserPriv.h"
#include "parsers/MTConfigData.h"
#include "parsers/Tokenizer.h"

void K5iniParser::parseMenu(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"menu")
    {
        m_priv->m_currentMenu = tokens.getText(1);
        data.m_userMenus.addMenu(m_priv->m_currentMenu);
    }
    else if (key == L"subMenu")
    {
        const wxString& name = tokens.getText(1);
        const wxString& label = tokens.getText(2);
        data.m_userMenus.addItem(m_priv->m_currentMenu, name, label, tokens.getInteger(3), tokens.getText(4));
        data.setMenuPath(name, m_priv->m_currentMenu + L":" + label);
    }
}

void K5iniParser::parseUserDefined(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"dialog")
    {
        const wxString& name = tokens.getText(1);
        m_priv->m_currentDialog = name;
        const int number = tokens.getCount() >= 4 ? tokens.getInteger(3) : 0;
        data.m_userDialogs.addDialog(name, tokens.getText(2), number);
        m_priv->m_currentDialogEntry = data.m_userDialogs.findDialog(name);
        wxObject* descriptor = nullptr;
        if (m_builtinDialogs.count(name))
            descriptor = new StringObject(name);
        else
            descriptor = m_priv->m_currentDialogEntry;
        data.m_editorIndex[name].reset(new EditorEntry(L"dialog", descriptor));
    }
    else if (key == L"field")
    {
        // A field before the first dialog has no dialog to show it in, so no dialog shows
        // its symbol either.
        UserDialog* dialog = m_priv->m_currentDialogEntry;
        if (!dialog)
            return;
        const wxString& written = tokens.getText(1);
        const int mark = written.Find('#');
        wxString label = mark == wxNOT_FOUND ? wxString() : written.Mid(mark + 1);
        if (label.empty())
            label = written;
        const wxString& symbolName = tokens.getText(2);
        dialog->addField(label, symbolName, tokens.getText(3), tokens.getText(4));
        data.addSymbolDialog(m_priv->m_currentDialog, symbolName);
    }
    else if (tokens.isSameNoCase(0, L"topicHelp"))
        data.m_userDialogs.setHelpTopic(m_priv->m_currentDialog, tokens.getText(1));
    else if (tokens.isSameNoCase(0, L"help"))
        m_priv->m_currentHelp = tokens.getText(1);
    else if (tokens.isSameNoCase(0, L"text"))
        data.m_helpTexts[m_priv->m_currentHelp] += tokens.getText(1);
}
