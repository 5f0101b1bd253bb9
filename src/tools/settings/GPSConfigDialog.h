#pragma once

#include "tools/settings/GPSSettingsDialogBase.h"
#include "foundation/common/ObserverBase.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <vector>

class GPSDetectProcess;
class ProgressBar;
class QuorTuneControllerIF;
class wxButton;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxStaticBitmap;
class WrappedLine;

// The GPS receiver's settings with a search of its own: GPS on or off, port and rate, a test
// of one port on the GUI thread, and Detect, which runs a port search on a worker and shows
// each try. A test or search pauses the ECU and GPS links, and says so; when the dialog goes,
// however it is closed, the ECU link starts again when it ran and GPS as its stored settings
// say. Modal, on the stack; Save and Close end with 0, and the close box during a search
// cancels it first.
class GPSConfigDialog : public GPSSettingsDialogBase, public ObserverBase
{
public:
    GPSConfigDialog(wxWindow* parent, QuorTuneControllerIF* controller);
    ~GPSConfigDialog() override;

    // The search's hooks, on its worker: the record and the count are copied and handled on
    // the GUI thread in the order they came; those of a process since replaced are dropped.
    void notify(wxVariantHash& values) override;
    void notify(int value) override;

    void getComports(wxArrayString& ports);

    const wxArrayString& getRateTexts() const { return m_rateTexts; }
    // The result message as shown.
    wxString getResultText() const;
    GPSDetectProcess* getProcess() const { return m_process; }
    bool isFound() const { return m_found; }
    // What the GUI thread has handled, oldest first: "record <status> <port> <rate>" and
    // "count <n>".
    const std::vector<wxString>& getHandled() const { return m_handled; }
    // The wait before each sample of a search or test; a shorter one for the tests.
    void setSampleWait(int ms) { m_sampleWaitMs = ms; }

private:
    void createControls();
    void OnTest(wxCommandEvent& event);
    void OnDetect(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);

    void handleRecord(unsigned serial, void* sender, long status, const wxString& port, long rate, bool hasRate,
                      const wxString& position);
    void handleCount(unsigned serial, int count);
    void cancelSearch();
    void showResult(const wxString& text);

    // Owned; null when there is none.
    GPSDetectProcess* m_process = nullptr;
    WrappedLine* m_resultText = nullptr;
    bool m_found = false;
    bool m_saved = false;
    // From Detect until the search's end or its cancel.
    bool m_searching = false;
    // Counts processes; what a worker hands over carries the number of its own. Written on
    // the GUI thread while no worker runs.
    unsigned m_serial = 0;
    int m_sampleWaitMs;
    std::vector<wxString> m_handled;
};
