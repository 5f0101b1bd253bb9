/*
 * Collects a model, a firmware description and a dialog manager, and runs the configuration check
 * on them when clicked. initTool names the three codes it needs, and SendObject receives the
 * objects and keeps them as unowned pointers. The result of the check is mapped to a state, whose
 * picture becomes the button's.
 */
#include "shell/toolbars/TbTbConfigValidate.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/config/FirmwareInfo.h"
#include "shell/gui/ConfigValidatorBase.h"
#include "shell/gui/UserDialogBase.h"
#include "ecudata/staticdata/ConfigValidatorMgr.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbConfigValidate, QuorToolBarToolBase);

TbTbConfigValidate::TbTbConfigValidate(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_UNCHECKED, "check-48-grey.png");
    addStateFiles(STATE_WARNINGS, "check-48-gold.png");
    addStateFiles(STATE_PASSED, "check-48-green.png");
    addStateFiles(STATE_ERRORS, "check-48-red.png");
    addStateFiles(STATE_NOT_RUN, "check-48-red-broken.png");
}

void TbTbConfigValidate::initTool()
{
    // The pictures registered in the constructor are loaded here, before the first of them is
    // fetched below.
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_UNCHECKED), getStateBitmap(STATE_UNCHECKED));
    addNeed(kWorkingModelCode);
    addNeed(kFirmwareIdentityCode);
    addNeed(kUserDialogsCode);
    setShortHelp("Validate Config");
    setLongHelp("Validate Config");
}

// Stores the object under its code after a checked cast. A wrong type or a null object is logged
// and leaves that pointer null, replacing whatever was held before. The answer is true in each
// case, also for a code this tool doesn't use.
bool TbTbConfigValidate::SendObject(int code, wxObject* object, const wxString&)
{
    const auto failed = [&](const char* expected) {
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) +
                                  wxString::Format("type check of the object as %s failed", expected));
    };
    switch (code)
    {
    case kWorkingModelCode:
        m_stDataModel = dynamic_cast<STDataModelBase*>(object);
        if (m_stDataModel == nullptr)
            failed("STDataModelBase");
        break;
    case kFirmwareIdentityCode:
        m_firmwareInfo = dynamic_cast<FirmwareInfo*>(object);
        if (m_firmwareInfo == nullptr)
            failed("FirmwareInfo");
        break;
    case kUserDialogsCode:
        m_userDialogManager = dynamic_cast<UserDialogBase*>(object);
        if (m_userDialogManager == nullptr)
            failed("UserDialogBase");
        break;
    default:
        break;
    }
    return true;
}

// Several results share a picture: ONE_ERROR and SEVERAL_ERRORS both give STATE_ERRORS, the red
// mark. NOT_RUN has its own broken mark, so a check that didn't run can't be taken for one that
// failed.
int TbTbConfigValidate::stateOfResult(int result)
{
    switch (result)
    {
    case ConfigValidatorMgr::NOT_RUN: return STATE_NOT_RUN;
    case ConfigValidatorMgr::PASSED: return STATE_PASSED;
    case ConfigValidatorMgr::ONE_ERROR:
    case ConfigValidatorMgr::SEVERAL_ERRORS: return STATE_ERRORS;
    case ConfigValidatorMgr::THREE_WARNINGS:
    case ConfigValidatorMgr::MANY_WARNINGS: return STATE_WARNINGS;
    default: return -1;
    }
}

void TbTbConfigValidate::OnTool(wxCommandEvent&)
{
    // The findings window belongs to the main window, the bar's parent; the dialog manager
    // is no window.
    wxWindow* parent = dynamic_cast<wxWindow*>(m_userDialogManager);
    // The bar's parent is used only when the manager isn't a window; with no bar either, the
    // parent stays null.
    if (parent == nullptr && getToolBar() != nullptr)
        parent = getToolBar()->GetParent();
    const int result =
        ConfigValidatorBase::validate(m_firmwareInfo, m_stDataModel, parent, ConfigValidatorBase::SHOW_ALWAYS);
    const int state = stateOfResult(result);
    // A result without a state, -1, keeps the picture of the previous check.
    if (state >= 0)
        setToolBitmap(getStateBitmap(state), true);
}
