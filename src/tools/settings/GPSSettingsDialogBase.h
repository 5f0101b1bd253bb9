#pragma once

#include "ecu/eculink/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

class ProgressBar;
class QuorTuneControllerIF;
class wxButton;
class wxComboBox;
class wxCommandEvent;
class wxFlexGridSizer;
class wxSizer;
class WrappedLine;
class wxStaticBitmap;

// What the two GPS settings dialogs share: the window, the ECU and GPS links stopped from the
// first test or search on (every port is free for it; merely looking changes no link), the
// stored "/gps" settings, and the controls for the link, the search and the buttons. Each
// dialog lays them out, binds them and decides what happens to the links when it goes.
class GPSSettingsDialogBase : public wxDialog
{
public:
    // The status line as shown.
    wxString getStatusText() const;
    // The pause line as shown; empty while no link is paused.
    wxString getPauseNotice() const;

protected:
    GPSSettingsDialogBase(wxWindow* parent, QuorTuneControllerIF* controller);

    // Names sorted shorter first, COM2 before COM10.
    static wxArrayString sortedPorts(const wxArrayString& listed);
    // A rate as typed; a text that does not read as a number gives 0, which the search refuses.
    static long rateOf(const wxString& text);
    // "GPS enabled", port, rate and Test, on a grid of two columns.
    wxFlexGridSizer* addLinkRows(wxWindow* parent, const wxArrayString& ports, const wxString& shownPort,
                                 const wxString& shownRate);
    // The status line, wrapped within the window, with room for two lines from the start.
    void showStatus(const wxString& text);
    // A line that needed more room than it held: the window grows to it, never shrinks.
    void growToFit();
    // The status line, a rule, the progress bar and Detect.
    void addSearchRows(wxWindow* parent, wxSizer* sizer);
    // The line that tells, once a test or search stopped them, that the links are paused; its
    // room is there from the start, so the window keeps its size when it speaks.
    void addPauseNotice(wxWindow* parent, wxSizer* sizer);
    // The result picture beside the result text the dialog made.
    wxSizer* addResultRow(wxWindow* parent, wxWindow* resultText);
    // Save, Close and Cancel; Cancel only while a test or search runs.
    wxSizer* addButtons(wxWindow* parent);
    // Sizes the window to its controls and follows the enabled choice.
    void finishLayout(wxSizer* top);

    // Before a test or search: stops both links, once, keeping whether the ECU link ran, and
    // says so in the dialog and the main window's status bar.
    void freePorts();
    // When the dialog goes, however it was closed: after a test or search the ECU link comes
    // back when it ran and GPS as its stored settings say; a save without one restarts GPS
    // alone, on the saved settings.
    void giveBackLinks(bool saved);
    // Stores the enabled choice, port and rate as "/gps"; false, told in a box, when they
    // could not be saved.
    bool saveSettings();
    // The status line names the port and rate a receiver answered on, and the link controls
    // take them; a rate not offered leaves the rate box as it was.
    void showFoundOn(const wxString& port, const wxString& rateText);
    void OnClose(wxCommandEvent& event);
    void enableLinkControls(bool enable);
    void lock(bool locked);

    QuorTuneControllerIF* m_controller;
    wxComboBox* m_portCombo = nullptr;
    wxComboBox* m_rateCombo = nullptr;
    wxComboBox* m_enabledCombo = nullptr;
    SerialConfig m_settings;
    ProgressBar* m_progress = nullptr;
    WrappedLine* m_statusText = nullptr;
    WrappedLine* m_pauseNotice = nullptr;
    wxArrayString m_rateTexts;
    wxButton* m_testButton = nullptr;
    wxButton* m_detectButton = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_closeButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxStaticBitmap* m_resultBitmap = nullptr;
    wxBitmap m_satelliteBitmap;
    bool m_wasConnected = false;
    // A test or search stopped the links.
    bool m_portsFreed = false;

private:
    void OnGPSEnabledSelected(wxCommandEvent& event);
};
