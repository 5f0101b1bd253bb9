/*
 * Asks the update server for the firmware list or, with COMMAND_GETHEX, for the hex data.
 * startRequest() stores the query and starts a pass; process() then runs that one request.
 */
#include "web/FirmwareWebUpdater.h"

#include "web/WebUpdateRequest.h"

FirmwareWebUpdater::FirmwareWebUpdater(wxEvtHandler* handler, const wxString& directory)
    : WebUpdaterBase(handler, directory, -1)
{
}

FirmwareWebUpdater::~FirmwareWebUpdater()
{
    // Ended here, while the members that process() and getRequestDesc() read still exist.
    endRequest();
}

void FirmwareWebUpdater::startRequest(const wxVariantHash& params, int eventId, int command)
{
    if (isRunning())
        return;
    m_params = params;
    m_eventId = eventId;
    m_command = command;
    m_requestDesc = getRequestDesc();
    m_abort.clear();
    // Marked here, not in the pass: a stop right after the start must wait for the pass too.
    m_abort.passBegins();
    start(50);
    // If the start failed, no pass will come to take the mark back, so it is taken back here.
    if (!isRunning())
        m_abort.passEnds();
}

URLDesc FirmwareWebUpdater::getRequestDesc() const
{
    URLDesc desc;
    loadProxySettings(desc);
    const wxString url = getUpdateServerBase() + "/k5update/fwupdate.php?cmd=" +
                         (m_command == COMMAND_GETHEX ? "gethex" : "list") + "&" + joinQueryParameters(m_params);
    desc.m_host = url.Left(url.length() - 1);
    return desc;
}

bool FirmwareWebUpdater::process()
{
    runRequest(m_command == COMMAND_GETHEX);
    return false;
}

