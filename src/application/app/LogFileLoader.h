#pragma once

#include "ecu/device/QUORLogBuffer.h"

#include <wx/event.h>
#include <wx/hashmap.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <atomic>
#include <functional>
#include <thread>

class bcProgressDialog;
class wxThreadEvent;

// Reads a data log into a buffer of its own on a worker thread, so that the window stays
// live while a big log comes in. Once the reading takes longer than a moment a progress
// dialog over the parent window shows how much of the file has been read, with a Cancel that
// stops the reading at its next block and ends it as not read. The end is told
// on the GUI thread, where the caller takes the records over. One reading at a time; the
// worker touches nothing but the loader's buffer, header and progress.
class LogFileLoader : public wxEvtHandler
{
public:
    // Runs on the GUI thread when a reading is over: whether the log could be read. The
    // loader's records and header hold it until the next start.
    using Finished = std::function<void(LogFileLoader& loader, bool read)>;

    static constexpr int kShowDelayMs = 150;
    static constexpr int kPollMs = 40;

    LogFileLoader();
    // Cancels a running reading.
    ~LogFileLoader() override;

    LogFileLoader(const LogFileLoader&) = delete;
    LogFileLoader& operator=(const LogFileLoader&) = delete;

    // A reading still running is cancelled first. The dialog goes over the parent (null: the
    // application's top window), which it disables while it is up. `finished` always runs
    // later from the event loop, never inside this call.
    void start(const wxString& path, wxWindow* parent, Finished finished);
    // Stops a running reading and waits for its worker; its `finished` is never called.
    void cancel();
    bool isLoading() const { return m_worker.joinable(); }
    const wxString& getPath() const { return m_path; }

    // Not to be touched while a reading runs; what it holds at a start is freed by the worker.
    QUORLogBuffer& getRecords() { return m_records; }
    const wxStringToStringHashMap& getHeader() const { return m_header; }
    int getLogVersion() const { return m_logVersion; }
    // Why the last reading was refused before it began, its log too large for the memory
    // free, or that the user cancelled it in the progress dialog; empty when neither.
    const wxString& getRefusal() const { return m_refusal; }
    // Thousandths of the file read so far.
    int getProgress() const { return m_permille.load(); }
    // Null while no dialog is up.
    bcProgressDialog* getProgressDialog() const;
    // 0 shows the dialog as the reading starts.
    void setShowDelay(int ms) { m_showDelayMs = ms; }
    // For the loaders made from now on.
    static void setDefaultShowDelay(int ms) { s_defaultShowDelayMs = ms; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnFinished(wxThreadEvent& event);
    void showProgress();
    void closeDialog();

    // Written by the worker only while it runs, read on the GUI thread only after the join.
    QUORLogBuffer m_records;
    wxStringToStringHashMap m_header;
    int m_logVersion = 0;
    bool m_read = false;
    wxString m_refusal;
    bool m_cancelledByUser = false;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_permille{0};
    // Tells a finished reading's event from one of a reading cancelled before it.
    int m_generation = 0;
    Finished m_finished;
    wxString m_path;
    wxWeakRef<wxWindow> m_parent;
    wxWeakRef<wxWindow> m_dialog;
    wxTimer m_timer;
    wxStopWatch m_clock;
    static int s_defaultShowDelayMs;
    int m_showDelayMs = s_defaultShowDelayMs;
};
