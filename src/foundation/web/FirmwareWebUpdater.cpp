#include "foundation/web/FirmwareWebUpdater.h"

#include "foundation/web/WebUpdateRequest.h"

FirmwareWebUpdater::FirmwareWebUpdater(wxEvtHandler* handler, const wxString& directory)
    : WebUpdaterBase(handler, directory, -1)
{
}

FirmwareWebUpdater::~FirmwareWebUpdater()
{
    endRequest();
}

void FirmwareWebUpdater::startRequest(const wxVariantHash& params, int eventId, int command)
{
    if (isRunning())
        return;
    m_params = params;
    m_eventId = eventId;
    m_command = command;
    startWith(getRequestDesc());
}

URLDesc FirmwareWebUpdater::getRequestDesc() const
{
    return serverRequest(getUpdateServerBase() + "/k5update/fwupdate.php?cmd=" +
                         (m_command == COMMAND_GETHEX ? "gethex" : "list") + "&" + joinQueryParameters(m_params));
}

bool FirmwareWebUpdater::process()
{
    runRequest(m_command == COMMAND_GETHEX);
    return false;
}

