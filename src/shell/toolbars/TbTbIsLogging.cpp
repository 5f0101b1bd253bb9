/*
 * Asks the controller to flip the raw log on a click and redraws only when the controller's log
 * event arrives. The controller comes in through SendObject; until then a click ends after the log
 * message. OnECULogEvent sorts the event into three cases: advanced log running, raw log running,
 * nothing running. The first locks the button and the last frees it, so the two logs are not
 * switched on over each other from the tool bar.
 */
#include "shell/toolbars/TbTbIsLogging.h"

#include "viewers/widgets/ToolbarCode.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "foundation/events/ECULogEvent.h"
#include "shell/gui/WorkingDirDb.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbIsLogging, QuorToolBarToolBase);

TbTbIsLogging::TbTbIsLogging(int toolId) : LoggingToolBase(toolId, STATE_DISABLED)
{
    addStateFiles(STATE_OFF, "tbIsLogging48-false.png", "tbIsLogging-false.png");
    addStateFiles(STATE_ON, "tbIsLogging48-true.png", "tbIsLogging-true.png");
    addStateFiles(STATE_DISABLED, "tbIsLogging48-disabled.png", "tbIsLogging-disabled.png");
}

void TbTbIsLogging::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_OFF), nullptr);
    addNeed(kControllerCode);
    setShortHelp("Logging is Off");
    setLongHelp("On/Off the raw log");
}

bool TbTbIsLogging::SendObject(int code, wxObject* object, const wxString&)
{
    // The cast is tried only for kControllerCode; any other code short-circuits to true.
    return code != kControllerCode || takeController(object, "TbTbIsLogging::SendObject() dynamic_cast failed!");
}

void TbTbIsLogging::OnTool(wxCommandEvent&)
{
    QuorTuneControllerIF* controller = controllerOrLog("TbTbIsLogging::OnTool m_QuorTuneController is NULL");
    if (controller == nullptr)
        return;
    // Against the writer, not the picture: the picture waits for the controller's event.
    controller->toggleLogging(!controller->isLogging());
}

wxString TbTbIsLogging::informationText(const wxString& workingDir)
{
    return "Current working directory is " + workingDir +
           "\n\nIn File menu you can change it. QUOR logfiles are sorted into different directories based on the "
           "used ECUs";
}

void TbTbIsLogging::OnToolR(wxCommandEvent&)
{
    // The dialog lives on the stack and is modal, so the text control and the sizer made with new
    // need no delete: the dialog owns both and frees them on return.
    wxDialog dialog(nullptr, wxID_ANY, "Information about logging", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE);
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, informationText(WorkingDirDb::getLastPath()), wxDefaultPosition,
                                wxSize(300, 120), wxTE_MULTILINE | wxTE_READONLY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxEXPAND | wxALL, 10);
    dialog.SetSizer(sizer);
    sizer->Fit(&dialog);
    // Makes the fitted size the minimum as well, so the text cannot be squeezed below it.
    sizer->SetSizeHints(&dialog);
    dialog.ShowModal();
}

void TbTbIsLogging::OnECULogEvent(ECULogEvent& event)
{
    wxToolBar* toolBar = getToolBar();
    // Tested before the plain kLogOn case, which would also match an advanced log and show the raw
    // log as running.
    if (event.getState() == ECULogEvent::kLogOn && event.isAdvanced())
    {
        setShortHelp("Disabled because advanced logging is activated");
        if (toolBar != nullptr)
            toolBar->EnableTool(getToolId(), false);
    }
    else if (event.getState() == ECULogEvent::kLogOn)
    {
        setShortHelp("Logging is On");
        setToolBitmap(getStateBitmap(STATE_ON), true);
    }
    else
    {
        setShortHelp("Logging is Off");
        setToolBitmap(getStateBitmap(STATE_OFF), true);
        // Undoes the lock set by an advanced log; after a plain raw log the tool is enabled
        // already.
        if (toolBar != nullptr)
            toolBar->EnableTool(getToolId(), true);
    }
    applyHelp();
    // The other logging tool listens to the same controller.
    event.Skip();
}
