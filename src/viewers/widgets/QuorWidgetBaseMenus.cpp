// QuorWidgetBase, split by concern: the context menu with its data, descriptor, theme, group and duplicate items.
#include "viewers/widgets/QuorWidgetBase.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/QuorWidgetBaseEditorBase.h"
#include "viewers/widgets/SizePosDialog.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

// Builds the widget's context menu and carries out what is picked from it. Symbol, descriptor,
// modify and duplicate items get a fresh id, which is bound to a handler and, where the handler
// must know which item was meant, noted in a map or a target list. The handler finds the choice by
// the event's id, changes the widget and passes the change on to the group manager. The ids and
// their meanings are valid from createContextMenu until releaseMenuIds, so the release has to wait
// until the pick has been handled.
void QuorWidgetBase::breakMenuColumn(wxMenu* menu)
{
    menu->Break();
}

// Binds a handler for the open menu and remembers the pair, because Disconnect finds the binding
// only with the same id, event type and function.
void QuorWidgetBase::bindMenuId(int id, wxObjectEventFunction function)
{
    Connect(id, wxEVT_COMMAND_MENU_SELECTED, function);
    m_boundMenuIds.emplace_back(id, function);
}

void QuorWidgetBase::releaseMenuIds()
{
    // Ids of a closed menu never come back, so their bindings and meanings go with it.
    for (const auto& bound : m_boundMenuIds)
        Disconnect(bound.first, wxEVT_COMMAND_MENU_SELECTED, bound.second);
    // The duplicate targets are not dropped here; they stay until createDuplicateMenu replaces
    // them.
    m_boundMenuIds.clear();
    m_descriptorMenuIds.clear();
    m_symbolMenuIds.clear();
    m_themeMenuIds.clear();
}

wxMenu* QuorWidgetBase::createContextMenu()
{
    // What the last menu bound is of no use to this one.
    releaseMenuIds();
    auto* menu = new wxMenu;
    buildContextMenu(menu);
    // The concrete kind's items come after the common ones and before the group commands, which
    // appear in edit mode only.
    createWidgetMenu(menu);
    if (isEditMode())
        appendGroupMenu(menu);
    return menu;
}

void QuorWidgetBase::OnRightDown(wxMouseEvent& event)
{
    // A press on the widget's rectangle but outside its shape belongs to what lies behind, so the
    // carrier parent gets it and no menu opens.
    if (!hitsShape(event.GetPosition()))
    {
        passToCarrier(event);
        return;
    }
    if (wxWindow::FindFocus() != this)
        SetFocus();
    wxMenu* menu = createContextMenu();
    // PopupMenu returns after the menu has closed and the pick has been handled. Only then may the
    // menu be deleted and its ids released, as the handlers still look the ids up.
    PopupMenu(menu, event.GetPosition());
    event.Skip();
    delete menu;
    releaseMenuIds();
}

void QuorWidgetBase::buildContextMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    appendDataMenu(menu);
    appendDescriptorMenu(menu);
    // Both calls above add nothing when their flag is off; the separator is left out when neither
    // added an item.
    if (m_showDataMenu || m_showDescriptorMenu)
        menu->AppendSeparator();
    if (m_showThemeMenu)
    {
        // The theme table in use decides which item is marked; the stored name counts only while
        // no table has been applied.
        const wxString current = m_theme != nullptr ? m_theme->m_name : getThemeName();
        wxMenu* themes = ThemesHelper::createThemesMenu(m_themes, this, wxCommandEventHandler(QuorWidgetBase::OnThemeMenuItem),
                                                        nullptr, current, wxEmptyString, nullptr);
        // The helper bound the items; they are unbound with the rest when the menu closes.
        for (wxMenuItem* item : themes->GetMenuItems())
        {
            // Only recorded, not connected a second time. The function must be the one given to
            // the helper, or releaseMenuIds would not find the binding.
            m_boundMenuIds.emplace_back(item->GetId(), wxCommandEventHandler(QuorWidgetBase::OnThemeMenuItem));
            m_themeMenuIds[item->GetId()] = item->GetItemLabelText();
        }
        menu->Append(wxID_ANY, wxS("Themes"), themes);
    }
    const GaugeProperties& record = getGroupProperties();
    // An id of -1 marks a gauge without a stored record: it gets a close item, the others a title
    // naming their group and hotkey.
    if (record.id == -1)
    {
        menu->AppendSeparator();
        menu->Append(getCloseId(), wxS("Close window"));
    }
    else
    {
        // The member name goes before the record's hotkey. With group "Engine" and hotkey "F5" the
        // title reads "Engine (hotkey: F5)".
        const wxString hotKey = !m_memberName.empty() ? m_memberName : record.hotkey;
        menu->SetTitle(record.groupName + wxS(" (hotkey: ") + hotKey + wxS(")"));
    }
}

