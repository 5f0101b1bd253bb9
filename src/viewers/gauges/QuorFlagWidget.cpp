/*
 * Shows a flag symbol's value as a coloured text box and lets the user pick another flag from a
 * context menu. SetValue turns the value into a state index, copies the matching state and
 * requests a repaint; render draws from that copy alone, and the timer alternates its two colour
 * pairs. The menu code maps fresh command ids to descriptor ids, which OnFlagSelected uses to
 * rename the symbol, show the new flag's state and, for autosizing flags, resize the window. State
 * lookups go by the current symbol name, so a rename has to come before them.
 */
#include "viewers/gauges/QuorFlagWidget.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/MenuExtendsHandlerBase.h"
#include "foundation/common/SignatureName.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"
#include "foundation/geometry/GeometryVariants.h"
#include "toolkit/helpview/showHelpFrame.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/LayoutUpdaterBase.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <climits>
#include <cmath>

namespace
{
// Shared by the timer's owner setting and the event table; if the two differed, ticks would not
// reach OnTimer.
constexpr int kFlashTimerId = 0;
constexpr int kFlagsPerColumn = 20;

long flagLong(const QuorFlagDesc* desc, const wxString& key)
{
    // A missing descriptor, a missing or null property and one that does not convert all give 0,
    // so callers cannot tell them from a stored 0.
    if (desc == nullptr)
        return 0;
    const auto found = desc->properties.find(key);
    long value = 0;
    if (found == desc->properties.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}

wxString flagText(const QuorFlagDesc* desc, const wxString& key)
{
    if (desc == nullptr)
        return wxString();
    const auto found = desc->properties.find(key);
    return found == desc->properties.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

bool autosizes(const QuorFlagDesc* desc)
{
    return flagLong(desc, wxS("autosize")) != 0;
}

// The stored name may come from an imported or edited descriptor: only a file directly in
// the help pages folder may be opened.
bool isPlainHelpFileName(const wxString& name)
{
    if (name.empty() || name == wxS(".") || name == wxS(".."))
        return false;
    // Both slashes are refused on every platform, and the colon too: "page.html" passes,
    // "sub/page.html" and "C:page.html" do not.
    return name.find_first_of(wxS("/\\")) == wxString::npos && name.find(wxS(':')) == wxString::npos;
}

wxFont flagFont(int pointSize)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(std::max(1, pointSize));
    return font;
}

// A colour the state leaves out paints as the first pair's.
wxColour orFirst(const wxColour& colour, const wxColour& first)
{
    return colour.IsOk() ? colour : first;
}

// Largest text width plus 6; the width starts at -1, so no states give 5.
int widestFlagText(QuorFlagStateDescHash* states, int pointSize)
{
    // A memory DC needs a bitmap selected to measure text; one pixel is enough, as nothing is
    // drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(flagFont(pointSize));
    int widest = -1;
    if (states != nullptr)
    {
        for (auto& entry : *states)
        {
            wxCoord w = 0;
            wxCoord h = 0;
            dc.GetTextExtent(entry.second.getText(), &w, &h);
            widest = std::max(widest, static_cast<int>(w));
        }
    }
    // A widest text of 40 pixels gives 46.
    return widest + 6;
}

int truncatedIndex(double value)
{
    const double truncated = std::trunc(value);
    // Written as a negated range test so that NaN, which fails every comparison, also ends here.
    // The cast below would be undefined for NaN or for a value such as 3e9.
    if (!(truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(truncated);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(QuorFlagWidget, QuorWidgetBase);

// clang-format off
wxBEGIN_EVENT_TABLE(QuorFlagWidget, QuorWidgetBase)
    EVT_RIGHT_DOWN(QuorFlagWidget::OnRightDown)
    EVT_LEFT_DCLICK(QuorFlagWidget::OnLeftDClick)
    EVT_PAINT(QuorFlagWidget::OnPaint)
    EVT_TIMER(kFlashTimerId, QuorFlagWidget::OnTimer)
    EVT_MENU_HIGHLIGHT_ALL(QuorFlagWidget::OnMenuHL)
    EVT_MENU(QuorFlagWidget::ID_SHOW_HELP, QuorFlagWidget::OnShowHelp)
wxEND_EVENT_TABLE()
// clang-format on

QuorFlagWidget::QuorFlagWidget()
{
    initFields();
}

QuorFlagWidget::QuorFlagWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                               GaugeDescManager* descManager, GaugeProperties& properties)
{
    // The base is default constructed here, so the properties can still be adjusted before Create
    // makes the window from them.
    initFields();
    m_flagDescs = descManager != nullptr ? descManager->getFlagDescManager() : nullptr;

    // A missing, null or inconvertible entry leaves the flag at false.
    const auto closeMenu = properties.properties.find(wxS("isCloseMenu"));
    if (closeMenu != properties.properties.end() && !closeMenu->second.IsNull())
    {
        bool value = false;
        if (closeMenu->second.Convert(&value))
            m_isCloseMenu = value;
    }

    // A width of 200 gives a height of 50 and a font of 39 points (50 * 0.85 - 3.2 = 39.3,
    // truncated). Autosizing then replaces the width but keeps this height.
    const int unit = static_cast<int>(properties.width / 4.0);
    QuorFlagDesc* desc = m_flagDescs != nullptr ? m_flagDescs->getFlagDesc(properties.name) : nullptr;
    // True only for a descriptor that exists, which implies a descriptor manager, so m_flagDescs
    // needs no further check inside.
    if (autosizes(desc))
    {
        // Before the window exists the symbol is still only the properties'.
        properties.width = widestFlagText(m_flagDescs->getFlagStates(properties.name), fontSizeForHeight(unit));
        Logger::logMessage(0, "prop.width=%i", properties.width);
    }
    properties.height = unit;
    properties.properties[wxS("windowStyle")] = wxVariant(static_cast<long>(wxSUNKEN_BORDER));

    Create(parent, id, groupManager, descManager, properties);
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_quiet = true;
    m_aspectRatio = 4.0;
    m_showDescriptorMenu = false;
    m_showDataMenu = false;
    m_showThemeMenu = false;
}

void QuorFlagWidget::initFields()
{
    m_currentState.reset();
    // -1 stands for "no state chosen by a value yet", which makes the next valid value show its
    // state.
    m_lastIndex = -1;
    m_flashPhase = 0;
    m_flashTimer.SetOwner(this, kFlashTimerId);
}

QuorFlagWidget::~QuorFlagWidget()
{
    m_flashTimer.Stop();
    releaseFlagMenu();
}

void QuorFlagWidget::SetValue(double value)
{
    m_value = value;
    // Resetting the index makes the first valid value afterwards show its state, even if it equals
    // the last one before the gap.
    if (!m_valueValid)
    {
        showState(*QuorFlagStateDesc::getNotAvailableState());
        m_lastIndex = -1;
    }
    else
    {
        int index = truncatedIndex(value);
        // An unchanged index returns early, without a repaint or a restart of the flash timer. -1
        // is left out because it is also the marker for no state.
        if (index == m_lastIndex && index != -1)
            return;
        // A value truncating to -1, such as -1.5, shows state 0, while -0.5 already truncates to
        // 0.
        if (index == -1)
            index = 0;
        // Remembered before the lookup, so an index without a state is logged once and not again
        // for each repeated value.
        m_lastIndex = index;
        QuorFlagStateDescHash* states = m_flagDescs != nullptr ? m_flagDescs->getFlagStates(getSymbolName()) : nullptr;
        const auto found = states != nullptr ? states->find(index) : QuorFlagStateDescHash::iterator();
        if (states != nullptr && found != states->end())
        {
            showState(found->second);
        }
        else
        {
            Logger::logMessage(0, "%s in line:%d Not found descriptor", signatureName(__PRETTY_FUNCTION__), __LINE__);
            showState(*QuorFlagStateDesc::getDefaultState());
        }
    }
    // Left running on a change to a steady state: the next tick stops it.
    if (m_currentState->hasSecondColours())
        m_flashTimer.Start(static_cast<int>(m_currentState->getFlashTime()), wxTIMER_CONTINUOUS);
    // No erase is needed, as render clears the whole area itself.
    Refresh(false);
}

void QuorFlagWidget::showState(const QuorFlagStateDesc& state)
{
    // The object is created once and then assigned, so a pointer from getCurrentState stays valid
    // while the widget lives, though its content changes.
    if (m_currentState)
        *m_currentState = state;
    else
        m_currentState = std::make_unique<QuorFlagStateDesc>(state);
}

void QuorFlagWidget::InitGauge()
{
    // Gives render a state to draw before any live value arrives.
    SetValue(0);
    // Guards against a second binding when InitGauge is called again, which would run OnSize twice
    // for each size event.
    if (!m_sizeBound)
    {
        Bind(wxEVT_SIZE, &QuorFlagWidget::OnSize, this);
        m_sizeBound = true;
    }
}

wxRegion QuorFlagWidget::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

int QuorFlagWidget::fontSizeForHeight(int height)
{
    // Heights of 4 pixels and less would give no usable font.
    return std::max(1, static_cast<int>(height * 0.85 - 3.2));
}

int QuorFlagWidget::measureTextWidth(int pointSize)
{
    return widestFlagText(m_flagDescs != nullptr ? m_flagDescs->getFlagStates(getSymbolName()) : nullptr, pointSize);
}

void QuorFlagWidget::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void QuorFlagWidget::render(wxDC& dc)
{
    // Until the first SetValue there is no state, and nothing is drawn.
    if (m_currentState == nullptr)
        return;
    const wxSize size = GetClientSize();
    // The phase keeps its value when the timer stops, so it counts only together with a second
    // pair of colours.
    const bool alternate = m_currentState->hasSecondColours() && m_flashPhase == 1;
    const wxColour fg = m_currentState->getFgColour();
    const wxColour bg = m_currentState->getBgColour();
    const wxColour text = alternate ? orFirst(m_currentState->getFgColour2(), fg) : fg;
    const wxColour back = alternate ? orFirst(m_currentState->getBgColour2(), bg) : bg;

    // These last fallbacks apply when even the state's first pair lacks a valid colour.
    dc.SetBackground(wxBrush(back.IsOk() ? back : *wxBLACK));
    dc.Clear();
    dc.SetTextForeground(text.IsOk() ? text : *wxWHITE);
    // The font follows the window's height alone; a text too wide for the window is not shrunk.
    dc.SetFont(flagFont(fontSizeForHeight(size.GetHeight())));
    const wxString label = m_currentState->getText();
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(label, &tw, &th);
    // A text of 40 pixels in a width of 100 starts at 30. A wider one starts at a negative
    // position and loses both ends equally.
    dc.DrawText(label, (size.GetWidth() - tw) / 2, (size.GetHeight() - th) / 2);
    drawBackground(dc);
}

void QuorFlagWidget::OnTimer(wxTimerEvent& /*event*/)
{
    // SetValue does not stop the timer when a steady state follows a flashing one, so it ends
    // here.
    if (m_currentState == nullptr || !m_currentState->hasSecondColours())
    {
        m_flashTimer.Stop();
        return;
    }
    // Each tick swaps the pair, so a full cycle takes two flash times.
    m_flashPhase = m_flashPhase == 0 ? 1 : 0;
    Refresh(false);
}

void QuorFlagWidget::OnSize(wxSizeEvent& event)
{
    // Font size and centring depend on the window's size, so the whole box is drawn again;
    // skipping the event lets other handlers see it.
    Refresh(false);
    event.Skip();
}

void QuorFlagWidget::OnLeftDClick(wxMouseEvent& event)
{
    // The parent gets the event as it is, with the position still in this widget's coordinates.
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

void QuorFlagWidget::OnRightDown(wxMouseEvent& event)
{
    // In edit mode the click is left to other handlers and no menu opens.
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
    {
        event.Skip();
        return;
    }
    wxMenu menu;
    buildFlagMenu(&menu);
    PopupMenu(&menu, event.GetPosition());
}

void QuorFlagWidget::releaseFlagMenu()
{
    // The arguments must match those of the Bind in buildFlagMenu, or the binding would stay.
    for (const auto& entry : m_menuItems)
        Unbind(wxEVT_COMMAND_MENU_SELECTED, &QuorFlagWidget::OnFlagSelected, this, entry.first);
    m_menuItems.clear();
}

void QuorFlagWidget::buildFlagMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    // Ids of an earlier menu never come back; without this every opening would leave its
    // bindings and map entries behind.
    releaseFlagMenu();

    auto* select = new wxMenu(wxString(), 0);
    QuorFlagDescArray descs;
    if (m_flagDescs != nullptr)
    {
        m_flagDescs->getAllFlagDescs(descs);
        // Sorted before being distributed, so the flags within each group appear by title.
        descs.Sort(compareFlagDescsByTitle);
        const wxVariantHashArray& groups = m_flagDescs->getGroups();
        for (size_t g = 0; g < groups.GetCount(); ++g)
        {
            const wxVariantHash& group = groups[g];
            const auto title = group.find(wxS("title"));
            const wxString label =
                title == group.end() || title->second.IsNull() ? wxString() : title->second.MakeString();
            // The group submenus are created empty and first, because the flags below are placed
            // by looking up these labels.
            select->Append(wxID_ANY, label, new wxMenu, wxString());
        }
    }

    int markId = 0;
    const wxString shown = getSymbolName();
    for (size_t i = 0; i < descs.GetCount(); ++i)
    {
        const QuorFlagDesc& desc = descs[i];
        const int id = wxNewId();
        const wxString groupTitle = flagText(&desc, wxS("group_title"));
        wxMenu* groupMenu = nullptr;
        for (wxMenuItem* item : select->GetMenuItems())
        {
            // The first label that matches wins, so of two groups with the same title the second
            // stays empty.
            if (item->GetSubMenu() != nullptr && item->GetItemLabel() == groupTitle)
            {
                groupMenu = item->GetSubMenu();
                break;
            }
        }
        // A flag whose group title matches no submenu is left out of the menu and gets no binding.
        if (groupMenu == nullptr)
            continue;
        const size_t count = groupMenu->GetMenuItemCount();
        // A group already holding 20 entries gets a column break before its 21st.
        if (count > 0 && count % kFlagsPerColumn == 0)
            breakMenuColumn(groupMenu);
        const wxString name = flagText(&desc, wxS("name"));
        groupMenu->AppendCheckItem(id, flagText(&desc, wxS("title")), name);
        Bind(wxEVT_COMMAND_MENU_SELECTED, &QuorFlagWidget::OnFlagSelected, this, id);
        if (name == shown)
            markId = id;
        // Keeps the descriptor's id rather than its position in descs, which is a sorted local
        // array gone by the time a flag is selected.
        m_menuItems[id] = flagLong(&desc, wxS("id"));
    }
    // 0 means that the shown flag got no entry. Check also searches the submenus, so the group
    // need not be known.
    if (markId != 0)
        select->Check(markId, true);

    // The menu takes ownership of the submenu, and with it of the group menus.
    menu->Append(wxID_ANY, wxS("Select symbol"), select, wxString());
    if (getGroupProperties().id != -1)
        menu->SetTitle(getGroupProperties().groupName);
    if (m_menuExtender != nullptr)
        m_menuExtender->extendMenu(menu, this);
    if (!helpPagePath().empty())
    {
        menu->AppendSeparator();
        menu->Append(ID_SHOW_HELP, wxS("Show help"), wxString());
    }
}

wxString QuorFlagWidget::helpPagePath()
{
    if (m_flagDescs == nullptr)
        return wxString();
    QuorFlagDesc* desc = m_flagDescs->getFlagDesc(getSymbolName());
    if (desc->properties.find(wxS("help_file")) == desc->properties.end())
        return wxString();
    const wxString file = flagText(desc, wxS("help_file"));
    if (file.empty())
        return wxString();
    if (!isPlainHelpFileName(file))
    {
        Logger::logMessage(0, "%s in line:%d help file refused, not a plain file name: %s",
                           signatureName(__PRETTY_FUNCTION__), __LINE__, file);
        return wxString();
    }
    const wxString path = DirHelper::getDir(DirHelper::DIR_HELP_HTML, true) + file;
    // A page that does not exist counts as no page, so "Show help" is not offered for it.
    return wxFileExists(path) ? path : wxString();
}

void QuorFlagWidget::OnShowHelp(wxCommandEvent& /*event*/)
{
    // Looked up again, since the file may have gone after the menu was built.
    const wxString path = helpPagePath();
    if (path.empty())
        return;
    Logger::logMessage(0, "filename=" + path);
    wxFrame* frame = showHelpFrame(path);
    frame->Centre(wxBOTH);
    frame->Show();
}

void QuorFlagWidget::OnMenuHL(wxMenuEvent& event)
{
    Logger::logMessage(0, "%s in line:%d ", signatureName(__PRETTY_FUNCTION__), __LINE__);
    event.Skip();
}

void QuorFlagWidget::OnFlagSelected(wxCommandEvent& event)
{
    const wxSize oldSize = GetSize();
    if (m_flagDescs == nullptr)
        return;
    // The old flag's autosize has to be read before renameSymbol, after which the symbol name
    // leads to the new descriptor.
    QuorFlagDesc* oldDesc = m_flagDescs->getFlagDesc(getSymbolName());
    const bool oldAutosize = autosizes(oldDesc);
    const auto mapped = m_menuItems.find(event.GetId());
    // An id that the last built menu did not map changes nothing.
    if (mapped == m_menuItems.end())
        return;
    QuorFlagDesc* newDesc = m_flagDescs->getFlagDescById(mapped->second);
    const wxString newName = flagText(newDesc, wxS("name"));

    renameSymbol(newName);
    // The next registration pass releases the flag requested so far and requests this one.
    if (newName != m_boundSymbolName)
        m_rebind = true;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();

    // Without this reset, a previous index of 0 would make SetValue(0) return early and leave the
    // old flag's state on display.
    m_lastIndex = -1;
    SetValue(0);
    if (m_symbolNameSaver != nullptr)
        m_symbolNameSaver->SaveSymbol(getGroupProperties().id, newName);

    // Leaving an autosizing flag also resizes: the width is then fitted once to the new flag's
    // texts, even if that flag does not autosize.
    if (!autosizes(newDesc) && !oldAutosize)
        return;
    // The height stays, and with it the font size; only the width follows the texts.
    const int h = getGroupProperties().height;
    const int w = measureTextWidth(fontSizeForHeight(h));
    getGroupProperties().width = w;
    SetSize(wxSize(w, h));
    if (m_layoutUpdater != nullptr)
    {
        wxVariantHash changes;
        // The difference is old minus new, so growing from 80 to 120 pixels wide reports -40.
        changes[wxS("size_diff")] = wxSizeExToVariant(wxSizeEx(oldSize.GetWidth() - w, oldSize.GetHeight() - h));
        changes[wxS("sender_id")] = wxVariant(static_cast<long>(GetId()));
        m_layoutUpdater->UpdateLayout(changes);
    }
}
