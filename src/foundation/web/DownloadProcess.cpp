#include "foundation/web/DownloadProcess.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/platform/CurlTransferEvent.h"
#include "foundation/web/TransferCode.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

DownloadProcess::DownloadProcess(const URLDesc& desc, const wxString& targetPath, bool useTempFile)
    : m_desc(desc), m_targetPath(targetPath), m_useTempFile(useTempFile), m_maxBytes(kWebPackageMaxBytes)
{
    // Lambdas: both bases are wxObjects, which method binding cannot tell apart.
    Bind(wxEVT_CURL_DOWNLOAD, [this](CurlTransferEvent& event) { OnCurlDownload(event); });
    Bind(wxEVT_CURL_END_PERFORM, [this](CurlTransferEvent& event) { OnCurlDownloadEnd(event); });
}

DownloadProcess::~DownloadProcess()
{
    m_abort.abortAndWait();
    if (isRunning())
        ProcessBase::stop();
}

void DownloadProcess::start(int priority)
{
    if (isRunning())
        return;
    m_abort.clear();
    m_abort.passBegins();
    ProcessBase::start(priority);
    if (!isRunning() && !m_passDone)
        m_abort.passEnds();
}

bool DownloadProcess::process()
{
    // Logged as it is, never read as a format: an address may hold "%20".
    Logger::logMessage(0, wxString("DownloadProcess process link=") + describeForLog(m_desc));
    m_succeeded = transfer();
    m_passDone = true;
    m_abort.passEnds();
    return false;
}

bool DownloadProcess::transfer()
{
    m_failureText.clear();
    m_outputPath = m_useTempFile ? m_targetPath + ".tmp" : m_targetPath;
    wxFFile file(m_outputPath, "wb");
    if (!file.IsOpened())
    {
        m_failureText = "The file " + m_outputPath + " cannot be written.";
        return false;
    }
    CurlHttpClient client;
    applyURLDesc(client, m_desc, true, WEB_TRANSFER_FILE);
    client.setAbortFlag(m_abort.flag());
    client.setMaxBodyBytes(m_maxBytes);
    client.setEvtHandler(this, wxID_ANY, CurlHttpClient::FLAG_PROGRESS | CurlHttpClient::FLAG_BEGIN_END);
    bool written = true;
    const bool complete = client.get(m_desc.m_host, [&file, &written](const char* data, size_t size) {
        written = file.Write(data, size) == size;
        return written;
    });
    const bool closed = file.Close();
    // A 404 page or a body cut short is no download.
    bool succeeded = complete && written && closed && client.getResponseCode() == 200;
    if (!written || (complete && !closed))
        m_failureText = "The file " + m_outputPath + " cannot be written.";
    else if (!succeeded)
        m_failureText = describeTransferFailure(client);
    if (m_useTempFile && succeeded)
    {
        succeeded = wxRenameFile(m_outputPath, m_targetPath, true);
        if (!succeeded)
            m_failureText = "The file " + m_targetPath + " cannot be replaced.";
    }
    // Nothing of a failed body stays behind, also when no end is reported any more.
    if (m_useTempFile && !succeeded && wxFileExists(m_outputPath))
        wxRemoveFile(m_outputPath);
    return succeeded;
}

void DownloadProcess::finished()
{
    // On the worker: the report belongs to the GUI thread.
    CallAfter([this] { reportEnd(); });
}

void DownloadProcess::OnCurlDownload(CurlTransferEvent& event)
{
    wxVariantHash record;
    record["cmd"] = kTransferProgress;
    record["idx"] = static_cast<long>(m_index);
    record["data"] = event.getTransferred();
    record["all"] = event.getTotal();
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        wxVariantHash copy = record;
        m_observers[i]->notify(copy);
    }
}

void DownloadProcess::OnCurlDownloadEnd(CurlTransferEvent&)
{
    Logger::logMessage(0, "DownloadProcess::OnCurlDownloadEnd");
    reportEnd();
}

void DownloadProcess::reportEnd()
{
    if (!m_endPending || !m_passDone)
        return;
    if (m_useTempFile && wxFileExists(m_outputPath))
        wxRemoveFile(m_outputPath);
    wxVariantHash record;
    record["cmd"] = kTransferItemEnded;
    record["idx"] = static_cast<long>(m_index);
    record["result"] = m_succeeded ? 1L : 0L;
    if (!m_succeeded)
        record["error"] = m_failureText;
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        wxVariantHash copy = record;
        m_observers[i]->notify(copy);
    }
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(m_targetPath);
    m_endPending = false;
}

void DownloadProcess::stop()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::stop();
}

void DownloadProcess::cancel()
{
    if (isRunning())
        m_abort.abortAndWait(0);
}

void DownloadProcess::kill()
{
    if (isRunning())
        m_abort.abortAndWait();
    ProcessBase::kill();
}
