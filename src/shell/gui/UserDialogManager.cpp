/*
 * Turns the description's user menus into menu items and keeps at most one open frame per item. A
 * menu command, a link, a step to a neighbour or a restore all end in showDialog, which focuses
 * the open frame or has the factory build one. Item names and menu ids are tied together by
 * lookups that buildMenus refills, so it must run before a dialog can be found. Open frames are
 * tracked by id, while the dialogs to bring back are remembered by name.
 */
#include "shell/gui/UserDialogManager.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "formats/description/EditorEntry.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/UserMenuList.h"
#include "shell/gui/ConfigValidator.h"
#include "shell/gui/UserDialogFrameFactoryIF.h"
#include "shell/gui/UserDialogFrameIF.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <utility>

namespace
{
// Managers share this id; the owner given to each timer decides which of them gets the event.
const int kTimerId = wxNewId();
// An item of this name becomes a separator line and gets no id, so the lookups and the stepping
// pass over it.
const wxString kSeparator = "std_separator";
}

int UserDialogManager::timerId()
{
    return kTimerId;
}

UserDialogManager::UserDialogManager(wxWindow* mainFrame, MTConfigData* description, STDataMgrFacade* stDataMgr,
                                     RTDataMgrFacade* rtDataMgr, CommandRequestBase* commands, wxMenuBar* menuBar,
                                     GaugeDescManager* gaugeDescManager, const wxString& firmwareVersion,
                                     int firstMenuPosition)
    : m_parentWindow(mainFrame),
      m_configData(description),
      m_dataMgr(stDataMgr),
      m_rtDataMgr(rtDataMgr),
      m_commandTarget(commands),
      m_gaugeDescMgr(gaugeDescManager),
      m_firmwareVersion(firmwareVersion)
{
    // The id has to match the one in the Bind call below, or OnTimer would never run.
    m_timer.SetOwner(this, kTimerId);
    // Menu commands of the window reach the manager before the window's own table.
    if (m_parentWindow)
        m_parentWindow->PushEventHandler(this);
    buildMenus(menuBar, firstMenuPosition);
    m_menuBar = menuBar;
    Bind(wxEVT_TIMER, &UserDialogManager::OnTimer, this, kTimerId);
    m_configValidator = std::make_unique<ConfigValidator>();
}

UserDialogManager::~UserDialogManager()
{
    // Stopped first, so that a step still waiting in the timer cannot open a frame during the
    // teardown.
    m_timer.Stop();
    // Left to the window, an open frame would go after the layout store and the data manager
    // its viewers are registered with.
    const std::map<int, UserDialogFrameIF*> open = std::move(m_openDialogs);
    // The loop walks the local map: a frame that reports back through unActivate while closing
    // then changes the emptied member and not the map being walked.
    m_openDialogs.clear();
    for (const auto& entry : open)
        entry.second->closeNow();
    // Removed wherever it sits in the chain: a handler pushed later must stay.
    if (m_parentWindow)
        m_parentWindow->RemoveEventHandler(this);
}

void UserDialogManager::setFrameFactory(UserDialogFrameFactoryIF* factory)
{
    // Ownership passes to the manager, so the caller must not delete the factory.
    m_frameFactory.reset(factory);
}

void UserDialogManager::openLink(const wxString& address, const wxString& target)
{
    showDialogByName(address, target);
}

