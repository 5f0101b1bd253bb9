#include "shell/toolbars/TbTbGaugeGroup.h"

#include "foundation/common/GroupManagerException.h"
#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "toolkit/drawing/DrawHelper.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbGaugeGroup, QuorToolBarToolBase);

namespace
{
const char* const kGaugeGroupBar = "Gauge Groups";

// The manager throws when its store is closed or a group cannot be shown (it has told the
// user then); a click must not take the program down with it.
bool guardedGroupCall(const char* what, const std::function<void()>& call)
{
    try
    {
        call();
        return true;
    }
    catch (const GroupManagerException& e)
    {
        Logger::logMessage(0, "TbTbGaugeGroup::%s %s", what, e.getMessage());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "TbTbGaugeGroup::%s %s", what, e.GetMessage());
    }
    return false;
}
}

TbTbGaugeGroup::TbTbGaugeGroup(int toolId, FrameLayoutHandler* layoutHandler)
    : QuorToolBarToolBase(toolId), m_menu(std::make_unique<wxMenu>()), m_layoutHandler(layoutHandler)
{
    addStateFiles(STATE_SHOWN, "tbGaugeGroup48-on.png");
    addStateFiles(STATE_HIDDEN, "tbGaugeGroup48-off.png");
}

TbTbGaugeGroup::~TbTbGaugeGroup()
{
    unbindMenu();
}

void TbTbGaugeGroup::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_HIDDEN), getStateBitmap(STATE_HIDDEN));
    for (int code : {kGroupManagerCode, kGroupHiddenCode, kGroupShownCode})
        addNeed(code);
}

bool TbTbGaugeGroup::SendObject(int code, wxObject* object, const wxString& text)
{
    switch (code)
    {
    case kGroupManagerCode:
        attachManager(dynamic_cast<GaugeGroupManager*>(object));
        break;
    case kGroupShownCode:
        if (text == m_groupDesc.getName())
            setState(STATE_SHOWN, true);
        break;
    case kGroupHiddenCode:
        if (text == m_groupDesc.getName())
            setState(STATE_HIDDEN, true);
        break;
    default:
        break;
    }
    return true;
}

void TbTbGaugeGroup::attachManager(GaugeGroupManager* manager)
{
    m_gaugeGroupManager = manager;
    if (manager == nullptr)
        return;
    GaugeGroupDesc group;
    // Before a device names its stores (the window's first layout) there is nothing to find.
    auto* store = dynamic_cast<GaugeGroupManagerSQL*>(manager);
    if (store != nullptr && store->isDatabaseOpen())
        guardedGroupCall("attachManager", [&] {
            if (m_groupId >= 0)
                group = store->getGroupById(static_cast<int>(m_groupId));
        });
    m_groupDesc = group;
    loadStateBitmaps();
    drawGroupLabel();
    // Every icon starts dark; the next notice of its group corrects it.
    setState(STATE_HIDDEN, true);
    updateHelpTexts();
    applyHelp();
    m_groupId = -1;
    buildMenu();
}

wxString TbTbGaugeGroup::labelText(const wxString& shortName)
{
    wxString text = shortName;
    text.Replace(" ", "\n");
    return text;
}

wxSize TbTbGaugeGroup::measureLabel(const wxString& text)
{
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    if (lines.empty())
        return wxSize(0, 0);
    int width = 0;
    int height = 0;
    for (const wxString& line : lines)
    {
        const wxSize extent = DrawHelper::getPixelTextExtent(line);
        width = std::max(width, extent.GetWidth());
        height += extent.GetHeight();
    }
    return wxSize(width, height + kLabelLineGap * (static_cast<int>(lines.size()) - 1));
}

void TbTbGaugeGroup::drawLabel(wxBitmap& bitmap, const wxString& text, const wxPoint& topLeft, const wxColour& colour)
{
    if (!bitmap.IsOk())
        return;
    int y = topLeft.y;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        if (!line.empty())
            DrawHelper::drawPixelTextOnBitmap(bitmap, line, wxPoint(topLeft.x, y), colour, false);
        y += DrawHelper::getPixelTextExtent(line).GetHeight() + kLabelLineGap;
    }
}

