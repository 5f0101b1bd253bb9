#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

class FirmwareInfo;
class STDataModelBase;
class UserDialogBase;

// The "Validate Config" button: a click runs the sanity check of the configuration against
// its firmware's rules and colours the check mark by the result.
class TbTbConfigValidate : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_ERRORS = 0,
        STATE_UNCHECKED = 1,
        STATE_WARNINGS = 2,
        STATE_PASSED = 3,
        STATE_NOT_RUN = 4
    };

    explicit TbTbConfigValidate(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    // The picture state of a check result; -1 for a result that changes nothing.
    static int stateOfResult(int result);

    STDataModelBase* getModel() const { return m_stDataModel; }
    FirmwareInfo* getFirmwareInfo() const { return m_firmwareInfo; }
    UserDialogBase* getUserDialogManager() const { return m_userDialogManager; }

private:
    // None owned.
    STDataModelBase* m_stDataModel = nullptr;
    FirmwareInfo* m_firmwareInfo = nullptr;
    UserDialogBase* m_userDialogManager = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbConfigValidate);
};
