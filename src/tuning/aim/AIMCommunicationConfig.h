#pragma once

#include "ecu/eculink/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>

class AIMCommunicationThread;
class CommunicationEvent;
class InputEvent;
class wxButton;
class wxComboBox;
class wxCommandEvent;
class wxStaticBitmap;

// The AiM dash port window: enabled, port and baud rate of "/aimsettings", with a test that
// listens on the chosen port for AiM frames. Not modal: it disables its parent while open and
// tells it on closing (GeneralEvent 512, value 0 closed, 1 saved enabled, 2 saved disabled).
class AIMCommunicationConfig : public wxFrame
{
public:
    static constexpr int kClosedNoticeId = 512;
    static constexpr int kTestTimeoutMs = 5000;
    static constexpr int kPortListPeriodMs = 10000;

    explicit AIMCommunicationConfig(wxWindow* parent);
    ~AIMCommunicationConfig() override;

    // Shorter names first, then case-insensitively: COM2, COM9, COM10, COM11.
    static bool comparePortNames(const wxString& first, const wxString& second);

    void refreshPortList();
    void stopTest();
    // Lists the ports anew in the port box; what the box shows stays, typed or not.
    void updatePortChoice();

    const wxArrayString& getPortNames() const { return m_portNames; }
    // The status picture's file name.
    const wxString& getStatusPicture() const { return m_statusPicture; }
    const wxTimer& getTestTimer() const { return m_testTimer; }
    AIMCommunicationThread* getTestLink() const { return m_link; }

private:
    void OnTest(wxCommandEvent& event);
    void OnFrameReceived(InputEvent& event);
    void OnTestTimeout(wxTimerEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);
    void OnEnabledChanged(wxCommandEvent& event);
    void OnLinkSettingChanged(wxCommandEvent& event);
    void OnPortListTimer(wxTimerEvent& event);
    void OnSaveAndClose(wxCommandEvent& event);
    void OnCloseWithoutSave(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);

    void buildControls();
    void showPicture(const wxString& name);
    void endWaiting();
    void closeWithNotice(int value);

    SerialConfig m_serialConfig;
    wxArrayString m_baudRates;
    wxArrayString m_portNames;
    wxBitmap m_noDataBitmap;
    wxBitmap m_dataBitmap;
    wxBitmap m_noTestBitmap;
    wxBitmap m_testingBitmap;
    wxTimer m_testTimer;
    wxTimer m_portListTimer;
    wxWindow* m_parent;
    wxComboBox* m_enabledChoice;
    wxComboBox* m_portChoice;
    wxComboBox* m_baudChoice;
    wxButton* m_testButton;
    wxButton* m_saveButton;
    wxButton* m_closeButton;
    wxStaticBitmap* m_statusBitmap;
    wxString m_statusPicture;
    // The test link: the AiM device controller behind a relay that posts what the worker
    // reads, so nothing here runs on the worker thread.
    AIMCommunicationThread* m_link;
    bool m_dataSeen;
    bool m_frameHandlerConnected;
    bool m_noticeSent;
};
