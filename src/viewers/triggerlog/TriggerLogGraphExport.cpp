// TriggerLogGraph, split by concern: the chart saved as a picture and the log exported as sound.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogSaveAudio.h"

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

// These controls are locked while an audio export runs: startAudioExport switches them off and
// onExportDone switches them on again.
void TriggerLogGraph::enableButtons(bool enable)
{
    for (bcButton* button : {m_savePngButton, m_saveWavButton, m_settingsButton, m_closeButton})
        button->Enable(enable);
}

bool TriggerLogGraph::saveChartPng(const wxString& path, wxString& error)
{
    // Only a chart drawn at least once has a picture to save.
    if (!m_firmwareSupported || m_chart->m_canvas == nullptr)
    {
        error = "There is no chart to save yet.";
        return false;
    }
    const wxSize client = GetClientSize();
    // Fixed margins come off the client area, so 800 by 600 gives a picture of 760 by 470. A small
    // window can make either value zero or negative, which must be caught before the image is
    // created.
    const int w = client.GetWidth() - 40, h = client.GetHeight() - 130;
    if (w < 1 || h < 1)
    {
        error = "The window is too small to hold a chart.";
        return false;
    }
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), m_backgroundColour.Red(), m_backgroundColour.Green(), m_backgroundColour.Blue());
    wxBitmap bitmap(image);
    {
        wxMemoryDC dc(bitmap);
        m_chart->paintTo(&dc);
        // The bitmap has to be released from the DC before ConvertToImage reads it below.
        dc.SelectObject(wxNullBitmap);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // Written beside the target first, so a failed save leaves what was there.
    const wxString temp = path + ".part";
    // Mutes the toolkit's own messages for the save and the rename; the caller learns of a failure
    // through error.
    wxLogNull quiet;
    if (!bitmap.ConvertToImage().SaveFile(temp, wxBITMAP_TYPE_PNG) || !wxRenameFile(temp, path, true))
    {
        wxRemoveFile(temp);
        error = "Could not write " + path;
        return false;
    }
    return true;
}

namespace
{
// Carries the saver's progress from the worker to the window.
class ExportProgress : public ObserverBase
{
public:
    ExportProgress(TriggerLogGraph* window, std::shared_ptr<std::atomic<bool>> alive)
        : m_window(window), m_alive(std::move(alive))
    {
    }
    void notify(int percent) override
    {
        // Runs on the worker thread, so the report is queued to the window's event loop and the
        // dialog is touched only there.
        if (*m_alive)
            m_window->CallAfter([window = m_window, percent]() { window->notify(percent); });
    }

private:
    TriggerLogGraph* m_window;
    std::shared_ptr<std::atomic<bool>> m_alive;
};
}

bool TriggerLogGraph::startAudioExport(const wxString& chosen)
{
    // The thread stays joinable until onExportDone joins it, so a new export is refused even when
    // the worker has finished but its result is still queued.
    if (m_exportThread.joinable())
        return false;
    // Built on the calling thread, so the worker uses these arrays and does not reach into
    // m_eventTimes.
    auto primary = std::make_shared<DoubleArray>(m_eventTimes[1]);
    auto secondary = std::make_shared<DoubleArray>(m_eventTimes[2]);
    m_progressDialog = new bcProgressDialog("Exporting to audio file", "Please wait", 100, nullptr, 1030, 200);
    m_progressDialog->Show();
    enableButtons(false);
    m_exportAlive = std::make_shared<std::atomic<bool>>(true);
    auto alive = m_exportAlive;
    m_exportThread = std::thread([this, chosen, primary, secondary, alive]() {
        TriggerLogSaveAudio saver(*primary, *secondary);
        ExportProgress progress(this, alive);
        saver.addObserver(&progress);
        const bool ok = saver.save(chosen);
        // progress is a local destroyed before saver, so it is detached while both still exist.
        saver.removeObserver(&progress);
        const wxString error = saver.getError();
        if (*alive)
            CallAfter([this, ok, error]() { onExportDone(ok, error); });
    });
    return true;
}

void TriggerLogGraph::onExportDone(bool ok, const wxString& error)
{
    // The worker posts this call as its last step, so the join waits only for the thread to wind
    // down. It also lets startAudioExport accept the next export.
    if (m_exportThread.joinable())
        m_exportThread.join();
    // Closes the dialog even when the save failed before reporting 100.
    notify(100);
    enableButtons(true);
    if (!ok)
        wxMessageBox(error.empty() ? wxString("The audio file could not be written.") : error, "Error",
                     wxOK | wxICON_ERROR, this);
}

void TriggerLogGraph::notify(int percent)
{
    if (m_progressDialog == nullptr)
        return;
    // The dialog's update yields, which can bring the next reports here: they wait for it, and
    // the dialog goes only once its update has returned.
    if (m_progressUpdating)
    {
        // If 100 arrives while Update(40) is running, only the flag is set, and the outer call
        // then goes on to destroy the dialog. A nested 41 is dropped.
        m_progressFinished = m_progressFinished || percent >= 100;
        return;
    }
    if (percent < 100)
    {
        m_progressUpdating = true;
        m_progressDialog->Update(percent, wxEmptyString);
        m_progressUpdating = false;
        if (!m_progressFinished)
            return;
    }
    m_progressFinished = false;
    m_progressDialog->Destroy();
    m_progressDialog = nullptr;
}