// Fills three lookups along with the menus: name to id, id to name, and the ids in menu order,
// which the stepping uses. They are emptied even when there is no menu bar or description, so old
// names then find nothing.
void UserDialogManager::buildMenus(wxMenuBar* menuBar, int firstPosition)
{
    m_namesByMenuId.clear();
    m_menuIdsByName.clear();
    m_menuIds.clear();
    if (!menuBar || !m_configData)
        return;
    // -1 asks for the default place, which is third in the bar.
    if (firstPosition == -1)
        firstPosition = 2;
    const UserMenuList& menus = m_configData->m_userMenus;
    for (size_t i = 0; i < menus.getCount(); ++i)
    {
        const UserMenu& userMenu = *menus.getMenu(i);
        // The window's own menu of that title wins; it is never taken out either.
        if (menuBar->FindMenu(userMenu.name) != wxNOT_FOUND)
            continue;
        auto* menu = new wxMenu;
        for (const UserMenuItem& item : userMenu.items)
        {
            if (item.name == kSeparator)
            {
                menu->AppendSeparator();
                continue;
            }
            const int id = wxNewId();
            menu->Append(id, item.label, item.label);
            Bind(wxEVT_MENU, &UserDialogManager::OnMenuCommand, this, id);
            // Should two items carry the same name, the later one answers for it here, while
            // m_namesByMenuId keeps both ids.
            m_menuIdsByName[item.name] = id;
            m_namesByMenuId[id] = item.name;
            m_menuIds.Add(id);
            // Only an item whose name leads to a descriptor enters m_dialogMenuIds. The others
            // start disabled, and dialogDescriptor refuses them even if a condition enables them
            // later.
            const auto entry = m_configData->m_editorIndex.find(item.name);
            if (entry == m_configData->m_editorIndex.end() || !entry->second || !entry->second->descriptor)
                menu->Enable(id, false);
            else
                m_dialogMenuIds.insert(id);
        }
        // The position counts skipped menus too, so it may pass the end of the bar. With
        // firstPosition 2, i at 3 and four menus present, 5 is cut to 4 and the menu goes last.
        const size_t position = std::min(size_t(firstPosition) + i, menuBar->GetMenuCount());
        menuBar->Insert(position, menu, userMenu.name);
        // Only menus inserted here are noted, which is how removeMenus spares the window's own.
        m_menuTitles.Add(userMenu.name);
    }
}

void UserDialogManager::removeMenus(wxMenuBar* menuBar)
{
    if (menuBar)
    {
        for (const wxString& title : m_menuTitles)
        {
            // Searched afresh for each title, since every removal shifts the menus behind it.
            const int index = menuBar->FindMenu(title);
            // Remove gives the menu back to the caller, so it has to be deleted here.
            if (index != wxNOT_FOUND)
                delete menuBar->Remove(size_t(index));
        }
    }
    m_menuTitles.clear();
    // With this set empty, no id yields a descriptor, so nothing new opens until buildMenus runs
    // again.
    m_dialogMenuIds.clear();
}

void UserDialogManager::updateMenuItems(wxMenuBar* menuBar)
{
    // Counted ahead of the checks, so a call without a menu bar counts as well.
    ++m_menuUpdates;
    if (!menuBar || !m_configData)
        return;
    const UserMenuList& menus = m_configData->m_userMenus;
    for (size_t i = 0; i < menus.getCount(); ++i)
    {
        const UserMenu& userMenu = *menus.getMenu(i);
        for (const UserMenuItem& item : userMenu.items)
        {
            // An item without a condition keeps the state buildMenus gave it.
            if (item.name == kSeparator || item.condition.empty())
                continue;
            const int id = menuBar->FindMenuItem(userMenu.name, item.label);
            if (id == wxNOT_FOUND)
                continue;
            wxMenuItem* menuItem = menuBar->FindItem(id);
            if (!menuItem)
                continue;
            m_parser.setVariableData(m_dataMgr ? m_dataMgr->getWorkingModel() : nullptr);
            // A value that is not a number is not 0 either, so it enables.
            const double value = m_parser.calculateValue(item.condition);
            menuItem->Enable(!(value == 0.0));
        }
    }
}

// A second request for an open dialog only brings its frame back; any parameters sent with it are
// not applied.
void UserDialogManager::showDialog(int menuId)
{
    const auto open = m_openDialogs.find(menuId);
    if (open != m_openDialogs.end())
    {
        open->second->restoreAndFocus();
        return;
    }
    wxObject* descriptor = dialogDescriptor(menuId);
    if (!descriptor || !createDialogFrame(descriptor))
        return;
    // createDialogFrame has just stored the new frame in m_currentFrame. It must learn its id and
    // enter m_openDialogs, or the next request would build a second one.
    m_currentFrame->setMenuId(menuId);
    m_openDialogs[menuId] = m_currentFrame;
    const auto name = m_namesByMenuId.find(menuId);
    const wxString dialogName = name != m_namesByMenuId.end() ? name->second : wxString();
    // Remembers the dialog by name for closeAllDialog and restoreDialogs.
    m_restoreNames.insert(dialogName);
    m_currentFrame->updateHelp();
    Logger::logMessage(0, "UserDialogManager::showDialog() - menuId: %d, dialogId: %s", menuId, dialogName);
}

// Null for an id that is unknown, has no dialog, or whose name has left the description;
// showDialog then opens nothing.
wxObject* UserDialogManager::dialogDescriptor(int menuId) const
{
    const auto name = m_namesByMenuId.find(menuId);
    if (!m_configData || !m_dialogMenuIds.count(menuId) || name == m_namesByMenuId.end())
        return nullptr;
    const auto entry = m_configData->m_editorIndex.find(name->second);
    return entry != m_configData->m_editorIndex.end() && entry->second ? entry->second->descriptor : nullptr;
}

