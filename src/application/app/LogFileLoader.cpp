#include "application/app/LogFileLoader.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/Logger.h"
#include "ecudata/realtime/LogMemoryCheck.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/thread.h>

#include <cstdint>
#include <exception>
#include <utility>

namespace
{
constexpr int kTimerId = 1;
constexpr int kFinishedId = 2;
}

int LogFileLoader::s_defaultShowDelayMs = LogFileLoader::kShowDelayMs;

LogFileLoader::LogFileLoader() : m_timer(this, kTimerId)
{
    Bind(wxEVT_TIMER, &LogFileLoader::OnTimer, this, kTimerId);
    Bind(wxEVT_THREAD, &LogFileLoader::OnFinished, this, kFinishedId);
}

LogFileLoader::~LogFileLoader()
{
    cancel();
}

void LogFileLoader::start(const wxString& path, wxWindow* parent, Finished finished)
{
    cancel();
    ++m_generation;
    m_path = path;
    m_parent = parent != nullptr ? parent : (wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
    m_finished = std::move(finished);
    m_read = false;
    // A file that cannot be opened leaves them untouched: no header of an earlier log stays.
    m_header.clear();
    m_logVersion = 0;
    m_refusal.clear();
    m_cancelledByUser = false;
    m_stop = false;
    m_permille = 0;
    m_clock.Start();
    Logger::logMessage(0, "%s in line:%d reading %s", __PRETTY_FUNCTION__, __LINE__, path);
    const int generation = m_generation;
    m_worker = std::thread([this, path, generation] {
        bool read = false;
        try
        {
            // What the caller left in the buffer is freed here, off the GUI thread.
            m_records.clearbuffer();
            // Weighed before a byte of it is read: a log too large for the memory free is
            // refused instead of taking it all.
            m_refusal = LogMemoryCheck::refusal(path);
            if (m_refusal.empty())
                read = m_records.loadLogFromFile(path, m_header, m_logVersion, [this](int position, int length) {
                    if (length > 0)
                        m_permille = static_cast<int>(static_cast<int64_t>(position) * 1000 / length);
                    return !m_stop.load();
                });
            else
                Logger::logMessage(0, "LogFileLoader worker: %s refused: %s", path, m_refusal);
        }
        catch (const std::exception& error)
        {
            // Most likely a log larger than the memory: it counts as unreadable.
            m_records.clearbuffer();
            Logger::logMessage(0, "LogFileLoader worker: cannot read %s: %s", path, wxString(error.what()));
        }
        m_read = read && !m_stop.load();
        if (m_stop.load())
            m_records.clearbuffer();
        auto* event = new wxThreadEvent(wxEVT_THREAD, kFinishedId);
        event->SetInt(generation);
        wxQueueEvent(this, event);
    });
    m_timer.Start(kPollMs);
    if (m_showDelayMs <= 0)
        showProgress();
}

void LogFileLoader::cancel()
{
    if (!isLoading())
        return;
    m_stop = true;
    m_worker.join();
    m_timer.Stop();
    closeDialog();
    m_finished = nullptr;
    // The buffer may hold the part read before the stop.
    m_records.clearbuffer();
    m_header.clear();
    Logger::logMessage(0, "%s in line:%d reading of %s cancelled", __PRETTY_FUNCTION__, __LINE__, m_path);
}

bcProgressDialog* LogFileLoader::getProgressDialog() const
{
    return static_cast<bcProgressDialog*>(m_dialog.get());
}

void LogFileLoader::OnTimer(wxTimerEvent& /*event*/)
{
    if (!isLoading())
    {
        m_timer.Stop();
        return;
    }
    showProgress();
}

void LogFileLoader::showProgress()
{
    bcProgressDialog* dialog = getProgressDialog();
    if (dialog == nullptr)
    {
        // A small log is read before the dialog would be noticed; it would only flicker.
        if (m_clock.Time() < m_showDelayMs)
            return;
        dialog = new bcProgressDialog("Opening log", "Reading " + wxFileName(m_path).GetFullName(), 100,
                                      m_parent.get(),
                                      wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
        if (m_parent)
            dialog->CentreOnParent();
        m_dialog = dialog;
    }
    if (dialog->m_cancelled && !m_cancelledByUser)
    {
        // The worker stops at its next block; its end is told as for any reading not done.
        m_cancelledByUser = true;
        m_stop = true;
        Logger::logMessage(0, "%s in line:%d reading of %s cancelled by the user", __PRETTY_FUNCTION__, __LINE__,
                           m_path);
    }
    // The gauge is set directly: the dialog's own updates yield, which a timer handler must not.
    dialog->getGauge()->setValue(m_permille.load() / 10.0);
    dialog->updateTimes();
}

void LogFileLoader::closeDialog()
{
    bcProgressDialog* dialog = getProgressDialog();
    m_dialog = nullptr;
    if (dialog == nullptr)
        return;
    // At once, not at the next idle time: a parent going right after must not find it among
    // its children. None of its own handlers is running here.
    delete dialog;
}

void LogFileLoader::OnFinished(wxThreadEvent& event)
{
    // An event of a reading cancelled before finds another reading, or none.
    if (event.GetInt() != m_generation || !isLoading())
        return;
    m_worker.join();
    m_timer.Stop();
    closeDialog();
    if (m_cancelledByUser)
        m_refusal = "The reading was cancelled; nothing of the log was loaded.";
    Logger::logMessage(0, "%s in line:%d %s read: %s, %d records", __PRETTY_FUNCTION__, __LINE__, m_path,
                       m_read ? "yes" : "no", m_records.getRecords(QUORLogBuffer::KIND_ALL));
    // Moved out first: the callback may start the next reading or drop this loader.
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(*this, m_read);
}
