#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/ObserverBase.h"
#include "ecu/triggerframes/TriggerFrame.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

class CommunicationEvent;
class QuorTuneEventDispatcher;
class TriggerLog;
class TriggerLogChart;
class TriggerLogEvent;
class TriggerLogManager;
class bcButton;
class bcCheckBox;
class bcLabel;
class bcProgressDialog;
class wxMemoryDC;
class wxScrollBar;

// The trigger-log graph window: one trace per event type over a time axis, from a file or
// growing live while the ECU streams, with its own drawn title bar and controls. It owns
// its manager.
class TriggerLogGraph : public wxFrame, public BitmapCanvasParentBase, public ObserverBase
{
public:
    // The dispatcher (may be none) brings the communication events of a live capture.
    TriggerLogGraph(wxWindow* parent, QuorTuneEventDispatcher* dispatcher, const wxString& fileDirectory);
    ~TriggerLogGraph() override;

    // Takes ownership of the manager and binds the window to its trigger log.
    void setManager(TriggerLogManager* manager);
    TriggerLogManager* getManager() const { return m_manager; }

    // Versions compare by their numbers; a log without a serial number is always drawn.
    static bool isFirmwareSupported(const wxString& version, const wxString& serialNumber);

    // The program's help; the main window installs it (the help lives above this area).
    static void setHelpHandler(std::function<void(const wxString&)> handler);

    void loadColors();
    void saveColors();
    void resetView();
    void clearData();
    void updateStatistics();
    void zoom(bool in);
    void zoomToSelection(bool push);
    void popZoom();
    std::pair<int, int> countTriggers(double a, double b);
    void toggleHelp();
    // The chart as last drawn into a PNG file; false with the reason for the user.
    bool saveChartPng(const wxString& path, wxString& error);
    // Starts the audio export on a worker; false when one is running already.
    bool startAudioExport(const wxString& chosen);
    bool isExporting() const { return m_exportThread.joinable(); }

    void notify(int percent) override;

    // State for the window's own tests.
    double getViewStart() const { return m_viewStart; }
    double getViewEnd() const { return m_viewEnd; }
    double getTotalTime() const { return m_totalTime; }
    double getCursor() const { return m_cursor; }
    void setCursorTime(double t) { m_cursor = t; }
    void setView(double start, double end) { m_viewStart = start; m_viewEnd = end; }
    double getSelectionStart() const { return m_selectionStart; }
    double getSelectionEnd() const { return m_selectionEnd; }
    void setSelection(double a, double b) { m_selectionStart = a; m_selectionEnd = b; }
    size_t getZoomDepth() const { return m_zoomStack.size(); }
    double getCursorAccel() const { return m_cursorAccel; }
    bool isFirmwareSupported() const { return m_firmwareSupported; }
    bool isLive() const { return m_live; }
    bool isFollowing() const { return m_follow; }
    bool isPaused() const { return m_paused; }
    bool isCommError() const { return m_commError; }
    bool isMaximisedByButton() const { return m_maximised; }
    bool hasChartImage() const { return m_chartBitmap != nullptr; }
    wxTimer& getRefreshTimer() { return m_refreshTimer; }
    wxTimer& getBlinkTimer() { return m_blinkTimer; }
    const TriggerTimeMap& getEventTimes() const { return m_eventTimes; }
    wxString getStatisticsText() const;
    wxString getTotalTimeText() const;
    wxString getCommText() const;
    TriggerLogChart* getChart() const { return m_chart; }
    bcButton* getStartButton() const { return m_startButton; }
    bcButton* getStopButton() const { return m_stopButton; }
    bcButton* getResultButton() const { return m_resultButton; }
    bcButton* getPauseButton() const { return m_pauseButton; }
    bcButton* getSavePngButton() const { return m_savePngButton; }
    bcButton* getSaveWavButton() const { return m_saveWavButton; }
    bcButton* getCloseButton() const { return m_closeButton; }
    // Where the picture and sound dialogs start.
    const wxString& getFileDirectory() const { return m_fileDirectory; }
    bcLabel* getHelpLabel() const { return m_helpLabel; }
    // The width the arrow keys step over; the client width before the first draw.
    int stepWidthPixels() const;
    static wxString helpText();

