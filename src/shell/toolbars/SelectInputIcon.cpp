/*
 * Keeps one picture and one radio menu in step with the live-data input that the data manager
 * reports. A click shows the pressed layer, refreshInput puts the input's layer and check mark
 * back, and the menu opens; a menu choice goes to the controller, after which the manager is asked
 * again. Events from the controller take a second path, through showEcuState, which puts a
 * connection layer into the same layer handler. The last caller therefore decides what is seen: a
 * connection layer stays until the next click or refresh.
 */
#include "shell/toolbars/SelectInputIcon.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/RealtimeInputId.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "toolkit/drawing/wxBitmapLayer.h"
#include "ecu/eculink/ECUEvent.h"
#include "foundation/events/ECUCommEvent.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/gui/EventRoute.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/FileDialog.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>

// The ids are drawn at static initialisation and shared by all icons of this class. The event
// table below refers to them, so they have to stay defined above it in this file.
const int SelectInputIcon::ID_NONE = wxNewId();
const int SelectInputIcon::ID_ECU = wxNewId();
const int SelectInputIcon::ID_FILE = wxNewId();

wxBEGIN_EVENT_TABLE(SelectInputIcon, QuorToolIconBase)
    EVT_LEFT_DOWN(SelectInputIcon::OnLeftDown)
    EVT_LEFT_UP(SelectInputIcon::OnLeftUp)
    EVT_MENU(SelectInputIcon::ID_NONE, SelectInputIcon::OnSelectInput)
    EVT_MENU(SelectInputIcon::ID_ECU, SelectInputIcon::OnSelectInput)
    EVT_MENU(SelectInputIcon::ID_FILE, SelectInputIcon::OnSelectInput)
    EVT_ACTIVATE(SelectInputIcon::OnActivate)
wxEND_EVENT_TABLE()

namespace
{
// The live-data inputs the icon knows: the ring's and the ECU's show the ECU, a file's and the
// log player's a file.
enum InputShown
{
    SHOWN_NONE,
    SHOWN_ECU,
    SHOWN_ECU_UNCHECKED,
    SHOWN_FILE,
    SHOWN_UNKNOWN
};

// Folds the manager's input ids into the cases refreshInput draws. Two ids can share a case:
// kRtInputRing and kRtInputEcu both give SHOWN_ECU. An id not listed gives SHOWN_UNKNOWN, which
// leaves layer and check mark as they are.
InputShown inputShown(int id)
{
    switch (id)
    {
    case kRtInputNone:
        return SHOWN_NONE;
    // Kept apart from the ECU's own case because here the ECU picture goes up without the menu's
    // ECU item being checked.
    case kRtInputLoadFailed:
        return SHOWN_ECU_UNCHECKED;
    case kRtInputRing:
    case kRtInputEcu:
        return SHOWN_ECU;
    case kRtInputFile:
    case kRtInputLogFile:
        return SHOWN_FILE;
    default:
        return SHOWN_UNKNOWN;
    }
}
}

