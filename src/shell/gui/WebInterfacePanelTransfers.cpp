// WebInterfacePanel, split by concern: the server's address for a batch, the downloads and uploads and their progress.
#include "shell/gui/WebInterfacePanel.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "foundation/platform/AddressText.h"
#include "foundation/web/DataTransferMgr.h"
#include "foundation/web/HttpText.h"
#include "foundation/web/PackageListReader.h"
#include "foundation/web/ServerAddressPolicy.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{
// Percentages of the progress display: to the nearest integer, halves away from zero; what is
// not a finite value in the 32-bit range, or below zero, shows as 0.
int webPanelPercent(double done, double all)
{
    const double value = done / all * 100.0;
    if (!std::isfinite(value) || value > INT_MAX || value < INT_MIN)
        return 0;
    const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
    const int result = static_cast<int>(rounded);
    return result < 0 ? 0 : result;
}

double webPanelNumber(const wxVariantHash& values, const char* key)
{
    const auto it = values.find(key);
    if (it == values.end() || it->second.IsNull())
        return 0;
    double number = 0;
    return it->second.Convert(&number) ? number : 0;
}

wxString webPanelText(const wxVariantHash& values, const char* key)
{
    const auto it = values.find(key);
    return it == values.end() || it->second.IsNull() ? wxString() : it->second.GetString();
}
}

bool WebInterfacePanel::fetchRequestText(wxVariantHash&)
{
    m_requestAbort.passBegins();
    const wxString body = httpGetText(m_requestDesc, m_requestAbort.flag(), m_desc.timeoutSec, kWebTextMaxBytes);
    if (!m_requestAbort.isRaised())
        postToSelf(ID_ADDRESS_REPLY, body);
    m_requestAbort.passEnds();
    return false;
}

void WebInterfacePanel::requestAddress(const wxString& url, int direction)
{
    // A cancelled request that has not returned yet ends within a poll of its transfer.
    finishWebWorker(m_requestWorker.get(), &m_requestAbort, 5000);
    m_requestDesc = serverDesc(url);
    m_requestAbort.clear();
    m_addressDirection = direction;
    m_requestWorker = std::make_unique<ThreadProcessFunc<WebInterfacePanel>>(
        this, &WebInterfacePanel::fetchRequestText, wxVariantHash());
    m_requestWorker->start(50);
}

void WebInterfacePanel::OnAddressReply(wxCommandEvent& event)
{
    const int direction = m_addressDirection;
    // A cancelled request's late answer is not taken.
    if (direction == 0)
        return;
    m_addressDirection = 0;
    const wxString address = event.GetString();
    if (address.empty())
    {
        m_failures.Add("The server (" + AddressText::withoutUserInfo(m_desc.baseServer) + "/" + m_desc.handler + ") gave no " +
                       (direction == DataTransferMgr::DIRECTION_DOWNLOAD ? "download" : "upload") +
                       " address; maybe it is offline or too slow.");
        postToSelf(ID_TRANSFERS_DONE);
        return;
    }
    beginTransfers(direction, address);
}

std::vector<WebInterfacePanel::TransferItem> WebInterfacePanel::transferItems(int direction, const wxString& address,
                                                                            const wxArrayString& names,
                                                                            const URLDesc& settings,
                                                                            const wxString& localFolder)
{
    std::vector<TransferItem> items;
    for (const wxString& name : names)
    {
        URLDesc item = direction == DataTransferMgr::DIRECTION_DOWNLOAD ? settings : URLDesc(address);
        if (direction == DataTransferMgr::DIRECTION_DOWNLOAD)
            item.m_host = address + "/" + name;
        items.push_back({item, localFolder + "/" + name});
    }
    return items;
}