bool UserDialogManager::createDialogFrame(wxObject* descriptor)
{
    if (!m_frameFactory)
        return false;
    UserDialogFrameServices services;
    services.parent = m_parentWindow;
    services.validator = m_configValidator.get();
    services.dialogManager = this;
    services.description = m_configData;
    services.dataMgr = m_dataMgr;
    services.rtDataMgr = m_rtDataMgr;
    services.commandTarget = m_commandTarget;
    services.gaugeDescMgr = m_gaugeDescMgr;
    services.firmwareVersion = m_firmwareVersion;
    services.dialogParams = m_dialogParams;
    // The parameters belong to the one request that named them, never to a later frame.
    m_dialogParams.clear();
    UserDialogFrameIF* frame = m_frameFactory->createDialogFrame(descriptor, services);
    if (!frame)
        return false;
    // Its content decides its size, within the screen it opens on.
    if (auto* window = dynamic_cast<wxTopLevelWindow*>(frame))
        ScreenFit::fitContent(window);
    // Set only on success, so a failed request leaves the previous frame here.
    m_currentFrame = frame;
    return true;
}

void UserDialogManager::showDialogByName(const wxString& name, const wxString& parameters)
{
    // Drops leftovers first, so that a call without parameters passes none on. The text is split
    // at commas, and createDialogFrame copies the parts into the services.
    m_dialogParams.clear();
    if (!parameters.empty())
        Utils::tokenize(parameters, ",", m_dialogParams);
    const auto id = m_menuIdsByName.find(name);
    if (id != m_menuIdsByName.end())
        showDialog(id->second);
    // An open dialog or a name without a dialog takes none either.
    m_dialogParams.clear();
}

// needRestore decides whether the name stays in m_restoreNames: true for a close that
// restoreDialogs should undo, false for one that is final.
void UserDialogManager::closeDialog(int menuId, bool needRestore)
{
    const auto open = m_openDialogs.find(menuId);
    if (open == m_openDialogs.end())
        return;
    UserDialogFrameIF* frame = open->second;
    // Taken out before the frame is destroyed, so a request made meanwhile does not focus a frame
    // that is going.
    m_openDialogs.erase(open);
    frame->destroyFrame();
    const auto name = m_namesByMenuId.find(menuId);
    const wxString dialogName = name != m_namesByMenuId.end() ? name->second : wxString();
    if (!needRestore)
        m_restoreNames.erase(dialogName);
    Logger::logMessage(0, "UserDialogManager::closeDialog() - menuId: %d, dialogId: %s, needRestore: %d", menuId,
                       dialogName, int(needRestore));
}

// Forgets the frame without destroying it, and its dialog will not be restored. An id that is not
// open does no harm.
void UserDialogManager::unActivate(int menuId)
{
    m_openDialogs.erase(menuId);
    const auto name = m_namesByMenuId.find(menuId);
    const wxString dialogName = name != m_namesByMenuId.end() ? name->second : wxString();
    m_restoreNames.erase(dialogName);
    Logger::logMessage(0, "UserDialogManager::unActivate() - menuId: %d, dialogId: %s", menuId, dialogName);
}

void UserDialogManager::closeAllDialog()
{
    Logger::log(Logger::LEVEL_MESSAGE, "UserDialogManager::closeAllDialog()");
    // A copy is walked because a frame may call unActivate as it goes, which erases from the
    // member.
    const std::set<wxString> names = m_restoreNames;
    for (const wxString& name : names)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "\t" + name);
        const auto id = m_menuIdsByName.find(name);
        if (id != m_menuIdsByName.end())
            closeDialog(id->second, true);
    }
}

// Works by name because buildMenus hands out new ids each time: a dialog closed under one id is
// found again under another as long as its item name still exists.
void UserDialogManager::restoreDialogs()
{
    Logger::log(Logger::LEVEL_MESSAGE, "UserDialogManager::restoreDialogs()");
    std::set<wxString> gone;
    const std::set<wxString> names = m_restoreNames;
    for (const wxString& name : names)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "\t" + name);
        const auto id = m_menuIdsByName.find(name);
        // A name with an id stays remembered even if its frame cannot be built, so a later restore
        // tries again; a name without one is dropped after the loop.
        if (id != m_menuIdsByName.end())
            showDialog(id->second);
        else
            gone.insert(name);
    }
    for (const wxString& name : gone)
    {
        m_restoreNames.erase(name);
        Logger::log(Logger::LEVEL_MESSAGE, "UserDialogManager::restoreDialogs() - dialog removed: " + name);
    }
}

