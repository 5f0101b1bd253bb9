#pragma once

#include "shell/toolbars/QuorToolIconBase.h"

class ECUCommEvent;
class ECUEvent;
class ECULogEvent;
class GPSCommEvent;
class GPSEvent;
class QuorTuneControllerIF;
class RTDataMgrFacade;
class wxBitmapLayer;
class wxMenu;

// Shows where the live data come from and lets the user pick it: none, the ECU or a log
// file. Also shows whether the ECU is connected when the controller's ECU events arrive.
class SelectInputIcon : public QuorToolIconBase
{
public:
    static const int ID_NONE;
    static const int ID_ECU;
    static const int ID_FILE;

    SelectInputIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                    RTDataMgrFacade* manager);
    ~SelectInputIcon() override;

    void initBitmap() override;
    void setRTDataMgr(RTDataMgrFacade* manager);
    int getInputId();
    void refreshInput();
    // The controller must also be a wxEvtHandler for its events to be followed.
    void setEventSource(QuorTuneControllerIF* controller);
    void showEcuState();

    wxMenu* getMenu() const { return m_menu; }
    wxBitmapLayer* getFileBitmap() const { return m_inputFile; }
    wxBitmapLayer* getEcuBitmap() const { return m_inputEcu; }
    wxBitmapLayer* getNoneBitmap() const { return m_inputNone; }
    wxBitmapLayer* getEcuConnectedBitmap() const { return m_ecuConnected; }
    wxBitmapLayer* getEcuNotConnectedBitmap() const { return m_ecuNotConnected; }
    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnSelectInput(wxCommandEvent& event);
    void OnEcuEvent(ECUEvent& event);
    void OnEcuCommEvent(ECUCommEvent& event);
    void OnGpsEvent(GPSEvent& event);
    void OnGpsCommEvent(GPSCommEvent& event);
    void OnEcuLogEvent(ECULogEvent& event);
    void OnActivate(wxActivateEvent& event);

private:
    void disconnect();
    // On the controller's handler, which must be there.
    void routeControllerEvents(bool on);

    RTDataMgrFacade* m_manager = nullptr;
    QuorTuneControllerIF* m_controller = nullptr;
    wxEvtHandler* m_controllerHandler = nullptr;
    wxMenu* m_menu = nullptr;
    wxBitmapLayer* m_inputFile = nullptr;
    wxBitmapLayer* m_inputEcu = nullptr;
    wxBitmapLayer* m_inputNone = nullptr;
    wxBitmapLayer* m_ecuConnected = nullptr;
    wxBitmapLayer* m_ecuNotConnected = nullptr;
    wxBitmapLayer* m_ecuOnLog = nullptr;
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;
    int m_ecuState = 0;
    int m_ecuCommState = 0;

    wxDECLARE_EVENT_TABLE();
};
