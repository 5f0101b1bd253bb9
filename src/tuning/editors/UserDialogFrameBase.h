#pragma once

#include "shell/gui/FileDropTarget.h"
#include "shell/gui/UserDialogFrameIF.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

class ConfigValidator;
class DialogsLayoutManager;
class SendBurnNotice;
class StaticControlPanel;
class StaticViewersController;
class SymbolMgr;
class wxActivateEvent;
class wxCloseEvent;
class wxKeyEvent;

// The top-level window of one user dialog: its content on top, the Refresh/Send/Burn row
// below, the keys that act on the content's controller, dropped files, the help topic, and a
// position and size kept per title in the layout store. Table editors also use it for
// windows of their own, without a layout store.
class UserDialogFrameBase : public wxFrame, public UserDialogFrameIF
{
public:
    // Validator and layout store are not owned; either may be null (no layout is kept then).
    UserDialogFrameBase(wxWindow* parent, ConfigValidator* validator, DialogsLayoutManager* layoutMgr);
    ~UserDialogFrameBase() override;

    // Sets the controller and puts the button row (StaticControlPanel bits) below the content.
    void addControlPanel(StaticViewersController* controller, int buttons);
    // From now on the Send and Burn of the frame's button row (its own, else the first in its
    // content), by button or key, say in the row what came of them. Windows that leave that to
    // the main window's notice (the table editors) do not call it.
    void tellSendBurnInRow();
    // The names the row gives the dialog's fields (symbol name, label, in the dialog's order).
    void setFieldLabels(SymbolMgr* symbols, std::vector<std::pair<wxString, wxString>> labels);
    // The controller's Send (StaticControlPanel::BUTTON_SEND) or Burn, told in the row.
    void sendOrBurn(int button);
    void setMenuId(int menuId) override { m_menuId = menuId; }
    int getMenuId() const { return m_menuId; }
    void setViewersController(StaticViewersController* controller) { m_stViewersCtrl = controller; }
    // The current controller, also for the buttons of the row already built.
    void setController(StaticViewersController* controller);
    // The frame's keys for the window and all its children; content that replaces content
    // after the frame is shown needs it.
    void connectKeys(wxWindow* window);
    StaticViewersController* getViewersController() const { return m_stViewersCtrl; }
    wxWindow* getControlPanel() const { return m_controlPanel; }

    // False without a store or a stored row; the stored size is dropped when it is too low for
    // the rows of a laid-out dialog.
    bool restoreLayout(const wxString& title);
    // Stored layout, or best size centred on the screen; then shown.
    void placeAndShow(const wxString& title);
    // Icon, title, keys of every window in the frame now, shown.
    void showFrame(const wxString& title);
    // Brings this dialog's topic into the help frame when that frame is open.
    void updateHelp() override;
    void restoreAndFocus() override;
    void destroyFrame() override { Destroy(); }
    void closeNow() override;

    // The viewers leave the data manager before the window goes.
    bool Destroy() override;

    void OnClose(wxCloseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    bool OnDropFiles(const wxArrayString& filenames);

    // The one window id that every frame's button row has.
    static int controlPanelId();
    // What the frame shows in place of its content while there is no configuration.
    static wxString noConfigurationText();
    // The content, or the notice in its place; the button row stays.
    void showConfiguration(bool present);
    bool showsNoConfiguration() const { return m_showsNoConfiguration; }

    ConfigValidator* m_configValidator;
    // Not owned (part of the content); none until a builder sets it.
    StaticViewersController* m_stViewersCtrl = nullptr;
    DialogsLayoutManager* m_layoutMgr;
    int m_menuId = 0;
    wxWindow* m_controlPanel = nullptr;

private:
    void storeLayout();
    void fitToNotice();
    // The panels between a row in the content and the frame take the row's new least size.
    void growParentsFor(wxWindow* row);
    // The row's Send and Burn go through the notice from now on.
    void tellSendBurnIn(StaticControlPanel* panel);

    std::unique_ptr<SendBurnNotice> m_sendBurnNotice;
    bool m_showsNoConfiguration = false;
    // The frame's own least size while the notice stands in for the content.
    wxSize m_leastWithContent = wxDefaultSize;

    wxDECLARE_EVENT_TABLE();
};

template <>
inline bool FileDropTarget<UserDialogFrameBase>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/,
                                                             const wxArrayString& filenames)
{
    return m_owner->OnDropFiles(filenames);
}