void UserDialogManager::changeToPreviousDialog(const wxString& dialogName)
{
    stepTo(dialogName, false);
}

void UserDialogManager::changeToNextDialog(const wxString& dialogName)
{
    stepTo(dialogName, true);
}

// Walks m_menuIds from the current item in the chosen direction, across menu borders. With ids
// 101, 102 and 103 and 102 disabled, the next step from 101 lands on 103. If no enabled item
// follows, the current dialog stays open.
void UserDialogManager::stepTo(const wxString& dialogName, bool next)
{
    const auto current = m_menuIdsByName.find(dialogName);
    if (current == m_menuIdsByName.end())
    {
        Logger::log(Logger::LEVEL_MESSAGE, wxString(next ? "UserDialogManager::changeToNextDialog()"
                                                         : "UserDialogManager::changeToPreviousDialog()") +
                                               " - cannot find menuitem for dialog: " + dialogName);
        return;
    }
    const int index = m_menuIds.Index(current->second);
    if (index == wxNOT_FOUND || !m_menuBar)
        return;
    const int count = int(m_menuIds.size());
    for (int i = next ? index + 1 : index - 1; next ? i < count : i >= 0; next ? ++i : --i)
    {
        const int id = m_menuIds[size_t(i)];
        wxMenuItem* item = m_menuBar->FindItem(id);
        if (!item || !item->IsEnabled())
            continue;
        // Closed only once a target is found. On a further round of the loop this does nothing, as
        // the dialog is no longer open.
        closeDialog(current->second, false);
        m_pendingMenuId = id;
        const auto open = m_openDialogs.find(id);
        if (open != m_openDialogs.end())
        {
            open->second->restoreAndFocus();
            return;
        }
        if (dialogDescriptor(id))
        {
            // The single shot lets the event loop run, where the destroyed frame can be deleted,
            // before OnTimer opens the pending dialog.
            m_timer.StartOnce(200);
            return;
        }
        const wxString text = next ? "Could not find dialog after the " + dialogName + " dialog"
                                   : "Could not find dialog before\nthe " + dialogName + " dialog";
        // Reached when a condition enabled an item that has no dialog; after the notice the search
        // goes on with the item beyond it.
        InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING_NOTICE, 3500, 1);
    }
}

// Goes by position alone, so a disabled item counts as a neighbour. Of three ids, indexes 0 and 1
// have a next one and index 2 has not.
bool UserDialogManager::hasNextDialog(const wxString& dialogName)
{
    const auto id = m_menuIdsByName.find(dialogName);
    if (id == m_menuIdsByName.end())
        return false;
    const int index = m_menuIds.Index(id->second);
    return index != wxNOT_FOUND && index != int(m_menuIds.size()) - 1;
}

bool UserDialogManager::hasPreviousDialog(const wxString& dialogName)
{
    const auto id = m_menuIdsByName.find(dialogName);
    if (id == m_menuIdsByName.end())
        return false;
    const int index = m_menuIds.Index(id->second);
    return index != wxNOT_FOUND && index != 0;
}

void UserDialogManager::OnMenuCommand(wxCommandEvent& event)
{
    showDialog(event.GetId());
}

void UserDialogManager::OnTimer(wxTimerEvent& /*event*/)
{
    // If the user opened the pending dialog during the wait, showDialog merely focuses it.
    showDialog(m_pendingMenuId);
}

UserDialogFrameIF* UserDialogManager::getOpenFrame(int menuId) const
{
    const auto open = m_openDialogs.find(menuId);
    return open != m_openDialogs.end() ? open->second : nullptr;
}

bool UserDialogManager::holdsFrame(const wxWindow* window) const
{
    // The frame interface does not derive from wxWindow, so each entry is cast across to the
    // window side before the pointers are compared.
    for (const auto& entry : m_openDialogs)
        if (dynamic_cast<const wxWindow*>(entry.second) == window)
            return true;
    return false;
}

int UserDialogManager::getMenuId(const wxString& dialogName) const
{
    const auto id = m_menuIdsByName.find(dialogName);
    return id != m_menuIdsByName.end() ? id->second : wxNOT_FOUND;
}
