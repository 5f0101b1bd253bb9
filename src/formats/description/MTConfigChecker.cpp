/*
 * Checks a loaded configuration against its own symbols and editors, removes the entries that lead
 * nowhere and gathers the findings for a log file. run() opens the log, checks the tables, then
 * the menus, and writes everything at once in closeLog(). The tables must come first: a table with
 * an unknown symbol is removed, and a menu item that pointed to it then has no target and has to
 * go too.
 */
#include "formats/description/MTConfigChecker.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/UserDialogList.h"

#include <wx/file.h>
#include <wx/filefn.h>

#include <algorithm>
#include <utility>
#include <vector>

// The file name contains the configuration's version, so configurations of the same version share
// one log, and each successful write replaces the previous content.
MTConfigChecker::MTConfigChecker(MTConfigData* configData)
    : m_configData(configData),
      m_logFileName(DirHelper::getDir(DirHelper::DIR_LOGS, true) + "configVerify-" + configData->getVersion() + ".log")
{
    Logger::logMessage(0, "%s", "MTConfigChecker::MTConfigChecker() - m_logFileName: " + m_logFileName);
}

void MTConfigChecker::run()
{
    openLog();
    checkTableEditors();
    checkUserMenus();
    closeLog();
}

void MTConfigChecker::openLog()
{
    m_logLines.clear();
    if (!wxFileExists(m_logFileName))
    {
        // Goes out of scope, and so closes the file, before closeLog() replaces it.
        wxFile created;
        if (!created.Create(m_logFileName, false))
        {
            m_logOpen = false;
            return;
        }
    }
    // This only asks for the access rights and keeps no file open. From here m_logOpen means that
    // lines are being collected.
    m_logOpen = wxFile::Access(m_logFileName, wxFile::read_write);
}

void MTConfigChecker::addLogLine(const wxString& text)
{
    // Without a usable log the findings are dropped, but the checks still run and still remove
    // entries.
    if (m_logOpen)
        m_logLines.push_back(text);
}

void MTConfigChecker::closeLog()
{
    if (!m_logOpen)
        return;
    wxString content;
    for (const wxString& line : m_logLines)
        content += line + "\r\n";
    // The buffer needs a name because data() points into it and it must live through the write.
    // Its length counts bytes, which can be more than the characters of the text.
    const wxScopedCharBuffer utf8 = content.utf8_str();
    wxString reason;
    // A failed write is only reported. The collected lines are discarded either way, so the next
    // run starts empty.
    if (!FileHelper::writeAtomically(m_logFileName, utf8.data(), utf8.length(), &reason))
        Logger::log(Logger::LEVEL_ERROR, "MTConfigChecker::closeLog() cannot write: " + m_logFileName + ": " + reason);
    m_logLines.clear();
    m_logOpen = false;
}

bool MTConfigChecker::hasSymbol(const wxString& name) const
{
    // An empty name counts as missing, so a table that leaves out one of its ST symbols fails the
    // check.
    return !name.empty() && m_configData->getSymbolMgr().hasSymbol(name);
}

void MTConfigChecker::checkTableEditors()
{
    // The wrong tables are collected first, because erasing from the map while the loop walks it
    // would break the iteration.
    std::vector<std::pair<wxString, QuorTableDesc*>> wrong;
    for (const auto& entry : m_configData->m_tableDescs)
    {
        if (!checkTableEditor(*entry.second))
        {
            Logger::logMessage(0, "%s", "void MTConfigChecker::checkTableEditors()" + wxString::Format(" in line:%d ", 163) +
                                            "Wrong table: " + entry.first);
            wrong.push_back(entry);
        }
    }
    for (const auto& entry : wrong)
    {
        Logger::logMessage(0, "MTConfigChecker::checkTableEditors() - earse table ");
        m_configData->m_tableDescs.erase(entry.first);
    }
    // The map holds plain pointers and erase() frees none of them. Deleting comes last, so the map
    // has no entry for a deleted table.
    for (const auto& entry : wrong)
        delete entry.second;
}

// Returns false only when an ST symbol is missing, and the caller then removes the table. A
// missing RT symbol is a mere warning: a table with an unknown yRTSymbol is logged but stays.
bool MTConfigChecker::checkTableEditor(const QuorTableDesc& table)
{
    wxString block = "TableEditor - " + table.name + "\n";
    bool error = false;
    bool warning = false;
    const std::pair<const char*, const wxString*> configSymbols[] = {
        {"xSTSymbol", &table.xSTSymbol}, {"ySTSymbol", &table.ySTSymbol}, {"zSTSymbol", &table.zSTSymbol}};
    for (const auto& symbol : configSymbols)
    {
        if (!hasSymbol(*symbol.second))
        {
            error = true;
            block += wxString("\terror - ") + symbol.first + ": " + *symbol.second + " not found!\n";
        }
    }
    const std::pair<const char*, const wxString*> liveSymbols[] = {
        {"xRTSymbol", &table.xRTSymbol}, {"yRTSymbol", &table.yRTSymbol}, {"zRTSymbol", &table.zRTSymbol}};
    for (const auto& symbol : liveSymbols)
    {
        // The address picks out the z entry. An empty zRTSymbol is accepted without a word, while
        // an empty x or y one gives a warning.
        if (symbol.second == &table.zRTSymbol && table.zRTSymbol.empty())
            continue;
        if (!hasSymbol(*symbol.second))
        {
            warning = true;
            block += wxString("\twarning - ") + symbol.first + ": " + *symbol.second + " not found!\n";
        }
    }
    // All findings for a table go out as one block under its name, and a table with none leaves no
    // line in the log.
    if (error || warning)
        addLogLine(block);
    return !error;
}

