#pragma once

#include "formats/expressions/RPNParser.h"
#include "viewers/grids/DialogLinkTarget.h"
#include "shell/gui/UserDialogBase.h"
#include "shell/gui/UserDialogStepIF.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <set>

class CommandRequestBase;
class ConfigValidator;
class GaugeDescManager;
class MTConfigData;
class RTDataMgrFacade;
class STDataMgrFacade;
class UserDialogFrameFactoryIF;
class UserDialogFrameIF;
class wxMenuBar;
class wxObject;
class wxWindow;

// Turns the firmware description's menus into menus of the main window's bar and owns what
// happens to the dialogs they open: one frame per menu item, brought forward when asked for
// again; closing, forgetting frames that close themselves, stepping to the neighbour in menu
// order; enabling items by their conditions; and after a new description closing all,
// rebuilding the menus and reopening what was open. The frames are built by a factory of the
// area above (setFrameFactory); without one no dialog opens.
class UserDialogManager : public wxEvtHandler, public UserDialogBase, public UserDialogStepIF, public DialogLinkTarget
{
public:
    // firstMenuPosition -1 means 2, after the main window's own first menus.
    UserDialogManager(wxWindow* mainFrame, MTConfigData* description, STDataMgrFacade* stDataMgr,
                      RTDataMgrFacade* rtDataMgr, CommandRequestBase* commands, wxMenuBar* menuBar,
                      GaugeDescManager* gaugeDescManager, const wxString& firmwareVersion, int firstMenuPosition);
    // Closes the open frames at once (they must not outlive the services they use); leaves the
    // inserted menus alone.
    ~UserDialogManager() override;
    UserDialogManager(const UserDialogManager&) = delete;
    UserDialogManager& operator=(const UserDialogManager&) = delete;

    // The address is the dialog's name, the target its parameters.
    void openLink(const wxString& address, const wxString& target) override;
    void showDialogByName(const wxString& name, const wxString& parameters) override;
    void updateMenuItems(wxMenuBar* menuBar) override;
    void unActivate(int menuId) override;
    void changeToPreviousDialog(const wxString& dialogName) override;
    void changeToNextDialog(const wxString& dialogName) override;
    bool hasNextDialog(const wxString& dialogName) override;
    bool hasPreviousDialog(const wxString& dialogName) override;

    void buildMenus(wxMenuBar* menuBar, int firstPosition);
    void removeMenus(wxMenuBar* menuBar);
    void setFirmwareVersion(const wxString& version) { m_firmwareVersion = version; }
    void showDialog(int menuId);
    void closeDialog(int menuId, bool needRestore);
    void closeAllDialog();
    void restoreDialogs();
    // False for a kind nothing can build.
    bool createDialogFrame(wxObject* descriptor);

    // Owned from now on.
    void setFrameFactory(UserDialogFrameFactoryIF* factory);
    UserDialogFrameFactoryIF* getFrameFactory() const { return m_frameFactory.get(); }

    void OnMenuCommand(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    CommandRequestBase* getCommandRequest() const { return m_commandTarget; }
    wxWindow* getParentWindow() const { return m_parentWindow; }
    MTConfigData* getConfigData() const { return m_configData; }
    STDataMgrFacade* getDataMgr() const { return m_dataMgr; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    GaugeDescManager* getGaugeDescManager() const { return m_gaugeDescMgr; }
    wxMenuBar* getMenuBar() const { return m_menuBar; }
    const wxString& getFirmwareVersion() const { return m_firmwareVersion; }
    int getMenuUpdateCount() const { return m_menuUpdates; }
    ConfigValidator* getConfigValidator() const { return m_configValidator.get(); }
    // For checks: the navigation order, the open frames, the names kept for restoring.
    const wxArrayInt& getMenuIds() const { return m_menuIds; }
    UserDialogFrameIF* getOpenFrame(int menuId) const;
    // Whether the window is one of the open dialogs' frames, which this manager destroys.
    bool holdsFrame(const wxWindow* window) const;
    const std::set<wxString>& getRestoreNames() const { return m_restoreNames; }
    int getMenuId(const wxString& dialogName) const;
    const wxArrayString& getMenuTitles() const { return m_menuTitles; }
    const wxArrayString& getPendingParams() const { return m_dialogParams; }

    // The navigation timer's id, the same for every manager of the run.
    static int timerId();

private:
    void stepTo(const wxString& dialogName, bool next);
    wxObject* dialogDescriptor(int menuId) const;

    wxWindow* m_parentWindow;
    wxArrayString m_dialogParams;
    RPNParser m_parser;
    wxArrayString m_menuTitles;
    MTConfigData* m_configData;
    STDataMgrFacade* m_dataMgr;
    RTDataMgrFacade* m_rtDataMgr;
    CommandRequestBase* m_commandTarget;
    GaugeDescManager* m_gaugeDescMgr;
    wxString m_firmwareVersion;
    // The items that open a dialog. Their descriptions are looked up by name when chosen: the
    // description is read again when a log opens, before the menus are built anew.
    std::set<int> m_dialogMenuIds;
    std::map<wxString, int> m_menuIdsByName;
    std::map<int, wxString> m_namesByMenuId;
    std::unique_ptr<UserDialogFrameFactoryIF> m_frameFactory;
    UserDialogFrameIF* m_currentFrame = nullptr;
    std::map<int, UserDialogFrameIF*> m_openDialogs;
    wxMenuBar* m_menuBar = nullptr;
    wxArrayInt m_menuIds;
    std::set<wxString> m_restoreNames;
    wxTimer m_timer;
    int m_pendingMenuId = 0;
    std::unique_ptr<ConfigValidator> m_configValidator;
    int m_menuUpdates = 0;
};