bool WebInterfacePanel::beginTransfers(int direction, const wxString& address)
{
    // The server names where packages come from or go to: that address is held to https too.
    if (!ServerAddressPolicy::isAllowed(address))
    {
        m_pendingNames.Clear();
        m_failures.Add(ServerAddressPolicy::refusal(address));
        Logger::logMessage(0, "%s", "WebInterfacePanel " + m_failures.Last());
        postToSelf(ID_TRANSFERS_DONE);
        return false;
    }
    m_transferMgr->clearItems();
    for (const TransferItem& item :
         transferItems(direction, address, m_pendingNames, serverDesc(wxString()), m_desc.localFolder))
        m_transferMgr->addItem(item.desc, item.localPath);
    m_pendingNames.Clear();
    return m_transferMgr->start(direction);
}

void WebInterfacePanel::OnCancelTimer(wxTimerEvent&)
{
    if (!m_downloadProgress)
    {
        m_cancelTimer.Stop();
        return;
    }
    if (!m_downloadProgress->m_cancelled || m_cancelRequested)
        return;
    m_cancelRequested = true;
    if (m_addressDirection != 0)
    {
        // The worker sees the flag within a poll; the GUI does not wait for it.
        m_addressDirection = 0;
        m_requestAbort.abortAndWait(0);
        m_failures.Add("The download was cancelled.");
        postToSelf(ID_TRANSFERS_DONE);
        return;
    }
    if (m_transferMgr)
        m_transferMgr->cancel();
}

void WebInterfacePanel::disableForTransfer()
{
    m_deviceChoice->Disable();
    m_webList->Disable();
    m_downloadedFiles.Clear();
    m_failures.Clear();
    m_cancelRequested = false;
    if (m_downloadButton)
        m_downloadButton->Disable();
    if (m_uploadButton)
        m_uploadButton->Disable();
    if (m_installButton)
        m_installButton->Disable();
}

bool WebInterfacePanel::startDownload()
{
    const std::vector<long> rows = selectedRows(m_webList);
    // Nothing to move: the controls stay as they are.
    if (rows.empty() || !m_transferMgr || m_addressDirection != 0)
        return false;
    double total = 0;
    wxArrayString names;
    for (long row : rows)
    {
        const wxString name = getItemText(m_webList, row, COL_NAME);
        if (!PackageListReader::isSafeName(name))
            continue;
        total += parseSizeString(getItemText(m_webList, row, COL_SIZE));
        names.Add(name);
    }
    if (names.empty())
        return false;
    disableForTransfer();
    m_batchDirection = DataTransferMgr::DIRECTION_DOWNLOAD;
    m_pendingNames = names;
    m_transferMgr->clearItems();
    m_transferMgr->m_totalBytes = total >= INT_MAX ? INT_MAX : static_cast<int>(total);
    if (!m_downloadProgress)
    {
        // Not application-modal: the main window stays usable, and closing it ends the transfer.
        m_downloadProgress = new bcProgressDialog("Download", "Install", 100, nullptr,
                                                  wxPD_CAN_ABORT | wxPD_AUTO_HIDE | BCPD_SECOND_BAR, 400);
        wxSafeYield(m_downloadProgress);
        m_downloadProgress->SetRange2(100);
        m_downloadProgress->Show();
        m_downloadProgress->setValueFormat("%0.0f %%");
        m_downloadProgress->setValueFormat2("%0.1f %%");
        m_progressWatch.Start();
    }
    m_cancelTimer.Start(kCancelPollMs);
    m_lastItemFailed = false;
    if (m_desc.handler.empty())
        return beginTransfers(DataTransferMgr::DIRECTION_DOWNLOAD, m_desc.baseServer);
    requestAddress(m_desc.baseServer + "/" + m_desc.handler + "?command=url&type=" + currentTypeKey(),
                   DataTransferMgr::DIRECTION_DOWNLOAD);
    return true;
}

