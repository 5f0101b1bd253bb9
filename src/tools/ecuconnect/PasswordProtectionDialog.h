#pragma once

#include <wx/dialog.h>

class STDataMgrBase;
class SymbolMgr;

// Switches the ECU's communication lock (the configuration value pw_comm_lock0: 222 locked,
// 0 open). The box can change only while password.txt holds a valid password for the ECU's
// serial; the password itself is never read, shown or sent here. Ok writes, commits and
// burns the value; Cancel, the close box and Escape write nothing.
class PasswordProtectionDialog : public wxDialog
{
public:
    // The buttons' own ids, which ShowModal returns.
    static constexpr int ID_OK_BUTTON = 4;
    static constexpr int ID_CANCEL_BUTTON = 16;
    static const int ID_STATUS_LABEL;
    static const int ID_LOCK_CHECKBOX;

    // Neither the data manager nor the symbols are owned.
    PasswordProtectionDialog(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbols, const wxString& serial);
    ~PasswordProtectionDialog() override;

    // On when the value cut toward zero is 222.
    static bool isLockValue(double value);

private:
    void createControls();
    void updateState();
    void cancel();
    void OnButton(wxCommandEvent& event);

    STDataMgrBase* m_dataMgr;
    SymbolMgr* m_symbols;
    const wxString m_lockSymbol = "pw_comm_lock0";
    wxString m_serial;
};