// Offers the known symbols in one submenu for each symbol group. Without a descriptor store the
// submenu is still added, but empty.
void QuorWidgetBase::appendDataMenu(wxMenu* menu)
{
    if (!m_showDataMenu || menu == nullptr)
        return;
    auto* data = new wxMenu;
    m_symbolEntries.clear();
    m_symbolMenuIds.clear();
    if (m_descManager != nullptr)
    {
        m_descManager->getKnownSymbols(m_symbolEntries);
        wxArrayString groups;
        m_descManager->getSymbolGroups(groups);
        for (const wxString& groupName : groups)
        {
            auto* group = new wxMenu;
            std::vector<GaugeSymbolRecord> records;
            m_descManager->getSymbolsOfGroup(groupName, records);
            for (size_t k = 0; k < records.size(); ++k)
            {
                // Breaks before items 0, 20, 40 and so on, so 45 symbols stand in columns of 20,
                // 20 and 5.
                if (k % 20 == 0)
                    breakMenuColumn(group);
                const int id = wxNewId();
                group->Append(id, records[k].title, wxEmptyString, wxITEM_CHECK);
                // The title is only what the user reads; the handler needs the symbol's name, so
                // that is kept under the id.
                m_symbolMenuIds[id] = records[k].name;
                bindMenuId(id, wxCommandEventHandler(QuorWidgetBase::OnDataMenuItem));
            }
            data->Append(wxID_ANY, groupName, group);
        }
    }
    // One index for each known symbol, in order: three entries give 0, 1, 2.
    m_gaugeIdList.Clear();
    for (size_t j = 0; j < m_symbolEntries.size(); ++j)
        m_gaugeIdList.Add(static_cast<int>(j));
    if (findSymbol() != nullptr)
    {
        // The search by label and the check by id both reach into the group submenus, so the
        // current symbol is marked inside its group.
        const int found = data->FindItem(getTitle());
        if (found != 0 && found != wxNOT_FOUND)
            data->Check(found, true);
    }
    menu->Append(wxID_ANY, wxS("Change Gauge Data To"), data);
}

void QuorWidgetBase::appendDescriptorMenu(wxMenu* menu)
{
    if (!m_showDescriptorMenu || menu == nullptr)
        return;
    auto* descriptors = new wxMenu;
    // Only descriptors of the bound symbol's type can be chosen. Without a store the type is
    // empty, which disables each descriptor that has a type.
    const wxString type = m_descManager != nullptr ? m_descManager->getSymbolType(getSymbolName()) : wxString();
    if (m_descriptorList != nullptr)
    {
        for (size_t i = 0; i < m_descriptorList->size(); ++i)
        {
            if (i % 20 == 0)
                breakMenuColumn(descriptors);
            QUORGaugeDesc* descriptor = (*m_descriptorList)[i];
            const int id = wxNewId();
            wxMenuItem* item = descriptors->Append(id, descriptor->getName(), wxEmptyString, wxITEM_RADIO);
            // The position in m_descriptorList is kept, since selectDescriptor takes an index. It
            // is noted for disabled items too, though these get no handler.
            m_descriptorMenuIds[id] = static_cast<int>(i);
            if (descriptor->getType() == type)
            {
                bindMenuId(id, wxCommandEventHandler(QuorWidgetBase::OnDescriptorMenuItem));
                item->Enable(true);
            }
            else
            {
                item->Enable(false);
            }
            // m_defGaugeId is compared as an index into the same list, not as an id of a gauge.
            if (static_cast<int>(i) == m_defGaugeId)
                item->Check(true);
        }
    }
    menu->Append(wxID_ANY, wxS("Change Gauge Descriptor To"), descriptors);
    const int modifyId = wxNewId();
    menu->Append(modifyId, wxS("Modifiy Descriptor"));
    bindMenuId(modifyId, wxCommandEventHandler(QuorWidgetBase::OnModifyDescriptor));
}

