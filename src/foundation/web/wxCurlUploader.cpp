#include "foundation/web/wxCurlUploader.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/events/ProgressEvent.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/TransferCode.h"
#include "foundation/web/WebTransferSetup.h"

wxCurlUploader::wxCurlUploader(wxEvtHandler* handler) : FileUploaderProviderBase(handler) {}

wxCurlUploader::~wxCurlUploader()
{
    m_abort.abortAndWait();
    if (isRunning())
        ProcessBase::stop();
}

bool wxCurlUploader::upload(const wxVariantHash& files, const wxString& url, const wxVariantHash& fields)
{
    if (isRunning())
        return false;
    m_urlDesc.m_host = url;
    return startUpload(files, fields);
}

bool wxCurlUploader::upload(const wxVariantHash& files, const URLDesc& desc, const wxVariantHash& fields)
{
    if (isRunning())
        return false;
    m_urlDesc = desc;
    return startUpload(files, fields);
}

bool wxCurlUploader::startUpload(const wxVariantHash& files, const wxVariantHash& fields)
{
    m_files = files;
    m_fields = fields;
    m_abort.clear();
    m_abort.passBegins();
    start(50);
    if (!isRunning())
        m_abort.passEnds();
    return !m_files.empty();
}

bool wxCurlUploader::process()
{
    if (m_files.empty() && m_fields.empty())
    {
        // Nothing was sent: no reply, rather than the previous upload's.
        m_response.clear();
        m_responseCode = 0;
        m_abort.passEnds();
        return false;
    }
    CurlHttpClient client;
    applyURLDesc(client, m_urlDesc, true, WEB_TRANSFER_FILE);
    client.setAbortFlag(m_abort.flag());
    client.setMaxBodyBytes(kWebTextMaxBytes);
    client.setEvtHandler(m_handler, m_eventId, CurlHttpClient::FLAG_PROGRESS | CurlHttpClient::FLAG_BEGIN_END);
    for (const auto& entry : m_files)
    {
        wxVariant path = entry.second;
        client.addFormFile(entry.first, path.MakeString());
    }
    for (const auto& entry : m_fields)
    {
        wxVariant value = entry.second;
        client.addFormContents(entry.first, value.MakeString());
    }
    client.post(m_urlDesc.m_host);
    const std::string& body = client.getResponseBody();
    m_response = UnicodeText::fromUtf8(body.data(), body.size());
    const CurlHttpClient::Failure failure = client.getFailure();
    if (failure == CurlHttpClient::FAILURE_TOO_LARGE || failure == CurlHttpClient::FAILURE_REDIRECT_REFUSED)
    {
        // Part of an oversized reply, or a redirection's page, is no reply to read.
        m_response.clear();
        Logger::logMessage(0, AddressText::withoutUserInfo(m_urlDesc.m_host) + ": " + describeTransferFailure(client));
    }
    m_responseCode = client.getResponseCode();
    m_abort.passEnds();
    return false;
}

void wxCurlUploader::finished()
{
    if (m_abort.isRaised())
        return;
    if (m_handler)
    {
        ProgressEvent event(m_eventId);
        event.setValue(1, wxVariant(true));
        event.setValue(3, wxVariant(m_response));
        event.setValue(4, wxVariant(m_responseCode));
        m_handler->AddPendingEvent(event);
    }
    m_notifier.CallAfter([this] { notifyFinished(); });
}

void wxCurlUploader::notifyFinished()
{
    wxVariantHash record;
    record["cmd"] = kTransferItemEnded;
    record["idx"] = static_cast<long>(m_index);
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        wxVariantHash copy = record;
        m_observers[i]->notify(copy);
    }
}

void wxCurlUploader::stop()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::stop();
}

void wxCurlUploader::kill()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::kill();
}

wxString encodeSpaces(const wxString& text)
{
    wxString encoded(text);
    encoded.Replace(" ", "%20");
    return encoded;
}
