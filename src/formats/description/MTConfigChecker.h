#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class MTConfigData;
class QuorTableDesc;
class UserDialog;
class UserEditField;
class UserMenu;
class UserMenuItem;

// Checks a parsed description for table editors and menu entries that lead nowhere, logs
// them to "configVerify-<version>.log" in the logs folder and removes the broken ones.
class MTConfigChecker
{
public:
    explicit MTConfigChecker(MTConfigData* configData);
    virtual ~MTConfigChecker() = default;

    void run();
    void openLog();
    void addLogLine(const wxString& text);
    void closeLog();

    void checkTableEditors();
    // False when a configuration symbol is missing; missing live symbols are only warned of.
    bool checkTableEditor(const QuorTableDesc& table);
    void checkUserMenus();
    void checkUserMenu(UserMenu& menu);
    bool menuTargetExists(const UserMenuItem& item) const;
    bool isTableEditor(const wxString& name) const;
    bool isUserDialog(const wxString& name) const;
    bool isCurveEditor(const wxString& name) const;
    bool isSuperCurve(const wxString& name) const;
    bool isTableMapper(const wxString& name) const;
    bool isInterpolationWidget(const wxString& name) const;

    void checkUserDialogs();
    bool checkUserDialog(UserDialog& dialog);
    bool fieldSymbolExists(const UserEditField& field) const;
    void checkSymbolsUsedInDialogs();
    bool isSymbolUsedInDialogs(const wxString& name) const;
    bool isSymbolUsedInDialog(const wxString& name, const UserDialog& dialog) const;

    const wxString& getLogFileName() const { return m_logFileName; }

private:
    bool hasSymbol(const wxString& name) const;

    MTConfigData* m_configData;
    wxArrayString m_logLines;
    bool m_logOpen = false;
    wxString m_logFileName;
};