void TbTbGaugeGroup::drawGroupLabel()
{
    if (getToolBar() == nullptr)
        return;
    const wxString text = labelText(m_groupDesc.getShortName());
    if (text.empty())
        return;
    const wxSize extent = measureLabel(text);
    const wxSize bitmapSize = getToolBar()->GetToolBitmapSize();
    const int y = bitmapSize.GetHeight() / 2 - extent.GetHeight() / 2;
    // Too wide a name starts at the left and is cut at the right edge.
    const int x = extent.GetWidth() > bitmapSize.GetWidth() ? 1 : bitmapSize.GetWidth() / 2 - extent.GetWidth() / 2;
    const wxColour black(0, 0, 0);
    const wxColour white(255, 255, 255);
    if (wxBitmap* dark = getStateBitmap(STATE_HIDDEN))
    {
        drawLabel(*dark, text, wxPoint(x + 1, y + 1), black);
        drawLabel(*dark, text, wxPoint(x, y), white);
    }
    if (wxBitmap* lit = getStateBitmap(STATE_SHOWN))
    {
        drawLabel(*lit, text, wxPoint(x + 1, y + 1), white);
        drawLabel(*lit, text, wxPoint(x, y), black);
    }
}

void TbTbGaugeGroup::updateHelpTexts()
{
    const wxString name = m_groupDesc.getName();
    const wxString hotKey = m_groupDesc.getHotkey();
    setLongHelp("Show/hide " + name);
    setShortHelp(name + "\nHotkey: " + (hotKey.empty() ? wxString("None") : hotKey));
}

void TbTbGaugeGroup::unbindMenu()
{
    if (m_menuBar != nullptr)
        for (int id : m_boundIds)
            m_menuBar->Unbind(wxEVT_COMMAND_MENU_SELECTED, &TbTbGaugeGroup::OnMenu, this, id);
    m_boundIds.clear();
}

void TbTbGaugeGroup::buildMenu()
{
    if (m_gaugeGroupManager == nullptr || getToolBar() == nullptr)
        return;
    // A manager handed over again gets a fresh menu rather than a second set of entries.
    unbindMenu();
    m_menu = std::make_unique<wxMenu>();
    m_menuBar = getToolBar();
    auto bind = [this](int id) {
        m_menuBar->Bind(wxEVT_COMMAND_MENU_SELECTED, &TbTbGaugeGroup::OnMenu, this, id);
        m_boundIds.push_back(id);
    };
    const wxString name = m_groupDesc.getName();
    m_groupsSubMenu = new wxMenu;
    if (wxMenu* groups = m_gaugeGroupManager->getGroupMenu())
    {
        const wxMenuItemList items = groups->GetMenuItems();
        for (const wxMenuItem* item : items)
        {
            if (item->GetSubMenu() != nullptr || item->IsSeparator())
                continue;
            const int id = wxNewId();
            wxMenuItem* radio = m_groupsSubMenu->AppendRadioItem(id, item->GetItemLabel(), wxEmptyString);
            bind(id);
            if (item->GetItemLabelText() == name)
                radio->Check(true);
        }
    }
    m_addIconId = wxNewId();
    m_removeIconId = wxNewId();
    m_stickId = wxNewId();
    m_menu->AppendSubMenu(m_groupsSubMenu, "Select a group", wxEmptyString);
    m_menu->AppendSeparator();
    wxMenuItem* stick = m_menu->AppendCheckItem(m_stickId, "Stick the group", wxEmptyString);
    auto* store = dynamic_cast<GaugeGroupManagerSQL*>(m_gaugeGroupManager);
    if (store != nullptr && store->isDatabaseOpen())
        guardedGroupCall("buildMenu", [&] { stick->Check(store->isSticked(name)); });
    m_menu->AppendSeparator();
    m_menu->Append(m_addIconId, "Add new icon", wxEmptyString);
    m_menu->Append(m_removeIconId, "Remove icon", wxEmptyString);
    for (int id : {m_stickId, m_removeIconId, m_addIconId})
        bind(id);
}

wxMenuItem* TbTbGaugeGroup::findGroupItem() const
{
    wxMenu* groups = m_gaugeGroupManager != nullptr ? m_gaugeGroupManager->getGroupMenu() : nullptr;
    if (groups == nullptr)
        return nullptr;
    const wxString name = m_groupDesc.getName();
    for (wxMenuItem* item : groups->GetMenuItems())
        if (item->GetSubMenu() == nullptr && !item->IsSeparator() && item->GetItemLabelText() == name)
            return item;
    return nullptr;
}

