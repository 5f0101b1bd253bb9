/*
 * Turns a click into a request to the controller to flip advanced logging, and shows the outcome
 * when the controller's log event comes back. SendObject has to deliver the controller before a
 * click has any effect. The click itself changes no picture: OnECULogEvent sets tooltip and
 * picture and locks the button while a normal log runs. A right click only explains the stored log
 * preference.
 */
#include "shell/toolbars/TbTbIsAdvLogging.h"

#include "viewers/widgets/ToolbarCode.h"
#include "foundation/config/QTPreferencesBase.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "foundation/events/ECULogEvent.h"

#include <wx/msgdlg.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbIsAdvLogging, QuorToolBarToolBase);

TbTbIsAdvLogging::TbTbIsAdvLogging(int toolId) : LoggingToolBase(toolId, STATE_DISABLED)
{
    addStateFiles(STATE_OFF, "tbIsAdvLogging48-false.png");
    addStateFiles(STATE_ON, "tbIsAdvLogging48-true.png");
    addStateFiles(STATE_DISABLED, "tbIsAdvLogging48-disabled.png");
}

void TbTbIsAdvLogging::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_OFF), nullptr);
    addNeed(kControllerCode);
    setShortHelp("Logging is OFF");
    setLongHelp("Advanced log ON/OFF");
}

bool TbTbIsAdvLogging::SendObject(int code, wxObject* object, const wxString&)
{
    // Objects under other codes are ignored and reported as handled; only for kControllerCode does
    // the result depend on the object's type.
    return code != kControllerCode ||
           takeController(object, locationLine(__PRETTY_FUNCTION__, __LINE__) + "dynamic_cast failed");
}

void TbTbIsAdvLogging::OnTool(wxCommandEvent&)
{
    QuorTuneControllerIF* controller =
        controllerOrLog(locationLine(__PRETTY_FUNCTION__, __LINE__) + "QuorTuneController is NULL");
    if (controller == nullptr)
        return;
    // The new value is the opposite of what the controller reports now, so a switch made elsewhere
    // is taken into account.
    controller->toggleAdvancedLogging(!controller->isAdvancedLogging());
}

wxString TbTbIsAdvLogging::settingText(long preference)
{
    wxString text = "Current setting is '";
    switch (preference)
    {
    case QTPreferencesBase::kAdvLogFullBuffer:
        text += "Save the full buffer to log'\n"
                "In this case all data recorded since you have started QuorTune, will be written out.\n"
                "WARNING: It may result huge logfiles";
        break;
    case QTPreferencesBase::kAdvLogUnsavedBuffer:
        text += "Save buffer only from last saved index'\n"
                "In this case only the unsaved buffer will be written out.";
        break;
    // A value that matches neither constant lands here, so an unexpected stored number still gives
    // a complete message.
    default:
        text += "Save log only when ECU Log icon is ON'\n"
                "In this case this button acts like the normal LOG button:\n"
                "log will be saved only when the button state is ON";
        break;
    }
    return text;
}

void TbTbIsAdvLogging::OnToolR(wxCommandEvent&)
{
    const QTPreferencesBase* preferences = QTPreferencesBase::getGlobal();
    const long preference = preferences != nullptr ? preferences->getLong("quorlogpreferences", 0) : 0;
    wxMessageBox(settingText(preference), "Information", wxOK | wxICON_INFORMATION, nullptr);
}

void TbTbIsAdvLogging::OnECULogEvent(ECULogEvent& event)
{
    wxToolBar* toolBar = getToolBar();
    // Any state but kLogOn counts as off. Only this branch enables the button again after a normal
    // log has locked it.
    if (event.getState() != ECULogEvent::kLogOn)
    {
        setShortHelp("Logging is OFF");
        setToolBitmap(getStateBitmap(STATE_OFF), true);
        if (toolBar != nullptr)
            toolBar->EnableTool(getToolId(), true);
    }
    else if (event.isAdvanced())
    {
        setShortHelp("Logging is ON");
        setToolBitmap(getStateBitmap(STATE_ON), true);
    }
    else
    {
        // Only tooltip and enabling change here; the picture stays as it was.
        setShortHelp("Disabled because normal log is activated");
        if (toolBar != nullptr)
            toolBar->EnableTool(getToolId(), false);
    }
    applyHelp();
    // Lets the event travel on to further handlers, such as the raw logging tool.
    event.Skip();
}