void QuorWidgetBase::appendGroupMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    const bool stored = getGroupProperties().id != -1;
    if (m_showThemeMenu)
        menu->AppendSeparator();
    if (!stored)
    {
        menu->Append(getCloseId(), wxS("Close window"));
    }
    else
    {
        menu->Append(wxID_ANY, wxS("add"), buildAddGaugeMenu());
        appendRemoveItem(menu);
        appendSaveLayoutItem(menu);
        menu->AppendSeparator();
        wxMenuItem* focus = menu->Append(createFocusItem());
        // The focus widget is known by its window id, not by the id of its stored record.
        focus->Check(m_groupManager != nullptr && m_groupManager->getFocusWidgetId() == GetId());
    }
    menu->AppendSeparator();
    menu->Append(getSizeAndPositionId(), wxS("Set Size and Positons"));
    if (stored)
    {
        menu->AppendSeparator();
        menu->Append(wxID_ANY, wxS("Duplicate to..."), createDuplicateMenu());
    }
}

// Offers the eight neighbouring places. dx and dy are steps in screen directions, where y grows
// downwards: "Bottom" is 0, 1 and "Left-top" is -1, -1.
wxMenu* QuorWidgetBase::createDuplicateMenu()
{
    struct Side
    {
        const char* label;
        int dx;
        int dy;
        const char* image;
    };
    static const Side sides[] = {
        {"Right", 1, 0, "rects_right.png"},          {"Bottom", 0, 1, "rects_bottom.png"},
        {"Left", -1, 0, "rects_left.png"},           {"Top", 0, -1, "rects_top.png"},
        {"Left-top", -1, -1, "rects_left-top.png"},  {"Left-bottom", -1, 1, "rects_left-bottom.png"},
        {"Right-top", 1, -1, "rects_right-top.png"}, {"Right-bottom", 1, 1, "rects_right-bottom.png"},
    };
    // The widget owns the targets, not the menu; OnDuplicateMenuItem searches this list for the
    // picked id.
    m_duplicateTargets.clear();
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    for (const Side& side : sides)
        m_duplicateTargets.push_back(std::make_unique<DuplicateTarget>(wxNewId(), side.dx, side.dy,
                                                                       icons + side.image, side.label));
    auto* menu = new wxMenu;
    for (const auto& target : m_duplicateTargets)
    {
        target->createMenuItem(menu);
        bindMenuId(target->id, wxCommandEventHandler(QuorWidgetBase::OnDuplicateMenuItem));
    }
    return menu;
}

void QuorWidgetBase::duplicateTo(const DuplicateTarget& target)
{
    wxWindow* frame = getFrameWindow();
    if (frame == nullptr || m_groupManager == nullptr)
        return;
    // The place is worked out from the frame window's rectangle, while the size recorded below is
    // the widget's own.
    const wxPoint position = target.targetPosition(frame->GetPosition(), frame->GetSize());
    const GaugeProperties& own = getGroupProperties();
    // The source's id is not copied, so the new record does not pass for the stored gauge it came
    // from.
    GaugeProperties copy;
    copy.groupName = own.groupName;
    copy.x = position.x;
    copy.y = position.y;
    copy.width = GetSize().GetWidth();
    copy.height = GetSize().GetHeight();
    copy.name = own.name;
    copy.type = own.type;
    copy.theme = m_theme != nullptr ? m_theme->m_name : getThemeName();
    copy.descriptor = getDescriptorName();
    GaugeProperties handed(copy);
    m_groupManager->createGauge(handed);
}