void TbTbGaugeGroup::OnTool(wxCommandEvent&)
{
    Logger::logMessage(0, "TbTbGaugeGroup::OnTool");
    if (m_gaugeGroupManager == nullptr)
        return;
    Logger::logMessage(0, "TbTbGaugeGroup::OnTool 2");
    wxMenuItem* item = findGroupItem();
    int result = 0;
    if (!guardedGroupCall("OnTool", [&] { result = m_gaugeGroupManager->showGroup(m_groupDesc.getName(), true); }))
        return;
    if (result == -1)
    {
        setState(STATE_HIDDEN, true);
        if (item != nullptr && item->IsCheckable())
            item->Check(false);
    }
    else if (result == 1)
    {
        setState(STATE_SHOWN, true);
        if (item != nullptr && item->IsCheckable())
            item->Check(true);
    }
    Logger::logMessage(0, "res = %i", result);
}

void TbTbGaugeGroup::OnToolR(wxCommandEvent&)
{
    if (getToolBar() != nullptr && m_menu)
        getToolBar()->PopupMenu(m_menu.get());
}

void TbTbGaugeGroup::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == m_addIconId)
    {
        Logger::logMessage(0, "TbTbGaugeGroup::OnMenu add");
        if (m_layoutHandler == nullptr)
            return;
        QuorToolBarToolBase* added =
            m_layoutHandler->addIconToToolBar(getToolBar(), kGaugeGroupBar, "GaugeGroup", -1, "Main");
        if (auto* icon = dynamic_cast<TbTbGaugeGroup*>(added))
            icon->attachManager(m_gaugeGroupManager);
    }
    else if (id == m_removeIconId)
    {
        Logger::logMessage(0, "TbTbGaugeGroup::OnMenu rem");
        if (m_layoutHandler == nullptr)
            return;
        // This handler runs inside the tool that goes: the removal waits until it returned.
        FrameLayoutHandler* handler = m_layoutHandler;
        wxWeakRef<wxToolBar> toolBar(getToolBar());
        const int toolId = getToolId();
        const int itemId = getItemId();
        handler->CallAfter([handler, toolBar, toolId, itemId] {
            if (toolBar != nullptr)
                handler->removeIconFromToolBar(toolBar.get(), kGaugeGroupBar, toolId, itemId);
        });
    }
    else if (id == m_stickId)
    {
        auto* store = dynamic_cast<GaugeGroupManagerSQL*>(m_gaugeGroupManager);
        wxMenuItem* stick = m_menu ? m_menu->FindItem(m_stickId) : nullptr;
        if (store != nullptr && stick != nullptr)
            guardedGroupCall("OnMenu", [&] { store->setSticked(m_groupDesc.getName(), stick->IsChecked()); });
    }
    else if (m_groupsSubMenu != nullptr && m_groupsSubMenu->FindItem(id) != nullptr)
    {
        auto* store = dynamic_cast<GaugeGroupManagerSQL*>(m_gaugeGroupManager);
        if (store == nullptr)
            return;
        const wxString name = m_groupsSubMenu->FindItem(id)->GetItemLabelText();
        GaugeGroupDesc group;
        if (!guardedGroupCall("OnMenu", [&] { group = store->getGroupWhere("name", name); }))
            return;
        setGroup(group);
        if (group.getId() > 0 && m_layoutHandler != nullptr)
            m_layoutHandler->SetToolBarIconParam(wxString::Format("%i", group.getId()), getItemId());
    }
}

void TbTbGaugeGroup::setGroup(const GaugeGroupDesc& group)
{
    if (m_gaugeGroupManager == nullptr)
        return;
    const bool wasShown = getState() == STATE_SHOWN;
    if (wasShown)
        guardedGroupCall("setGroup", [&] { m_gaugeGroupManager->hideGroup(m_groupDesc.getName(), true); });
    m_groupDesc = group;
    loadStateBitmaps();
    drawGroupLabel();
    if (wasShown)
        guardedGroupCall("setGroup", [&] { m_gaugeGroupManager->showGroup(m_groupDesc.getName(), true); });
    else
        setState(STATE_HIDDEN, true);
    updateHelpTexts();
    applyHelp();
}