SelectInputIcon::SelectInputIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                                 RTDataMgrFacade* manager)
    : QuorToolIconBase(parent, id, bitmapDir, position, "input.png", wxSize(100, 100), wxNO_BORDER)
{
    Logger::logMessage(0, "SelectInputIcon::SelectInputIcon CTOR start");
    m_menu = new wxMenu();
    // Radio items appended one after another form a single group, so checking one clears the other
    // two. An item of another kind put between them would split the group.
    m_menu->AppendRadioItem(ID_NONE, wxGetTranslation("None"), wxEmptyString);
    m_menu->AppendRadioItem(ID_ECU, wxGetTranslation("ECU"), wxEmptyString);
    m_menu->AppendRadioItem(ID_FILE, wxGetTranslation("File"), wxEmptyString);
    {
        // Keeps wxWidgets from reporting picture files it can't load; logging resumes at the end
        // of this block.
        wxLogNull quiet;
        m_normal = new wxBitmapLayer(0, bitmapDir + "input.png", wxBITMAP_TYPE_PNG);
        m_pressed = new wxBitmapLayer(0, bitmapDir + "input-down.png", wxBITMAP_TYPE_PNG);
        m_inputFile = new wxBitmapLayer(0, bitmapDir + "inputFile.png", wxBITMAP_TYPE_PNG);
        m_inputEcu = new wxBitmapLayer(0, bitmapDir + "inputECU.png", wxBITMAP_TYPE_PNG);
        m_inputNone = new wxBitmapLayer(0, bitmapDir + "inputNone.png", wxBITMAP_TYPE_PNG);
        m_ecuConnected = new wxBitmapLayer(0, bitmapDir + "ECUconn.png", wxBITMAP_TYPE_PNG);
        m_ecuNotConnected = new wxBitmapLayer(0, bitmapDir + "ECUnotconn.png", wxBITMAP_TYPE_PNG);
        m_ecuOnLog = new wxBitmapLayer(0, bitmapDir + "ECUonlog.png", wxBITMAP_TYPE_PNG);
    }
    Logger::logMessage(0, "SelectInputIcon::SelectInputIcon CTOR bef set");
    // Comes after the menu and the layers are made, since refreshInput uses both. Without a
    // manager the icon waits for setRTDataMgr.
    if (manager)
    {
        m_manager = manager;
        refreshInput();
    }
    Logger::logMessage(0, "SelectInputIcon::SelectInputIcon CTOR END");
}

SelectInputIcon::~SelectInputIcon()
{
    // Unhooks from the controller first, while the layers its handlers put up still exist. This
    // calls through the stored handler, so a controller that goes away earlier must be detached
    // before that with setEventSource(nullptr).
    disconnect();
    delete m_menu;
    delete m_normal;
    delete m_pressed;
    delete m_inputFile;
    delete m_inputEcu;
    delete m_inputNone;
    delete m_ecuConnected;
    delete m_ecuNotConnected;
    delete m_ecuOnLog;
}

void SelectInputIcon::initBitmap()
{
    setBitmap(m_normal);
}

void SelectInputIcon::setRTDataMgr(RTDataMgrFacade* manager)
{
    // Null is ignored rather than clearing the manager: once set, a manager can be replaced but
    // not removed, so it has to stay valid for as long as the icon may ask it for the input.
    if (!manager)
        return;
    m_manager = manager;
    refreshInput();
}

int SelectInputIcon::getInputId()
{
    return m_manager ? m_manager->getCurrentInputId() : 0;
}

void SelectInputIcon::refreshInput()
{
    if (!m_manager)
        return;
    switch (inputShown(m_manager->getCurrentInputId()))
    {
    case SHOWN_NONE:
        // Check only moves the mark and sends no menu event, so refreshing can't run OnSelectInput
        // again.
        m_menu->Check(ID_NONE, true);
        m_layerHandler->setLayer(m_inputNone);
        break;
    case SHOWN_ECU_UNCHECKED:
        m_layerHandler->setLayer(m_inputEcu);
        break;
    case SHOWN_ECU:
        m_menu->Check(ID_ECU, true);
        m_layerHandler->setLayer(m_inputEcu);
        break;
    case SHOWN_FILE:
        m_menu->Check(ID_FILE, true);
        m_layerHandler->setLayer(m_inputFile);
        break;
    case SHOWN_UNKNOWN:
        break;
    }
    Refresh(false);
}

void SelectInputIcon::disconnect()
{
    // The handler pointer doubles as the "hooked up" flag, which makes a second call harmless and
    // lets the destructor call this without a source ever having been set.
    if (!m_controllerHandler)
        return;
    routeControllerEvents(false);
    m_controllerHandler = nullptr;
}

