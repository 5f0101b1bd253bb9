#include "foundation/web/DataTransferMgr.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/web/DownloadProcess.h"
#include "foundation/web/FileUploaderProviderBase.h"
#include "foundation/web/TransferCode.h"

#include <algorithm>

namespace
{
// A record's number as a whole long; an absent, empty or non-numeric value reads as 0.
long transferRecordLong(const wxVariantHash& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->second.IsNull())
        return 0;
    const wxString type = it->second.GetType();
    if (type == "double")
        return static_cast<long>(it->second.GetDouble());
    long value = 0;
    return it->second.Convert(&value) ? value : 0;
}

wxString transferRecordText(const wxVariantHash& record, const char* key)
{
    const auto it = record.find(key);
    return it == record.end() || it->second.IsNull() ? wxString() : it->second.MakeString();
}
}

DataTransferMgr::DataTransferMgr() = default;

DataTransferMgr::~DataTransferMgr()
{
    for (auto& process : m_processes)
        if (process->isRunning())
            process->stop();
    m_processes.clear();
    if (m_uploader)
        m_uploader->removeObserver(this);
}

void DataTransferMgr::addItem(const URLDesc& desc, const wxString& fileName)
{
    m_urls.push_back(desc);
    m_fileNames.Add(fileName);
}

void DataTransferMgr::clearItems()
{
    m_urls.clear();
    m_fileNames.Clear();
}

bool DataTransferMgr::start(int direction)
{
    Logger::logMessage(0, "dir=%i", direction);
    m_direction = direction;
    m_cancelled = false;
    m_doneBytes = 0;
    m_currentBytes = 0;
    m_progress.clear();
    if (m_urls.empty())
        return false;
    if (direction == DIRECTION_UPLOAD && !m_uploader)
    {
        // Nothing can move these: the batch is over before it began.
        clearItems();
        tellBatchDone();
        return false;
    }
    return startNext();
}

bool DataTransferMgr::startNext()
{
    if (m_urls.empty())
        return false;
    const wxUint16 last = static_cast<wxUint16>(m_urls.size() - 1);
    if (m_direction == DIRECTION_DOWNLOAD)
        startDownload(last);
    else if (m_direction == DIRECTION_UPLOAD)
        startUpload(last);
    return true;
}

bool DataTransferMgr::startDownload(wxUint16 index)
{
    if (index >= m_urls.size())
        return false;
    releaseFinishedProcesses();
    const wxString target = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + m_fileNames[index];
    auto process = std::make_unique<DownloadProcess>(m_urls[index], target, true);
    process->m_index = index;
    process->addObserver(this);
    m_progress[index]["url"] = m_urls[index].m_host;
    DownloadProcess* started = process.get();
    m_processes.push_back(std::move(process));
    started->start(50);
    return true;
}

bool DataTransferMgr::startUpload(wxUint16 index)
{
    if (!m_uploader || index >= m_urls.size())
        return false;
    const wxString path = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + m_fileNames[index];
    // Once only, however many items it carries.
    m_uploader->removeObserver(this);
    m_uploader->addObserver(this);
    m_uploader->m_index = index;
    m_progress[index]["url"] = m_urls[index].m_host;
    wxVariantHash files;
    files["file"] = path;
    return m_uploader->upload(files, m_urls[index].m_host, wxVariantHash());
}

void DataTransferMgr::cancel()
{
    if (m_urls.empty())
        return;
    m_cancelled = true;
    for (auto& process : m_processes)
        if (process->isEndPending())
            process->cancel();
}

void DataTransferMgr::releaseFinishedProcesses()
{
    m_processes.erase(std::remove_if(m_processes.begin(), m_processes.end(),
                                     [](const std::unique_ptr<DownloadProcess>& process) {
                                         return !process->isEndPending() && !process->isRunning();
                                     }),
                      m_processes.end());
}

void DataTransferMgr::removeItem(long index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_urls.size())
        return;
    m_urls.erase(m_urls.begin() + index);
    m_fileNames.RemoveAt(static_cast<size_t>(index));
}

void DataTransferMgr::tellBatchDone()
{
    notifyObservers(kBatchDone);
}

void DataTransferMgr::notify(wxVariantHash& record)
{
    const long cmd = transferRecordLong(record, "cmd");
    const long data = transferRecordLong(record, "data");
    const long index = transferRecordLong(record, "idx");
    const long all = transferRecordLong(record, "all");
    if (cmd == kTransferItemEnded)
    {
        const wxString url = transferRecordText(m_progress[static_cast<int>(index)], "url");
        // Observers learn how the item ended before the next one starts.
        wxVariantHash ended;
        ended["cmd"] = kTransferItemEnded;
        ended["idx"] = index;
        // A producer that does not say counts as a success.
        ended["result"] = record.count("result") ? transferRecordLong(record, "result") : 1L;
        ended["url"] = url;
        const wxString error = transferRecordText(record, "error");
        if (!error.empty())
            ended["error"] = error;
        for (size_t i = 0; i < m_observers.size(); ++i)
        {
            wxVariantHash copy = ended;
            m_observers[i]->notify(copy);
        }
        removeItem(index);
        if (m_cancelled)
            clearItems();
        if (m_urls.empty())
            tellBatchDone();
        else
            startNext();
    }
    else if (cmd == kTransferProgress)
    {
        wxVariantHash& item = m_progress[static_cast<int>(index)];
        item["transmitted"] = data;
        long total = 0;
        for (auto& entry : m_progress)
            total += transferRecordLong(entry.second, "transmitted");
        wxVariantHash progress;
        progress["total_transmitted"] = total;
        progress["total_all"] = static_cast<long>(m_totalBytes);
        progress["curr_all"] = all;
        progress["curr_transmitted"] = data;
        progress["curr_url"] = transferRecordText(item, "url");
        for (size_t i = 0; i < m_observers.size(); ++i)
        {
            wxVariantHash copy = progress;
            m_observers[i]->notify(copy);
        }
    }
}

void DataTransferMgr::notify(int value, int kind)
{
    switch (kind)
    {
    case kCountTotalBytes:
        m_totalBytes += value;
        break;
    case kCountItemDone:
        removeItem(value);
        if (m_urls.empty())
            tellBatchDone();
        m_doneBytes += m_currentBytes;
        m_currentBytes = 0;
        break;
    case kCountDoneBytes:
        m_doneBytes += value;
        notifyObservers(m_doneBytes, m_totalBytes);
        break;
    case kCountCurrentBytes:
        m_currentBytes = value;
        notifyObservers(m_doneBytes + value, m_totalBytes);
        break;
    default:
        break;
    }
}

void DataTransferMgr::notify(const wxString& text)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}