bool WebInterfacePanel::startUpload()
{
    const std::vector<long> rows = selectedRows(m_localList);
    if (rows.empty() || !m_transferMgr || m_addressDirection != 0)
        return false;
    // Without one the batch ends at once and the controls come back with its end.
    m_transferMgr->m_uploader = m_desc.uploader;
    disableForTransfer();
    m_batchDirection = DataTransferMgr::DIRECTION_UPLOAD;
    m_pendingNames.Clear();
    for (long row : rows)
        m_pendingNames.Add(getItemText(m_localList, row, COL_NAME));
    // The address comes from the server as it stands; no uploader is configured in the program.
    requestAddress(m_desc.baseServer + "/" + m_desc.handler + "?command=path&type=" + currentTypeKey(),
                   DataTransferMgr::DIRECTION_UPLOAD);
    return true;
}

void WebInterfacePanel::notify(int value)
{
    if (value == DataTransferMgr::kBatchDone)
        postToSelf(ID_TRANSFERS_DONE);
}

void WebInterfacePanel::notify(const wxString& text)
{
    if (!m_lastItemFailed)
        m_downloadedFiles.Add(text);
    m_lastItemFailed = false;
}

void WebInterfacePanel::notify(wxVariantHash& values)
{
    if (values.find("cmd") != values.end())
    {
        // The end of one item; its path follows.
        m_lastItemFailed = values.find("result") != values.end() && webPanelNumber(values, "result") == 0;
        if (m_lastItemFailed)
        {
            const wxString error = webPanelText(values, "error");
            m_failures.Add(AddressText::withoutUserInfo(webPanelText(values, "url")).AfterLast('/') + ": " +
                           (error.empty() ? wxString("The transfer failed.") : error));
        }
        return;
    }
    if (!m_downloadProgress || m_progressWatch.Time() <= 19 || m_updatingProgress)
        return;
    m_filePercent = webPanelPercent(webPanelNumber(values, "curr_transmitted"), webPanelNumber(values, "curr_all"));
    m_batchPercent =
        webPanelPercent(webPanelNumber(values, "total_transmitted"), webPanelNumber(values, "total_all"));
    // The update lets pending events run, the end of the batch among them, which must not take
    // the dialog away under it.
    m_updatingProgress = true;
    m_downloadProgress->UpdateBoth(m_filePercent, m_batchPercent,
                                   "Downloading: " + AddressText::withoutUserInfo(webPanelText(values, "curr_url")));
    m_updatingProgress = false;
    m_progressWatch.Start();
    if (m_transfersDoneLater)
    {
        m_transfersDoneLater = false;
        postToSelf(ID_TRANSFERS_DONE);
    }
}

void WebInterfacePanel::OnTransfersDone(wxCommandEvent&)
{
    if (!m_initialised)
        return;
    // Posting it again from inside the update's event loop would be taken again at once, for
    // ever: it is posted when the update returns.
    if (m_updatingProgress)
    {
        m_transfersDoneLater = true;
        return;
    }
    m_cancelTimer.Stop();
    m_deviceChoice->Enable();
    m_webList->Enable();
    if (m_installButton)
        m_installButton->Enable();
    if (m_desc.flags & WebPanelDesc::FLAG_DOWNLOAD)
    {
        if (m_downloadButton)
            m_downloadButton->Enable();
        refreshLocalList();
    }
    if (m_desc.flags & WebPanelDesc::FLAG_UPLOAD)
    {
        if (m_uploadButton)
            m_uploadButton->Enable();
        startListFetch();
    }
    if (m_downloadProgress)
    {
        m_downloadProgress->Destroy();
        m_downloadProgress = nullptr;
    }
    if (!m_failures.empty())
    {
        const bool upload = m_batchDirection == DataTransferMgr::DIRECTION_UPLOAD;
        wxMessageBox((upload ? "Not everything was uploaded:\n" : "Not everything was downloaded:\n") +
                         wxJoin(m_failures, '\n', 0),
                     upload ? "Upload" : "Download", wxOK | wxICON_ERROR, this);
    }
    m_installQueue.Clear();
    if (m_autoInstall->GetValue())
        for (const wxString& path : m_downloadedFiles)
            m_installQueue.Add(wxFileName(path).GetFullName());
    if (!m_installQueue.empty())
        installNext();
}