// One list serves both hooking up and unhooking, so the two can't drift apart. An event added here
// is also released by disconnect.
void SelectInputIcon::routeControllerEvents(bool on)
{
    wxEvtHandler& source = *m_controllerHandler;
    routeEventFrom(source, on, wxEVT_ECU, &SelectInputIcon::OnEcuEvent, this);
    routeEventFrom(source, on, wxEVT_ECU_COMM, &SelectInputIcon::OnEcuCommEvent, this);
    routeEventFrom(source, on, wxEVT_GPS, &SelectInputIcon::OnGpsEvent, this);
    routeEventFrom(source, on, wxEVT_GPS_COMM, &SelectInputIcon::OnGpsCommEvent, this);
    routeEventFrom(source, on, wxEVT_ECU_LOG, &SelectInputIcon::OnEcuLogEvent, this);
}

void SelectInputIcon::setEventSource(QuorTuneControllerIF* controller)
{
    // A second controller replaces the first rather than leaving handlers behind on it.
    disconnect();
    m_controller = controller;
    // A cross-cast from the interface to the event side of the same object; null in gives null
    // out. If it fails, m_controller is still kept, so the menu commands work although no events
    // are followed.
    m_controllerHandler = dynamic_cast<wxEvtHandler*>(controller);
    if (!m_controllerHandler)
        return;
    routeControllerEvents(true);
}

void SelectInputIcon::showEcuState()
{
    // The connected layer needs both values: with m_ecuState at kEcuConnected and m_ecuCommState
    // at 0 the icon shows "not connected", and with m_ecuCommState at 1 it shows "connected". The
    // communication state starts at 0, so an ECU event alone can't show a connection.
    m_layerHandler->setLayer(m_ecuCommState != 0 && m_ecuState == kEcuConnected ? m_ecuConnected : m_ecuNotConnected);
    Refresh(false);
}

void SelectInputIcon::OnLeftDown(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void SelectInputIcon::OnLeftUp(wxMouseEvent&)
{
    // The fallback picture: refreshInput replaces it when the input is known, and it stays up when
    // there is no manager or the input id is unknown. The refresh runs before the menu opens, so
    // the check mark is already current.
    m_layerHandler->setLayer(m_normal);
    refreshInput();
    popUp(m_menu);
}

void SelectInputIcon::OnSelectInput(wxCommandEvent& event)
{
    if (!m_manager)
        return;
    if (event.GetId() == ID_FILE)
    {
        if (m_controller)
        {
            const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
            // Makes missing parent folders too, so that the dialog has a folder to start in. An
            // empty name is left alone.
            if (!folder.empty() && !wxDirExists(folder))
                wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            FileDialog dialog(this, 7, -1, "Open file", wxDefaultPosition, wxSize(240, 320));
            dialog.m_startDir = folder;
            // Both a cancelled dialog and an empty path leave the controller's input untouched.
            if (dialog.ShowModal() == wxID_OK && !dialog.m_path.empty())
                m_controller->selectInputFile(dialog.m_path);
        }
    }
    else if (event.GetId() == ID_ECU)
    {
        if (m_controller)
        {
            m_controller->startDevice(true);
            m_controller->selectInputECU();
        }
    }
    // A click on a radio item has already moved the mark. Asking the manager again puts it where
    // the actual input is, for instance back from "File" after a cancelled dialog.
    refreshInput();
}

void SelectInputIcon::OnEcuEvent(ECUEvent& event)
{
    m_ecuState = event.getState();
    showEcuState();
    // Skip lets the event go on to the controller's other handlers; without it this icon would
    // swallow it.
    event.Skip();
}

void SelectInputIcon::OnEcuCommEvent(ECUCommEvent& event)
{
    m_ecuCommState = event.getState();
    showEcuState();
    event.Skip();
}

void SelectInputIcon::OnGpsEvent(GPSEvent& event)
{
    event.Skip();
}

void SelectInputIcon::OnGpsCommEvent(GPSCommEvent& event)
{
    event.Skip();
}

// The log event goes on to the controller's other handlers, as the GPS events do.
void SelectInputIcon::OnEcuLogEvent(ECULogEvent& event)
{
    event.Skip();
}

void SelectInputIcon::OnActivate(wxActivateEvent&)
{
    Logger::logMessage(0, "SelectInputIcon::OnActivate()");
}
