/*
 * Shows a pressed picture while the left button is down and opens a popup menu on its release. The
 * menu commands reach the handlers through the event table by their ids. The icon owns its two
 * layers and the menu and deletes them itself. The controller, the window registry and the parent
 * may each be null, and the command that needs the missing one then does nothing.
 */
#include "shell/toolbars/FileIcon.h"

#include "ecu/device/QuorTuneControllerIF.h"
#include "toolkit/drawing/wxBitmapLayer.h"
#include "shell/gui/ConfigPages.h"
#include "shell/gui/FirmwareInfoDialog.h"
#include "shell/gui/GeneralConfigFrame.h"
#include "shell/gui/QuorAboutDialog.h"
#include "shell/gui/WindowReg.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/log.h>
#include <wx/menu.h>

// The event table below copies these ids when it is initialised. Statics of one source file are
// initialised from top to bottom, so the ids must stay defined above the table.
const int FileIcon::ID_FIRMWARE_INFO = wxNewId();
const int FileIcon::ID_ABOUT = wxNewId();
const int FileIcon::ID_DEFAULT_PROTOCOL = wxNewId();
const int FileIcon::ID_MINIMIZE = wxNewId();
const int FileIcon::ID_EXIT = wxNewId();

wxBEGIN_EVENT_TABLE(FileIcon, QuorToolIconBase)
    EVT_LEFT_DOWN(FileIcon::OnLeftDown)
    EVT_LEFT_UP(FileIcon::OnLeftUp)
    EVT_MENU(FileIcon::ID_FIRMWARE_INFO, FileIcon::OnFirmwareInfo)
    EVT_MENU(FileIcon::ID_ABOUT, FileIcon::OnAbout)
    EVT_MENU(FileIcon::ID_DEFAULT_PROTOCOL, FileIcon::OnDefaultProtocol)
    EVT_MENU(FileIcon::ID_MINIMIZE, FileIcon::OnMinimize)
    EVT_MENU(FileIcon::ID_EXIT, FileIcon::OnExit)
wxEND_EVENT_TABLE()

FileIcon::FileIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : QuorToolIconBase(parent, id, bitmapDir, position, "file.png", wxSize(100, 100), wxNO_BORDER),
      m_parent(parent)
{
    {
        // Silences the log only for the two loads, so a missing picture file raises no message.
        wxLogNull quiet;
        m_normal = new wxBitmapLayer(0, bitmapDir + "file.png", wxBITMAP_TYPE_PNG);
        m_pressed = new wxBitmapLayer(0, bitmapDir + "file-down.png", wxBITMAP_TYPE_PNG);
    }
    m_menu = new wxMenu();
    m_menu->Append(ID_FIRMWARE_INFO, "Firmware Info", wxEmptyString);
    m_menu->Append(ID_ABOUT, "About", wxEmptyString);
    m_menu->Append(ID_DEFAULT_PROTOCOL, "Default protocol", wxEmptyString);
    m_menu->AppendSeparator();
    m_menu->Append(ID_MINIMIZE, "Minimize", wxEmptyString);
    m_menu->AppendSeparator();
    m_menu->Append(ID_EXIT, "Exit", wxEmptyString);
    m_userDialogMenu = new wxMenu();
    m_menu->AppendSubMenu(m_userDialogMenu, "Userdialog test", wxEmptyString);
}

FileIcon::~FileIcon()
{
    // The submenu goes with the menu it is attached to.
    delete m_menu;
    delete m_normal;
    delete m_pressed;
}

void FileIcon::initBitmap()
{
    setBitmap(m_normal);
}

void FileIcon::OnLeftDown(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void FileIcon::OnLeftUp(wxMouseEvent&)
{
    // The normal layer is put back before the menu opens, so the pressed one is no longer current
    // while the user chooses.
    m_layerHandler->setLayer(m_normal);
    Refresh(false);
    popUp(m_menu);
}

void FileIcon::OnFirmwareInfo(wxCommandEvent&)
{
    if (!m_controller)
        return;
    // The identity is fetched anew for each opening, and the dialog lives on the stack, so it is
    // gone when the handler returns.
    FirmwareInfoDialog dialog(this, m_controller->getFirmwareIdentity(), wxEmptyString, "Firmware Info");
    dialog.ShowModal();
}

void FileIcon::OnAbout(wxCommandEvent&)
{
    QuorAboutDialog* about = new QuorAboutDialog();
    about->Destroy();
}

GeneralConfigFrame* FileIcon::openDefaultProtocol()
{
    // The same page as the settings menu's, one new frame per call.
    GeneralConfigFrame* frame = showDefaultProtocolConfigDialog(this);
    frame->Raise();
    return frame;
}

void FileIcon::OnDefaultProtocol(wxCommandEvent&)
{
    // The returned frame is for callers that want to work with it; the menu command has no use for
    // it.
    openDefaultProtocol();
}

void FileIcon::OnMinimize(wxCommandEvent&)
{
    if (!m_windowReg)
        return;
    // The list is updated first, so that Minimize works from the current one.
    m_windowReg->UpdateList();
    m_windowReg->Minimize();
}

void FileIcon::OnExit(wxCommandEvent&)
{
    // The parent can veto this, so the program may keep running after Exit was chosen.
    if (m_parent)
        m_parent->Close(false);
}
