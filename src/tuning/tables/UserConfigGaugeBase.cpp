/*
 * Lets a configuration editor be selected, dragged and moved by keys among the gauges of its group
 * while edit mode is on; otherwise mouse and key events pass on to normal handling. A press stores
 * the drag offset, motion moves the panel and tells the group how far, and the release clears the
 * offset. Other members receive those messages in onGroupCommand and follow if they are selected.
 * The title bar is optional, so each use of it tests for null.
 */
#include "tuning/tables/UserConfigGaugeBase.h"

#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/SelectableWidgetRendererAgg.h"
#include "viewers/widgets/TitleBarControl.h"
#include "viewers/widgets/WindowHelper.h"

#include <wx/settings.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(UserConfigGaugeBase, wxPanel);

wxBEGIN_EVENT_TABLE(UserConfigGaugeBase, wxPanel)
    EVT_KEY_DOWN(UserConfigGaugeBase::OnKeyDown)
    EVT_LEFT_DOWN(UserConfigGaugeBase::OnLeftDown)
    EVT_LEFT_UP(UserConfigGaugeBase::OnLeftUp)
    EVT_MOTION(UserConfigGaugeBase::OnMotion)
wxEND_EVENT_TABLE()

namespace
{
// Ids travel as integers, "target_id" as the text "0" from the senders here.
long userGaugeCommandId(const wxVariantHash& command, const wxString& key)
{
    const wxVariantHash::const_iterator found = command.find(key);
    if (found == command.end() || found->second.IsNull())
        return 0;
    long value = 0;
    if (found->second.GetType() == wxS("string"))
        return found->second.GetString().ToLong(&value) ? value : 0;
    return found->second.Convert(&value) ? value : 0;
}

wxString userGaugeCommandText(const wxVariantHash& command, const wxString& key)
{
    const wxVariantHash::const_iterator found = command.find(key);
    return found == command.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

// Read without indexing: a record without the key keeps no empty entry.
bool userGaugeWantsTitleBar(const GaugeProperties& properties)
{
    const wxVariantHash::const_iterator found = properties.properties.find(wxS("hasTitleBar"));
    bool wanted = false;
    return found != properties.properties.end() && !found->second.IsNull() && found->second.Convert(&wanted) &&
           wanted;
}
} // namespace

UserConfigGaugeBase::UserConfigGaugeBase()
{
    setRenderer(new SelectableWidgetRendererAgg);
}

UserConfigGaugeBase::UserConfigGaugeBase(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                         GaugeDescManager* /*descManager*/, GaugeProperties& properties)
{
    // The window has to exist before the group membership is set up and before the title bar can
    // be given its group manager.
    createPanel(parent, id, properties);
    if (m_titleBar != nullptr)
        m_titleBar->m_groupManager = groupManager;
    GroupMember::init(parent, properties, groupManager, id);
    setRenderer(new SelectableWidgetRendererAgg);
}

UserConfigGaugeBase::~UserConfigGaugeBase()
{
    // The title bar's focus handlers are this object's: it goes while they still can run.
    DestroyChildren();
    m_titleBar = nullptr;
    // The children are gone by now and the renderer goes next. The pointers are cleared so that
    // base destructors, which run afterwards, find nothing dangling.
    m_control = nullptr;
    delete m_renderer;
    m_renderer = nullptr;
}

void UserConfigGaugeBase::createPanel(wxWindow* parent, wxWindowID id, const GaugeProperties& properties)
{
    const bool hasTitleBar = userGaugeWantsTitleBar(properties);
    const wxSize size(properties.width, properties.height);
    // The base was default constructed, so the window itself is created here, with the position,
    // size and border taken from the record.
    wxPanel::Create(parent, id, wxPoint(properties.x, properties.y), size,
                    hasTitleBar ? wxBORDER_RAISED : wxBORDER_NONE, wxPanelNameStr);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // Without a title bar the panel keeps its empty sizer, ready for a derived editor's control.
    if (!hasTitleBar)
        return;
    // The derived editor puts its own title in.
    m_titleBar = new TitleBarControl(this, -1, "Test");
    sizer->Add(m_titleBar, 0, wxEXPAND | wxALL, 0);
    sizer->SetSizeHints(this);
    // The hints fit the panel to the bar alone; the gauge keeps the size of its record.
    SetSize(size);
    m_titleBar->Bind(wxEVT_SET_FOCUS, &UserConfigGaugeBase::OnTitleBarSetFocus, this);
    m_titleBar->Bind(wxEVT_KILL_FOCUS, &UserConfigGaugeBase::OnTitleBarKillFocus, this);
}

void UserConfigGaugeBase::setTitle(const wxString& title)
{
    if (m_titleBar != nullptr)
        m_titleBar->setTitle(title);
}

wxString UserConfigGaugeBase::getTitle() const
{
    return m_titleBar != nullptr ? m_titleBar->getTitle() : wxString();
}

wxRegion UserConfigGaugeBase::GetShape()
{
    // The region starts at 0, 0, so it is relative to the gauge itself and not to its parent.
    const wxSize size = GetSize();
    return wxRegion(0, 0, size.GetWidth(), size.GetHeight());
}

wxRegion UserConfigGaugeBase::GetBorderRegion()
{
    return GetShape();
}

bool UserConfigGaugeBase::isEditMode()
{
    // Without a group manager the gauge is never in edit mode, so code behind this test may use
    // m_groupManager without checking it again.
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

void UserConfigGaugeBase::colourTitleBar(bool active)
{
    if (m_titleBar != nullptr)
        m_titleBar->setActive(active);
}

void UserConfigGaugeBase::onChildFocus(bool focused)
{
    colourTitleBar(focused);
}

// Both run before the control's own focus handlers, which must still see the event.
void UserConfigGaugeBase::OnTitleBarSetFocus(wxFocusEvent& event)
{
    colourTitleBar(true);
    event.Skip();
}

void UserConfigGaugeBase::OnTitleBarKillFocus(wxFocusEvent& event)
{
    colourTitleBar(false);
    event.Skip();
}

void UserConfigGaugeBase::sendGroupCommand(const wxString& cmd, const wxPoint* deltaPos)
{
    // The window id goes along as the sender, by which applyGroupCommand tells a gauge's own
    // commands from those of the others.
    sendMemberCommand(cmd, GetId(), deltaPos);
}

void UserConfigGaugeBase::OnLeftDown(wxMouseEvent& event)
{
    if (!isEditMode())
    {
        event.Skip();
        return;
    }
    // With the press at 500, 300 on the screen and the gauge at 120, 80 the offset is 380, 220. It
    // mixes screen and parent coordinates, which works because OnMotion subtracts it from a screen
    // position again.
    m_dragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    Refresh(false);
    // A plain press on a selected gauge changes no selection, so that several selected gauges can
    // be dragged together. With Shift it takes this gauge out of the selection.
    if (isSelected())
    {
        if (event.ShiftDown())
        {
            setSelected(false);
            Refresh(false);
        }
    }
    else
    {
        // The click makes the other members of the group drop their selection. Shift leaves it
        // out, which adds this gauge to those already selected.
        if (!event.ShiftDown())
            sendGroupCommand(GaugeGroupManagerIF::kCommandClick, nullptr);
        setSelected(true);
        if (m_control != nullptr)
        {
            updateSelectionShape(m_control);
            m_control->Refresh(false);
        }
    }
    event.Skip();
}

void UserConfigGaugeBase::OnMotion(wxMouseEvent& event)
{
    if (!isEditMode())
    {
        event.Skip();
        return;
    }
    // No press started here, so the motion is not a drag of this gauge; the parent gets a queued
    // copy of it.
    if (m_dragOffset == wxDefaultPosition)
    {
        if (wxWindow* parent = GetParent())
            parent->GetEventHandler()->AddPendingEvent(event);
        event.Skip();
        return;
    }
    if (event.GetEventType() != wxEVT_MOTION || !event.ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const wxPoint before = GetPosition();
    // Continues the example at the press: the mouse at 510, 305 minus 380, 220 puts the gauge at
    // 130, 85. The -1 sizes keep the present width and height.
    SetSize(screen.x - m_dragOffset.x, screen.y - m_dragOffset.y, -1, -1, wxSIZE_USE_EXISTING);
    // Taken from the position the window really has after the move, here 10, 5, so that the
    // followers shift by the same amount as this gauge.
    const wxPoint delta = GetPosition() - before;
    sendGroupCommand(GaugeGroupManagerIF::kCommandMove, &delta);
}

void UserConfigGaugeBase::OnLeftUp(wxMouseEvent& event)
{
    // Cleared before the mode is tested, so that a drag does not stay pending when edit mode ended
    // between press and release.
    m_dragOffset = wxDefaultPosition;
    if (!isEditMode())
    {
        event.Skip();
        return;
    }
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->AddPendingEvent(event);
    // wxWidgets asserts when a window releases a mouse it has not captured.
    if (HasCapture())
        ReleaseMouse();
}

void UserConfigGaugeBase::OnKeyDown(wxKeyEvent& event)
{
    if (isEditMode())
    {
        // In edit mode the helper interprets the key and its result is passed to the group. The
        // event is not skipped, so the key does not reach normal handling as well.
        WindowHelper helper(this, nullptr);
        const int result = helper.OnKeyDown(event);
        helper.sendGroupCommand(m_groupManager, result, getGroupProperties().groupName, true);
        return;
    }
    // F12 resets the peaks of the whole group, and the key is still passed on like any other.
    if (event.GetKeyCode() == WXK_F12 && m_groupManager != nullptr)
        m_groupManager->resetGroupPeaks(getGroupProperties().groupName);
    event.Skip();
}

void UserConfigGaugeBase::onGroupCommand(wxVariantHash& command)
{
    applyGroupCommand(*this, m_control, command);
}

void UserConfigGaugeBase::applyGroupCommand(QuorControlBase& gauge, wxWindow* control, const wxVariantHash& command)
{
    // Commands without a group name, or for another group, are ignored.
    const wxVariantHash::const_iterator group = command.find(wxS("groupname"));
    if (group == command.end() || group->second.MakeString() != gauge.getGroupProperties().groupName)
        return;
    const long ownId = gauge.GetId();
    const long sender = userGaugeCommandId(command, wxS("sender_id"));
    const long target = userGaugeCommandId(command, wxS("target_id"));
    const wxString cmd = userGaugeCommandText(command, wxS("cmd"));

    // A select command concerns only the gauge named as its target; for the other members no
    // branch applies.
    if (target == ownId && cmd == GaugeGroupManagerIF::kCommandSelect)
    {
        gauge.setSelected(true);
        if (control != nullptr)
            gauge.updateSelectionShape(control);
    }
    else if (sender != ownId && cmd == GaugeGroupManagerIF::kCommandMove && gauge.isSelected())
    {
        // Without a displacement there is nothing to follow.
        const wxVariantHash::const_iterator delta = command.find(wxS("deltapos"));
        if (delta == command.end())
            return;
        const wxPoint position = gauge.GetPosition() + wxPointExFromVariant(delta->second);
        gauge.SetSize(position.x, position.y, -1, -1, wxSIZE_USE_EXISTING);
    }
    else if (sender != ownId && cmd == GaugeGroupManagerIF::kCommandSize && gauge.isSelected())
    {
        const wxVariantHash::const_iterator delta = command.find(wxS("deltasize"));
        if (delta == command.end())
            return;
        const wxSize size = gauge.GetSize() + wxSizeExFromVariant(delta->second);
        // The -1 coordinates keep the position, so only the size follows the sender's change.
        gauge.SetSize(-1, -1, size.GetWidth(), size.GetHeight(), wxSIZE_USE_EXISTING);
    }
    else if ((cmd == GaugeGroupManagerIF::kCommandDeselect && gauge.isSelected()) ||
             (sender != ownId && cmd == GaugeGroupManagerIF::kCommandClick))
    {
        // Reached by a deselect from any sender, this gauge included, but by a click only when
        // another member sent it. The clicked gauge therefore stays selected while the rest let
        // go.
        gauge.setSelected(false);
        if (control != nullptr)
            control->Refresh(false);
    }
}