void QuorWidgetBase::OnDataMenuItem(wxCommandEvent& event)
{
    const auto found = m_symbolMenuIds.find(event.GetId());
    if (found == m_symbolMenuIds.end())
        return;
    const wxString name = found->second;
    {
        // A worker's refresh reads the name under this lock. It is held for the assignment only,
        // not for the descriptor lookup and redraw that follow.
        wxMutexLocker lock(m_pendingLock);
        getGroupProperties().name = name;
    }
    selectDescriptor(findDescriptorIndex(name));
    // Picking the symbol that is already bound asks for no new binding.
    if (m_boundSymbolName != name)
        m_rebind = true;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    updateWidget();
    if (m_carrierParent != nullptr)
    {
        m_carrierParent->SetName(name);
        m_carrierParent->Refresh(false);
    }
    const int gaugeId = getGroupProperties().id;
    if (m_groupManager != nullptr)
        m_groupManager->setGaugeSymbol(gaugeId, name);
    // The new symbol may have brought another descriptor, so that choice is recorded and passed on
    // along with the name.
    getGroupProperties().descriptor = getDescriptorName();
    if (m_groupManager != nullptr)
        m_groupManager->setGaugeDescriptor(gaugeId, getGroupProperties().descriptor);
    // No value of the new symbol has arrived yet: shown as missing, not as a reading of 0.
    m_valueValid = false;
    // Called directly and not through takeValue, which would judge the validity anew from the
    // number and undo the line above.
    SetValue(0.0);
}

void QuorWidgetBase::OnDescriptorMenuItem(wxCommandEvent& event)
{
    const auto found = m_descriptorMenuIds.find(event.GetId());
    // An id without an entry, or a negative index, selects descriptor 0.
    selectDescriptor(found != m_descriptorMenuIds.end() ? static_cast<unsigned>(std::max(0, found->second)) : 0u);
    updateWidget();
    Refresh(false);
    // Comes after the selection, because the name is read from the descriptor now in use.
    storeDescriptorChoice(getDescriptorName());
}

void QuorWidgetBase::OnModifyDescriptor(wxCommandEvent& /*event*/)
{
    // Null lets the editor open on the widget's own descriptor. The call does not wait for the
    // dialog.
    if (m_editor != nullptr)
        m_editor->edit(nullptr);
}

void QuorWidgetBase::OnThemeMenuItem(wxCommandEvent& event)
{
    wxString name;
    const auto found = m_themeMenuIds.find(event.GetId());
    if (found != m_themeMenuIds.end())
    {
        // Items of the context menu are found in the map; for an id not in it, the label is read
        // from the menu that sent the event.
        name = found->second;
    }
    else if (auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu))
    {
        if (wxMenuItem* item = menu->FindItem(event.GetId()))
            name = item->GetItemLabelText();
    }
    // Without a name neither the theme in use nor the stored one changes.
    if (name.empty())
        return;
    applyTheme(getTheme(name));
    setThemeName(name);
}

void QuorWidgetBase::OnSetSizeAndPosition(wxCommandEvent& /*event*/)
{
    // The dialog shows and sets the frame window's place and size, not those of the widget inside
    // it; cancelling leaves both as they were.
    wxWindow* frame = getFrameWindow();
    if (frame == nullptr)
        return;
    SizePosDialog dialog(this);
    const wxPoint position = frame->GetPosition();
    const wxSize size = frame->GetSize();
    dialog.setValues(position.x, position.y, size.GetWidth(), size.GetHeight());
    if (dialog.ShowModal() == wxID_OK)
        dialog.apply(frame);
}

void QuorWidgetBase::OnDuplicateMenuItem(wxCommandEvent& event)
{
    for (const auto& target : m_duplicateTargets)
    {
        if (target->id == event.GetId())
        {
            duplicateTo(*target);
            return;
        }
    }
}
