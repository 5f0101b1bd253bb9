#pragma once

#include "shell/toolbars/QuorToolIconBase.h"

class GeneralConfigFrame;
class QuorTuneControllerIF;
class WindowReg;
class wxBitmapLayer;
class wxMenu;

// An icon with a menu of program-level commands: the firmware identity, the About box, the
// frame of the default protocol, hiding the program's windows and closing the parent.
class FileIcon : public QuorToolIconBase
{
public:
    static const int ID_FIRMWARE_INFO;
    static const int ID_ABOUT;
    static const int ID_DEFAULT_PROTOCOL;
    static const int ID_MINIMIZE;
    static const int ID_EXIT;

    FileIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);
    ~FileIcon() override;

    void initBitmap() override;
    void setController(QuorTuneControllerIF* controller) { m_controller = controller; }
    void setWindowReg(WindowReg* registry) { m_windowReg = registry; }

    wxMenu* getMenu() const { return m_menu; }
    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }
    // The frame of "Default protocol", as each choice of the command opens a new one.
    GeneralConfigFrame* openDefaultProtocol();

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnFirmwareInfo(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnDefaultProtocol(wxCommandEvent& event);
    void OnMinimize(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

private:
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;
    wxMenu* m_menu = nullptr;
    wxMenu* m_userDialogMenu = nullptr;
    wxWindow* m_parent = nullptr;
    WindowReg* m_windowReg = nullptr;
    QuorTuneControllerIF* m_controller = nullptr;

    wxDECLARE_EVENT_TABLE();
};