void MTConfigChecker::checkUserMenus()
{
    UserMenuList& menus = m_configData->m_userMenus;
    for (size_t i = 0; i < menus.getCount(); ++i)
        checkUserMenu(*menus.getMenu(i));
}

// Rebuilds the item list from the items whose target exists, in their old order, and logs the
// others.
void MTConfigChecker::checkUserMenu(UserMenu& menu)
{
    std::vector<UserMenuItem> kept;
    bool reported = false;
    for (const UserMenuItem& item : menu.items)
    {
        if (menuTargetExists(item))
        {
            kept.push_back(item);
            continue;
        }
        // The heading is written just before the first missing target, so a menu in order does not
        // appear in the log.
        if (!reported)
        {
            addLogLine("Check UserMenu - " + menu.name);
            reported = true;
        }
        addLogLine("\t" + item.label + "\tDialog not found! - " + item.name);
    }
    menu.items.swap(kept);
}

bool MTConfigChecker::menuTargetExists(const UserMenuItem& item) const
{
    const wxString& target = item.name;
    // The name "std_separator" stands for no editor and is let through without a lookup. Any other
    // name must be found in one of the lists, in the state they have after the table check.
    return target == "std_separator" || isTableEditor(target) || isUserDialog(target) || isCurveEditor(target) ||
           isSuperCurve(target) || isTableMapper(target) || isInterpolationWidget(target);
}

bool MTConfigChecker::isTableEditor(const wxString& name) const
{
    return m_configData->m_tableDescs.count(name) != 0;
}

bool MTConfigChecker::isUserDialog(const wxString& name) const
{
    return m_configData->m_userDialogs.findDialog(name) != nullptr;
}

bool MTConfigChecker::isCurveEditor(const wxString& name) const
{
    return m_configData->m_curveDescs.count(name) != 0;
}

bool MTConfigChecker::isSuperCurve(const wxString& name) const
{
    return m_configData->m_superCurveDescs.count(name) != 0;
}

bool MTConfigChecker::isTableMapper(const wxString& name) const
{
    return m_configData->m_tableMapperDescs.count(name) != 0;
}

// A menu entry opens an interpolation widget as it opens the other editors, so one that
// names a widget of the description leads somewhere.
bool MTConfigChecker::isInterpolationWidget(const wxString& name) const
{
    return m_configData->m_interpolationWidgets.count(name) != 0;
}

void MTConfigChecker::checkUserDialogs()
{
    for (const auto& entry : m_configData->m_userDialogs.getDialogs())
        checkUserDialog(*entry.second);
}

// Works like checkUserMenu for the fields of a dialog: those whose symbol exists are kept in
// order, the rest are logged and dropped. The result is true whatever was removed, so it says
// nothing about the findings.
bool MTConfigChecker::checkUserDialog(UserDialog& dialog)
{
    UserEditFieldArray kept;
    bool reported = false;
    for (const UserEditField& field : dialog.m_fields)
    {
        if (fieldSymbolExists(field))
        {
            kept.Add(field);
            continue;
        }
        if (!reported)
        {
            addLogLine("Check UserDialog - " + dialog.m_name);
            reported = true;
        }
        addLogLine("\tUserEditField - " + field.m_label + " - symbol not found! - " + field.m_symbolName);
    }
    dialog.m_fields = std::move(kept);
    return true;
}

bool MTConfigChecker::fieldSymbolExists(const UserEditField& field) const
{
    // A field without a symbol is allowed and stays in its dialog. This is why hasSymbol() is not
    // used here: it treats an empty name as missing.
    return field.m_symbolName.empty() || m_configData->getSymbolMgr().hasSymbol(field.m_symbolName);
}

void MTConfigChecker::checkSymbolsUsedInDialogs()
{
    for (const auto& entry : m_configData->getSymbolMgr().getSymbols())
    {
        // Considers names without a symbol object and constant symbols, and passes over the rest.
        // The cheap test comes first because the search may walk through every field of every
        // dialog.
        if ((!entry.second || entry.second->m_isConst) && !isSymbolUsedInDialogs(entry.first))
            addLogLine("Symbol not found in dialogs! " + entry.first);
    }
}

bool MTConfigChecker::isSymbolUsedInDialogs(const wxString& name) const
{
    const auto& dialogs = m_configData->m_userDialogs.getDialogs();
    // Stops at the first dialog that has a field for the symbol; with no dialogs at all the answer
    // is false.
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [&](const auto& entry) { return isSymbolUsedInDialog(name, *entry.second); });
}

bool MTConfigChecker::isSymbolUsedInDialog(const wxString& name, const UserDialog& dialog) const
{
    // The whole name must match as it is spelled, since this is a plain string comparison.
    return std::any_of(dialog.m_fields.begin(), dialog.m_fields.end(),
                       [&](const UserEditField& field) { return field.m_symbolName == name; });
}
