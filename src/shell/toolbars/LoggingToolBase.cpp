#include "shell/toolbars/LoggingToolBase.h"

#include "foundation/common/Logger.h"
#include "foundation/events/ECULogEvent.h"

#include <wx/toolbar.h>

LoggingToolBase::LoggingToolBase(int toolId, int disabledState)
    : QuorToolBarToolBase(toolId), m_disabledState(disabledState)
{
}

bool LoggingToolBase::takeController(wxObject* object, const wxString& failureLine)
{
    if (!m_controller.take(object, failureLine))
        return false;
    m_controller.bind(wxEVT_ECU_LOG, &LoggingToolBase::OnECULogEvent, this);
    wxBitmap* disabled = getStateBitmap(m_disabledState);
    if (getToolBar() != nullptr && disabled != nullptr && disabled->IsOk())
        getToolBar()->SetToolDisabledBitmap(getToolId(), *disabled);
    return true;
}

QuorTuneControllerIF* LoggingToolBase::controllerOrLog(const wxString& missingLine) const
{
    QuorTuneControllerIF* controller = m_controller.get();
    if (controller == nullptr)
        Logger::logMessage(0, missingLine);
    return controller;
}