    static const int ID_SCROLLBAR;
    static const wxSize kLeastSize;
    static const int ID_PNG;
    static const int ID_WAV;
    static const int ID_FOLLOW;
    static const int ID_PAUSE;
    static const int ID_REFRESH_TIMER;
    static const int ID_BLINK_TIMER;
    static const int ID_CLOSE;
    static const int ID_HELP;
    static const int ID_SETTINGS;
    static const int ID_START;
    static const int ID_STOP;
    static const int ID_RESULT;
    static const int ID_MAXIMISE;

private:
    void createControls(wxWindow* parent);
    // The steps of createControls: the child that takes the keys, the scroll bar with the
    // buttons and labels, and their looks and first states.
    void createKeySink();
    void createBarButtonsAndLabels();
    void styleControls();
    void layoutControls();
    void syncScrollBar();
    void setScrollBar(int position, int thumb, int range);
    void keySelection(int modifiers);
    void setChartInfo();
    void toggleMaximise();
    void drawTitleBar(wxDC& dc, int width);
    void focusKeys();
    bcButton* imageButton(int id, const wxString& picture, const wxString& fallback);
    static wxString fontFile();
    void setLabelText(bcLabel* label, const wxString& text, const wxColour& colour, double size);
    void enableButtons(bool enable);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnButton(wxCommandEvent& event);
    // Steps of OnButton.
    void askSavePng();
    void askSaveWav();
    void followLive();
    void editSettings();
    void OnCaptureButton(wxCommandEvent& event);
    void OnTriggerLogEvent(TriggerLogEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void OnBlinkTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void handleKey(wxKeyEvent& event);
    void keyMoveCursor(bool right, double step, int modifiers);
    void keyPage(bool forward);
    void centreViewOnCursor();
    void keepViewInLog(bool forward, int width);
    void keepViewBeforeEnd(int width);
    void keepViewAfterStart(int width);
    void OnCommunicationEvent(CommunicationEvent& event);
    void OnClose(wxCloseEvent& event);
    void onExportDone(bool ok, const wxString& error);

    bool m_firmwareSupported = false;
    wxString m_firmwareVersion;
    bool m_commError = false;
    bcProgressDialog* m_progressDialog = nullptr;
    bool m_progressUpdating = false;
    bool m_progressFinished = false;
    TriggerLogManager* m_manager = nullptr;
    int m_refreshInterval = 500;
    TriggerLog* m_triggerLog = nullptr;
    bool m_initialised = false;
    wxScrollBar* m_scrollBar = nullptr;
    wxWindow* m_keySink = nullptr;
    TriggerTimeMap m_eventTimes;
    TriggerLogChart* m_chart = nullptr;
    wxTimer m_refreshTimer;
    wxTimer m_blinkTimer;
    double m_viewEnd = 0;
    double m_viewStart = 0;
    double m_totalTime = 0;
    unsigned m_scrollCentre = 0;
    double m_cursor = 0;
    double m_selectionStart = -1;
    double m_selectionEnd = -1;
    bool m_keySelecting = false;
    std::deque<std::pair<double, double>> m_zoomStack;
    wxColour m_backgroundColour;
    wxColour m_scopeColour;
    wxColour m_textColour;
    wxString m_fileDirectory;
    bool m_live = false;
    bool m_follow = true;
    double m_followWidth = 800.0;
    bool m_paused = false;
    int64_t m_lastTick = 0;
    int64_t m_tickOffset = 0;
    bool m_mouseSelecting = false;
    bool m_keyHeld = false;
    wxStopWatch m_keyHoldWatch;
    double m_cursorAccel = 1.0;
    int m_hookedKey = 0;
    bool m_maximised = false;

    bcButton* m_pauseButton = nullptr;
    bcButton* m_followButton = nullptr;
    bcButton* m_savePngButton = nullptr;
    bcButton* m_saveWavButton = nullptr;
    bcButton* m_settingsButton = nullptr;
    bcButton* m_startButton = nullptr;
    bcButton* m_stopButton = nullptr;
    bcButton* m_resultButton = nullptr;
    bcCheckBox* m_secondaryTriggerCheck = nullptr;
    bcButton* m_closeButton = nullptr;
    bcButton* m_helpButton = nullptr;
    bcButton* m_maximiseButton = nullptr;
    bcLabel* m_helpLabel = nullptr;
    bcLabel* m_commLabel = nullptr;
    bcLabel* m_hintLabel = nullptr;
    bcLabel* m_totalTimeLabel = nullptr;
    bcLabel* m_statisticsLabel = nullptr;
    wxString m_statisticsText;
    wxString m_totalTimeText;
    wxString m_commText;

    bool m_needsRedraw = true;
    std::unique_ptr<wxBitmap> m_chartBitmap;
    std::unique_ptr<wxMemoryDC> m_chartDc;
    int m_lastByteCount = -1;
    QuorTuneEventDispatcher* m_dispatcher = nullptr;

    std::thread m_exportThread;
    std::shared_ptr<std::atomic<bool>> m_exportAlive;

    wxDECLARE_EVENT_TABLE();
};
