#include "foundation/web/WebUpdaterBase.h"

#include "foundation/events/GeneralEvent.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/event.h>

WebUpdaterBase::WebUpdaterBase(wxEvtHandler* handler, const wxString& directory, int eventId)
    : m_handler(handler), m_directory(directory), m_eventId(eventId)
{
}

void WebUpdaterBase::endRequest()
{
    m_abort.abortAndWait();
    if (isRunning())
        ProcessBase::stop();
}

void WebUpdaterBase::startWith(const URLDesc& request)
{
    m_requestDesc = request;
    // Decided here: the setting is read on the GUI thread.
    m_addressRefused = !ServerAddressPolicy::isAllowed(request.m_host);
    m_abort.clear();
    // Marked here, not in the pass: a stop right after the start must wait for the pass too.
    m_abort.passBegins();
    start(50);
    if (!isRunning())
        m_abort.passEnds();
}

URLDesc WebUpdaterBase::serverRequest(const wxString& url)
{
    URLDesc desc;
    loadProxySettings(desc);
    desc.m_host = url.Left(url.length() - 1);
    return desc;
}

void WebUpdaterBase::runRequest(bool fileRequest)
{
    WebRequestOutcome outcome;
    if (m_addressRefused)
    {
        outcome.code = WEB_RESULT_INSECURE_ADDRESS;
        outcome.text = ServerAddressPolicy::refusal(m_requestDesc.m_host);
    }
    else
        outcome = performUpdateRequest(m_requestDesc, fileRequest, m_directory, m_abort.flag());
    if (!m_abort.isRaised() && m_handler)
    {
        GeneralEvent event(m_eventId);
        event.setIntValue(outcome.code);
        event.setText(outcome.text);
        event.setSender(this);
        m_handler->AddPendingEvent(event);
    }
    m_abort.passEnds();
}

void WebUpdaterBase::stop()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::stop();
}

void WebUpdaterBase::kill()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::kill();
}
