// QuorWidgetBase, split by concern: construction, symbols and descriptors, live values, mouse and keys, the store.
#include "foundation/common/LiveValue.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "formats/description/MTConfigData.h"
#include "foundation/geometry/GeometryVariants.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/SelectableWidgetRendererAgg.h"
#include "viewers/widgets/SelectableWidgetRendererBase.h"
#include "viewers/widgets/WindowHelper.h"

#include <wx/bitmap.h>
#include <wx/wxsqlite3.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/region.h>
#include <wx/utils.h>
#include <wx/variant.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <map>

// Registers the class for wxWidgets' run-time type information without a factory function, so it
// cannot be created by its class name; only derived widgets are built.
wxIMPLEMENT_ABSTRACT_CLASS(QuorWidgetBase, wxPanel);

namespace
{
// Taken once when the program starts, before the event table below is built.
const int s_closeId = wxNewId();
// Objects of one source file are initialised in the order they are written, so both ids have to
// stay above the table that reads them.
const int s_sizeAndPositionId = wxNewId();

// Per live-data manager, how often its input switched; read and counted on the GUI thread.
std::map<const RTDataMgrBase*, unsigned>& inputSwitchCounts()
{
    // Created at the first call. The pointer serves only as a key and is not followed; a manager
    // whose input has not switched has no entry, which followInput() counts as 0.
    static std::map<const RTDataMgrBase*, unsigned> counts;
    return counts;
}
} // namespace

wxBEGIN_EVENT_TABLE(QuorWidgetBase, wxPanel)
    EVT_MENU(s_closeId, QuorWidgetBase::OnQuit)
    EVT_MENU(s_sizeAndPositionId, QuorWidgetBase::OnSetSizeAndPosition)
    EVT_LEFT_DCLICK(QuorWidgetBase::OnLeftDClick)
    EVT_LEFT_DOWN(QuorWidgetBase::OnLeftDown)
    EVT_LEFT_UP(QuorWidgetBase::OnLeftUp)
    EVT_MOTION(QuorWidgetBase::OnMotion)
    EVT_RIGHT_DOWN(QuorWidgetBase::OnRightDown)
    EVT_KEY_DOWN(QuorWidgetBase::OnKeyDown)
    EVT_SIZE(QuorWidgetBase::OnSize)
    EVT_MOUSE_CAPTURE_LOST(QuorWidgetBase::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace
{
// A stored setting of that type into the properties; a key it cannot read stays as it is.
template <typename T>
void readSetting(ConfigFile& settings, const wxString& name, wxVariantHash& properties)
{
    // Starts as false, 0 or an empty text, and reaches the properties only when read() reports
    // success, so a default already stored under the key survives a failed read.
    T value{};
    if (settings.read(name, value))
        properties[name] = value;
}
} // namespace

// First half of the two-step construction: no window exists yet, and Create() has to follow before
// the widget can be shown.
QuorWidgetBase::QuorWidgetBase()
{
    initEmpty();
}

QuorWidgetBase::QuorWidgetBase(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                               GaugeDescManager* descManager, GaugeProperties& properties)
{
    // Has to come before Create(): initTheme() fetches the themes only while their pointers are
    // null, so they need a defined value first.
    initEmpty();
    Create(parent, id, groupManager, descManager, properties);
}

void QuorWidgetBase::initEmpty()
{
    m_gd = nullptr;
    m_themes = nullptr;
    m_theme = nullptr;
    m_backgroundBitmap = nullptr;
    m_carrierParent = nullptr;
    m_toolTip = nullptr;
    m_descriptorList = nullptr;
    // While this is false, getFrameWindow() answers with the carrier, so moving, sizing and
    // focusing act on the parent and not on the panel itself.
    m_ownWindow = false;
    m_rebind = false;
    m_graphicsQuality = 0;
    m_mouseDownX = 0;
    m_mouseDownY = 0;
    m_dragOffset = wxDefaultPosition;
}

// The mouse has to be let go while the window still exists, since wxWidgets must not keep a
// destroyed window as the capture holder. The renderer is detached before it is deleted, so that
// getRenderer() cannot hand out a dangling pointer.
QuorWidgetBase::~QuorWidgetBase()
{
    if (HasCapture())
        ReleaseMouse();
    releaseMenuIds();
    SelectableWidgetRendererBase* renderer = getRenderer();
    setRenderer(nullptr);
    delete renderer;
}

// Builds the widget in a fixed order: renderer and group membership, then the window, then
// whatever needs a window, such as the tip. When the panel cannot be created it returns false, and
// the theme, the rebind flag and the tip are left unset.
bool QuorWidgetBase::Create(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                            GaugeDescManager* descManager, GaugeProperties& properties)
{
    setSelected(false);
    m_backgroundBitmap = nullptr;
    m_showDescriptorMenu = false;
    m_showDataMenu = true;
    m_showThemeMenu = true;
    m_quiet = false;
    m_descManager = descManager;
    m_dragOffset = wxDefaultPosition;

    // Deleting null is allowed, so this serves the first call too; on a repeated call it frees the
    // renderer of the earlier one.
    delete getRenderer();
    setRenderer(new SelectableWidgetRendererAgg);
    GroupMember::init(parent, properties, groupManager, id);

    // An interim value for the case that the panel cannot be created; the program settings replace
    // it further down.
    m_graphicsQuality = 1;
    // Only a ratio above 0 binds width and height together in resizeToPointer(), so -1 lets the
    // widget be resized freely.
    m_aspectRatio = -1.0;
    setShaped(false);
    // Only the pointer is kept, not a copy of the list. The index that takeFirstDescriptor() and
    // selectDescriptor() put into m_defGaugeId is a position in this list.
    m_descriptorList = descManager != nullptr ? descManager->getDescriptors() : nullptr;

    long style = 0;
    const auto styleEntry = properties.properties.find(wxS("windowStyle"));
    if (styleEntry != properties.properties.end() && !styleEntry->second.IsNull())
        styleEntry->second.Convert(&style);
    // Without this style the window's keyboard navigation could use up keys such as Tab, Enter and
    // the arrows before OnKeyDown() sees them.
    style |= wxWANTS_CHARS;
    if (!wxPanel::Create(parent, id, wxPoint(properties.x, properties.y),
                         wxSize(properties.width, properties.height), style, wxPanelNameStr))
        return false;
    // A new panel is visible by default; this one stays hidden until it is shown explicitly.
    Show(false);

    m_carrierParent = parent;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();

    long quality = 1;
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
    {
        // The setting is read as text with "1" as its default. Text that is not wholly a number,
        // such as "2x", also ends up as 1.
        if (!settings->read(wxS("/graphics_quality_factor"), wxString(wxS("1"))).ToLong(&quality))
            quality = 1;
    }
    m_graphicsQuality = static_cast<uint8_t>(quality);

    initTheme(properties);
    {
        wxMutexLocker lock(m_pendingLock);
        m_boundSymbolName.clear();
    }
    // No symbol has been requested yet. The next registerSymbols() call acts on this flag and
    // clears it.
    m_rebind = true;
    // Names the gauge type in every exchange with the descriptor store, and is also the group name
    // in the settings file for gauges without an id.
    m_gaugeTypeName = GaugeSetIO::typeName(properties.type);
    // A widget made before its window is shown (a tool-bar flag) has no place on the screen
    // yet; the tip takes the widget's place whenever it shows.
    wxWindow* top = wxGetTopLevelParent(this);
    m_toolTip = new WindowTipper(this, -1, top != nullptr && top->IsShown() ? GetScreenPosition() : wxDefaultPosition);
    // The tip counts as a child of the panel, which then leaves the keyboard to its children;
    // the widget takes its keys itself.
    SetCanFocus(true);
    // No reading has arrived yet, so a resetPeaks() before the first value does not count the
    // shown number as a held peak.
    m_valueValid = false;
    return true;
}

// The window that is moved, sized and focused for the widget: the widget itself when it is its own
// window, otherwise the carrier. The carrier is null before Create(), which is why callers test
// the result.
wxWindow* QuorWidgetBase::getFrameWindow()
{
    return m_ownWindow ? static_cast<wxWindow*>(this) : m_carrierParent;
}

// Fills only what is still null, so a theme already given through applyTheme() is not overwritten
// by the one named in the properties.
void QuorWidgetBase::initTheme(GaugeProperties& properties)
{
    if (m_themes == nullptr && m_descManager != nullptr)
        m_themes = m_descManager->getWidgetThemes();
    if (m_theme == nullptr)
        m_theme = getTheme(properties.theme);
}

void QuorWidgetBase::focusControl()
{
    if (wxWindow* frame = getFrameWindow())
        frame->SetFocus();
}

void QuorWidgetBase::setControlSize(const wxSize& size)
{
    // With this flag -1 means "leave as it is": the position stays, and so does a width or height
    // passed as -1.
    if (wxWindow* frame = getFrameWindow())
        frame->SetSize(-1, -1, size.GetWidth(), size.GetHeight(), wxSIZE_USE_EXISTING);
}

void QuorWidgetBase::unregisterViewer()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

// Counts the switch first and then walks through all open windows, so that each widget of this
// manager finds the raised count in followInput(). A widget that is not reached here catches up at
// its next value, because takeValue() makes the same comparison.
void QuorWidgetBase::inputSwitched(const RTDataMgrBase* manager)
{
    if (manager == nullptr)
        return;
    ++inputSwitchCounts()[manager];
    // The widgets on screen let go at once, not only at the new input's first value; any other
    // does at its next value.
    std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    // An explicit stack replaces recursion: each window taken off adds its children, so widgets
    // nested at any depth are found. The order does not matter, since each widget compares only
    // its own counter.
    while (!windows.empty())
    {
        wxWindow* window = windows.back();
        windows.pop_back();
        auto* widget = dynamic_cast<QuorWidgetBase*>(window);
        if (widget != nullptr && widget->m_manager == manager)
            widget->followInput();
        for (wxWindow* child : window->GetChildren())
            windows.push_back(child);
    }
}

// Compares the manager's switch count with the one this widget last saw. With a count of 3 and 2
// remembered, the earlier input is forgotten once and 3 is kept; further calls return at once
// until the next switch. Several missed switches are handled as one.
void QuorWidgetBase::followInput()
{
    const auto found = inputSwitchCounts().find(m_manager);
    const unsigned switches = found == inputSwitchCounts().end() ? 0u : found->second;
    if (switches == m_inputSwitches)
        return;
    m_inputSwitches = switches;
    forgetEarlierInput();
}

void QuorWidgetBase::forgetEarlierInput()
{
    // The markers of a log's readings are no marks of the ECU's, nor the other way round. The
    // value stays shown until the new input gives one, but is no reading of it.
    m_valueOfEarlierInput = true;
    // Cleared so that the next live value replaces both peaks in trackPeaks() instead of widening
    // the range of the old input.
    m_peaksHeld = false;
    restPeaks();
}

void QuorWidgetBase::resetPeaks()
{
    // Comes first because an input switch may not have been noticed yet; the value on display
    // would otherwise pass as a reading of the present input.
    followInput();
    // Without a live value the peaks are emptied, not set to the missing-value mark: they rest
    // where a needle without a value rests, and the next reading starts both.
    m_peaksHeld = m_valueValid && !m_valueOfEarlierInput;
    restPeaks();
}

// Puts both peaks on the value shown, or on the descriptor's low end when that value is the
// missing-value mark, or on 0 without a descriptor. With a missing value and a low end of 800 both
// become 800. It leaves m_peaksHeld alone; the callers set that beforehand.
void QuorWidgetBase::restPeaks()
{
    double rest = m_value;
    if (!LiveValue::isLive(rest))
        rest = m_gd != nullptr ? m_gd->getLo() : 0.0;
    m_peakMax = rest;
    m_peakMin = rest;
    Refresh(false);
}

// Widens the range between the peaks. After a reset without a value, the readings 40, 90 and 20
// first set both peaks to 40, then the maximum to 90, then the minimum to 20. The missing-value
// mark is passed by, so gaps in the data do not move a peak.
void QuorWidgetBase::trackPeaks(double value)
{
    if (!LiveValue::isLive(value))
        return;
    if (!m_peaksHeld)
    {
        m_peakMax = value;
        m_peakMin = value;
        m_peaksHeld = true;
        return;
    }
    m_peakMax = std::max(m_peakMax, value);
    m_peakMin = std::min(m_peakMin, value);
}

// Records the choice in the widget's properties and, where there is a group manager, with that
// manager. The theme being drawn does not change here; applyTheme() does that.
void QuorWidgetBase::storeThemeName(const wxString& name)
{
    getGroupProperties().theme = name;
    if (m_groupManager != nullptr)
        m_groupManager->updateGaugeTheme(getGroupProperties().id, name);
    m_themeNameStored = 1;
}

// Entry point for new values, on the GUI thread or on a worker. The GUI thread takes the value
// directly; a worker stores it under the lock and queues takePendingValue(). In edit mode the
// values are dropped, so the gauge does not change while it is being arranged.
void QuorWidgetBase::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
        return;
    if (wxThread::IsMain())
    {
        // The GUI thread reads through m_liveEntry and a worker through m_pendingEntry, so the two
        // threads do not share a reader; the worker's is used only under the lock.
        double value = LiveValue::kNone;
        if (m_liveEntry.read(*values, getGroupProperties().name, value))
            takeValue(value);
        return;
    }
    // A worker (a ring-buffer consumer) must not touch the window: leave the value and let
    // the GUI thread take it, queueing one hand-over however fast frames come.
    wxMutexLocker lock(m_pendingLock);
    // Read before the posted flag is tested, so a newer value overwrites the waiting one: if 10,
    // 11 and 12 arrive before the GUI thread gets its turn, one hand-over shows 12. A frame
    // without this symbol changes nothing and queues nothing.
    if (!m_pendingEntry.read(*values, getGroupProperties().name, m_pendingValue))
        return;
    // A fresh value lifts an earlier withdrawValues(), also for a hand-over that is still waiting
    // in the queue.
    m_pendingWithdrawn = false;
    if (m_pendingPosted)
        return;
    // Set and cleared under the same lock, so no value gets lost: one stored before
    // takePendingValue() clears the flag is taken by that call, one stored after it queues a new
    // call.
    m_pendingPosted = true;
    CallAfter(&QuorWidgetBase::takePendingValue);
}

// Shows what the manager's value map holds now, without waiting for the next frame. It is limited
// to the GUI thread because takeValue() works on the window. Unlike refresh() it does not look at
// edit mode.
void QuorWidgetBase::takeCurrentValue()
{
    if (m_manager == nullptr || !wxThread::IsMain())
        return;
    double value = LiveValue::kNone;
    if (m_liveEntry.read(*m_manager->getValueMap(), getGroupProperties().name, value))
        takeValue(value);
}

void QuorWidgetBase::takePendingValue()
{
    double value = 0.0;
    {
        // The lock covers only the copying. It is released before takeValue(), so a worker
        // delivering the next frame does not wait for the widget to update.
        wxMutexLocker lock(m_pendingLock);
        value = m_pendingValue;
        // Cleared before the withdrawal is tested; if the early return left it set, no later frame
        // would queue a hand-over again.
        m_pendingPosted = false;
        if (m_pendingWithdrawn)
            return;
    }
    // The layout may have gone into edit mode while the value waited.
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
        return;
    takeValue(value);
}

// Common path for readings from frames, from the manager's map and from a hash, and for withdrawn
// ones; stepValue() goes past it. The order matters: followInput() may mark the shown value as one
// of an earlier input, and only after that may the flag be cleared for the new value. Validity is
// set before SetValue(), so code run from there already sees the right state.
void QuorWidgetBase::takeValue(double value)
{
    followInput();
    m_valueOfEarlierInput = false;
    m_valueValid = LiveValue::isLive(value);
    SetValue(value);
}

void QuorWidgetBase::withdrawValues()
{
    {
        wxMutexLocker lock(m_pendingLock);
        // A hand-over already queued cannot be called back. It still runs, finds this flag and
        // drops its value, so the old reading does not return after the withdrawal.
        m_pendingWithdrawn = true;
    }
    if (!m_valueValid)
        return;
    // Taken as a frame without the value: each widget shows that its own way ("N/A", the
    // needle at its low end), and nothing of the old reading stays as if it were live. The
    // peaks keep the readings they hold: trackPeaks passes the missing-value mark by.
    takeValue(LiveValue::kNone);
}

// Swaps the requested symbol at the manager for the current one, but only when a change is
// pending. Without a manager the flag stays set, so a later call still makes up for it.
void QuorWidgetBase::registerSymbols()
{
    if (!m_rebind || m_manager == nullptr)
        return;
    const wxString current = getSymbolName();
    m_manager->releaseSymbol(m_boundSymbolName);
    m_manager->requestSymbol(current);
    m_boundSymbolName = current;
    m_rebind = false;
}

void QuorWidgetBase::unregisterSymbols()
{
    if (m_manager == nullptr)
        return;
    // Releases the name that was requested, not the one in the properties: renameSymbol() or
    // setSymbolName() may have changed the latter since.
    m_manager->releaseSymbol(m_boundSymbolName);
    m_boundSymbolName.clear();
    // Registered again later, the widget requests its symbol anew.
    m_rebind = true;
}

// The two lists belong together by position: entry i of the one and entry i of the other describe
// the same choice in SetValueIdx().
void QuorWidgetBase::setValueChoices(const wxArrayInt& gaugeIds, const std::vector<GaugeSymbolRecord>& symbols)
{
    m_gaugeIdList = gaugeIds;
    m_symbolEntries = symbols;
}

void QuorWidgetBase::SetValueIdx(int index)
{
    Logger::logMessage(0, "QuorWidgetBase::SetValueIdx recived index: %i", index);
    // Both lists are read at this index, so the shorter one sets the limit: with 5 ids and 4
    // symbols only 0 to 3 are accepted. A refused index leaves the gauge as it was.
    if (index < 0 || static_cast<size_t>(index) >= m_gaugeIdList.GetCount() ||
        static_cast<size_t>(index) >= m_symbolEntries.size())
    {
        Logger::logMessage(0, "%s in line:%d index %i is outside the %u value choices", __PRETTY_FUNCTION__, __LINE__,
                           index, static_cast<unsigned>(std::min(m_gaugeIdList.GetCount(), m_symbolEntries.size())));
        return;
    }
    // setSymbolName() below may replace this number with the list position of the descriptor it
    // takes. It stays when the symbol is unknown, or when a quiet widget finds no descriptor.
    m_defGaugeId = m_gaugeIdList[static_cast<size_t>(index)];
    Logger::logMessage(0, "QuorWidgetBase m_defGaugeId: %i", m_defGaugeId);
    setSymbolName(m_symbolEntries[static_cast<size_t>(index)].name);
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    updateWidget();
    Refresh(false);
}

// Changes the name alone: unlike setSymbolName() it neither picks a descriptor nor marks the
// symbol for a new request. The lock is needed because a worker reads the name in refresh().
void QuorWidgetBase::renameSymbol(const wxString& name)
{
    wxMutexLocker lock(m_pendingLock);
    getGroupProperties().name = name;
}

wxString QuorWidgetBase::getSymbolName() const
{
    return getGroupProperties().name;
}

void QuorWidgetBase::recomputeLabels()
{
    if (m_gd != nullptr)
        m_gd->buildScaleLabels();
}

// Stores the name, then picks a descriptor for it. An unknown symbol gets the first descriptor of
// the list; a known one gets the first of its type. If its type has none, a quiet widget keeps
// what it had, and any other reports this and falls back to the first of the list. With an empty
// list that fallback is null, so users of m_gd have to test it.
void QuorWidgetBase::setSymbolName(const wxString& name)
{
    {
        wxMutexLocker lock(m_pendingLock);
        getGroupProperties().name = name;
    }
    // Compared with the name last requested from the manager, so setting that same name again does
    // not cause a new request by itself.
    if (name != m_boundSymbolName)
        m_rebind = true;
    const bool hasList = m_descriptorList != nullptr && !m_descriptorList->empty();
    // findSymbol() looks up the name in the properties, so the new one must have been stored
    // before this call.
    if (findSymbol() == nullptr)
    {
        m_gd = hasList ? m_descriptorList->front() : nullptr;
        return;
    }
    const wxString type = m_descManager != nullptr ? m_descManager->getSymbolType(name) : wxString();
    if (takeFirstDescriptor(type, nullptr))
        return;
    if (m_quiet)
        return;
    UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg(wxS("gdesc_not_found_1")), 1, 1);
    m_defGaugeId = 0;
    m_gd = hasList ? m_descriptorList->front() : nullptr;
    recomputeLabels();
}

// Searches from the front and takes the first descriptor of exactly this type, and of this name
// too when one is given. With the types A, B, B a search for B alone takes index 1. On failure it
// returns false and leaves descriptor and index untouched, which lets the callers choose their own
// fallback.
bool QuorWidgetBase::takeFirstDescriptor(const wxString& type, const wxString* name)
{
    if (m_descriptorList == nullptr)
        return false;
    for (size_t i = 0; i < m_descriptorList->size(); ++i)
    {
        QUORGaugeDesc* descriptor = (*m_descriptorList)[i];
        if ((name == nullptr || descriptor->getName() == *name) && descriptor->getType() == type)
        {
            m_defGaugeId = static_cast<int>(i);
            m_gd = descriptor;
            recomputeLabels();
            return true;
        }
    }
    return false;
}

// Looks up the widget's symbol in the configuration data. Null means an unknown symbol, but also a
// missing store or missing data. Each failed lookup writes to the user's log, so this is more than
// a silent query; gauges of type 10 are exempt from the message.
Symbol* QuorWidgetBase::findSymbol()
{
    const wxString& name = getGroupProperties().name;
    MTConfigData* description = m_descManager != nullptr ? m_descManager->getConfigData() : nullptr;
    Symbol* symbol = description != nullptr ? description->getSymbol(name) : nullptr;
    if (symbol == nullptr && getGroupProperties().type != 10)
    {
        wxStringToStringHashMap parameters;
        parameters[wxS("symbol")] = name;
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg(wxS("symbol_not_found_1"), &parameters), 1, 1);
    }
    return symbol;
}

wxString QuorWidgetBase::getTitle()
{
    if (m_gd != nullptr)
    {
        // A title set in the descriptor goes before the symbol's own. It counts only as non-empty
        // text; a null entry, another type or an empty text falls through to the store's title.
        const auto found = m_gd->m_properties.find(wxS("CustomSymbolTitle"));
        if (found != m_gd->m_properties.end() && !found->second.IsNull() && found->second.GetType() == wxS("string") &&
            !found->second.GetString().empty())
            return found->second.GetString();
    }
    return m_descManager != nullptr ? m_descManager->getSymbolTitle(getGroupProperties().name) : wxString();
}

void QuorWidgetBase::drawBackground(wxDC& dc)
{
    // The background goes first and the selection marks on top, or it would cover them. Both are
    // drawn with their transparency, so what lies beneath shows through the empty parts.
    if (m_backgroundBitmap != nullptr && m_backgroundBitmap->IsOk())
        dc.DrawBitmap(*m_backgroundBitmap, 0, 0, true);
    if (isSelected() && m_selectionShape != nullptr && m_selectionShape->IsOk())
        dc.DrawBitmap(*m_selectionShape, 0, 0, true);
}

void QuorWidgetBase::OnQuit(wxCommandEvent& /*event*/)
{
    Logger::logMessage(0, "QuorWidgetBase::OnQuit()");
    // Unregistered before the carrier closes, so that the manager no longer counts the widget
    // among its viewers while the windows go away. The forced close cannot be vetoed.
    unregisterViewer();
    if (m_carrierParent != nullptr)
        m_carrierParent->Close(true);
}

wxString QuorWidgetBase::getDescriptorName()
{
    return m_gd != nullptr ? m_gd->getName() : wxString();
}

void QuorWidgetBase::selectDescriptor(unsigned index)
{
    if (m_descriptorList == nullptr || m_descriptorList->empty())
        return;
    // An index past the end counts as 0: with 4 descriptors, 7 selects the first. An empty or
    // missing list leaves the present descriptor in place.
    if (index >= m_descriptorList->size())
        index = 0;
    m_defGaugeId = static_cast<int>(index);
    m_gd = (*m_descriptorList)[index];
    recomputeLabels();
}

// Position of the first descriptor that has the symbol's type. The result is 0 both for a match at
// the front and for no match, so it does not tell whether one was found.
unsigned QuorWidgetBase::findDescriptorIndex(const wxString& symbolName)
{
    if (m_descriptorList == nullptr || m_descManager == nullptr)
        return 0;
    const wxString type = m_descManager->getSymbolType(symbolName);
    for (size_t i = 0; i < m_descriptorList->size(); ++i)
    {
        if ((*m_descriptorList)[i]->getType() == type)
            return static_cast<unsigned>(i);
    }
    return 0;
}

// Tells whether the widget shows the descriptor it would get by default for its symbol. Names are
// compared, not pointers, so another object of the same name counts as equal. Without a descriptor
// the answer is true; without a list, a store or an entry of that type it is false.
bool QuorWidgetBase::isFirstDescriptorOfType()
{
    if (m_gd == nullptr)
        return true;
    if (m_descriptorList == nullptr || m_descManager == nullptr)
        return false;
    const wxString type = m_descManager->getSymbolType(getGroupProperties().name);
    for (QUORGaugeDesc* descriptor : *m_descriptorList)
    {
        if (descriptor->getType() == type)
            return descriptor->getName() == m_gd->getName();
    }
    return false;
}

// One wheel event moves the value by a fiftieth of the descriptor's high end, however far the
// wheel turned: with a high end of 8000 that is 160. Without a descriptor the step is 0. The
// number goes straight to SetValue(), so it does not count as a live reading.
void QuorWidgetBase::stepValue(wxMouseEvent& event)
{
    const double hi = m_gd != nullptr ? m_gd->getHi() : 0.0;
    if (event.GetWheelRotation() < 1)
        SetValue(m_value - hi / 50);
    else
        SetValue(m_value + hi / 50);
}

void QuorWidgetBase::setValueFromHash(wxVariantHash& values)
{
    double value = 0.0;
    // The index operator adds a null entry when the key is missing, so the caller's hash can grow
    // here. Missing, null and unconvertible data are all taken as 0.0, not as the missing-value
    // mark.
    const wxVariant& data = values[wxS("data")];
    if (!data.IsNull() && !data.Convert(&value))
        value = 0.0;
    takeValue(value);
}

// Null keeps the present theme. Only the pointer is stored, so the table has to outlive its use by
// the widget; nothing is redrawn here.
void QuorWidgetBase::applyTheme(const WidgetThemeTable* theme)
{
    if (theme != nullptr)
        m_theme = theme;
}

int QuorWidgetBase::getCloseId()
{
    return s_closeId;
}

int QuorWidgetBase::getSizeAndPositionId()
{
    return s_sizeAndPositionId;
}

bool QuorWidgetBase::isEditMode() const
{
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

bool QuorWidgetBase::hitsShape(const wxPoint& point)
{
    return GetShape().Contains(point) == wxInRegion;
}

void QuorWidgetBase::passToCarrier(wxMouseEvent& event)
{
    // Runs the carrier's handler at once, before this call returns, whereas OnMotion() queues its
    // event for later.
    if (m_carrierParent != nullptr)
        m_carrierParent->GetEventHandler()->ProcessEvent(event);
}

// Sends the command under the widget's own id, by which onGroupCommand() can tell its own moves
// and clicks from those of others. The displacement is null for commands that have none.
void QuorWidgetBase::sendCommand(const wxString& cmd, const wxPoint* deltaPos)
{
    sendMemberCommand(cmd, GetId(), deltaPos);
}

int QuorWidgetBase::smallestResizedSide(double handleSize)
{
    // Leaves room for two handles side by side: a handle size of 7.5 gives 15. The lower bound of
    // 1 keeps the window from shrinking to nothing when the handle size is 0.
    return std::max(1, static_cast<int>(std::ceil(2.0 * handleSize)));
}

// Returns the number of the corner handle under the point, clockwise from the top left: 0 top
// left, 1 top right, 2 bottom right, 3 bottom left. resizeToPointer() relies on this numbering.
// With a side of 7 on a widget of 100 by 80, handle 2 starts at (93, 73). Where handles overlap on
// a tiny widget, the lower number wins.
int QuorWidgetBase::handleAt(const wxPoint& point) const
{
    if (!isSelected() || m_renderer == nullptr)
        return kNoCorner;
    const int side = std::max(1, static_cast<int>(std::ceil(m_renderer->m_handleSize)));
    const wxSize size = GetSize();
    const wxPoint corners[] = {wxPoint(0, 0), wxPoint(size.GetWidth() - side, 0),
                               wxPoint(size.GetWidth() - side, size.GetHeight() - side),
                               wxPoint(0, size.GetHeight() - side)};
    for (int corner = 0; corner < 4; ++corner)
        if (wxRect(corners[corner], wxSize(side, side)).Contains(point))
            return corner;
    return kNoCorner;
}

void QuorWidgetBase::OnLeftDown(wxMouseEvent& event)
{
    // Before the shape: the handles of a round gauge lie outside it, in the corners.
    const int corner = isEditMode() ? handleAt(event.GetPosition()) : kNoCorner;
    wxWindow* frame = getFrameWindow();
    if (corner != kNoCorner && frame != nullptr)
    {
        SetFocus();
        // The capture keeps motion and button events coming when the pointer leaves the widget. It
        // is taken only once, since each capture needs its own release.
        if (!HasCapture())
            CaptureMouse();
        m_resizeCorner = corner;
        // Rectangle and pointer are kept as they were at the press; each step works from them, so
        // rounding errors do not add up over a long drag.
        m_resizeStartRect = frame->GetRect();
        m_resizeStartPointer = wxGetMousePosition();
        return;
    }
    if (!hitsShape(event.GetPosition()))
    {
        // The carrier gets the click as if the widget were not there: in its own client
        // coordinates, which the widget's position in it gives.
        wxMouseEvent moved(event);
        const wxPoint offset = GetPosition();
        moved.m_x += offset.x;
        moved.m_y += offset.y;
        passToCarrier(moved);
        return;
    }
    if (!focusForEditing(event))
        return;
    if (!HasCapture())
        CaptureMouse();
    m_mouseDownX = event.GetX();
    m_mouseDownY = event.GetY();
    const wxPoint framePosition = frame != nullptr ? frame->GetPosition() : wxPoint(0, 0);
    // The pointer on the screen, not the event's point through the widget's place: the widget
    // moves under the pointer, and its place may already be newer than the event.
    m_dragOffset = wxGetMousePosition() - framePosition;
    // Carried over the page, a gauge goes over what it passes (the log graph), not under it.
    if (frame != nullptr && !frame->IsTopLevel())
        frame->Raise();
    Refresh(false);

    // A plain click on an unselected gauge first tells the group to drop its selection; with Shift
    // the gauge joins the others. A plain click on a selected gauge changes nothing, so a whole
    // selection can be dragged by any of its members. Shift on a selected gauge takes it out.
    if (!isSelected())
    {
        if (!event.ShiftDown())
            sendCommand(GaugeGroupManagerIF::kCommandClick, nullptr);
        setSelected(true);
        updateSelectionShape(this);
    }
    else if (event.ShiftDown())
    {
        setSelected(false);
        Refresh(false);
    }
}

// Returns true only in edit mode, where the caller goes on with the click. Otherwise the event is
// skipped, so the default handling still gets it, and the caller has to stop.
bool QuorWidgetBase::focusForEditing(wxMouseEvent& event)
{
    SetFocus();
    if (isEditMode())
        return true;
    event.Skip();
    return false;
}

void QuorWidgetBase::OnMotion(wxMouseEvent& event)
{
    if (!isEditMode())
    {
        event.Skip();
        return;
    }
    // With neither a drag nor a resize going on, the motion only passes through: the default
    // handling gets it, and a copy is queued for the carrier.
    if (!isDragging() && !isResizing())
    {
        event.Skip();
        if (m_carrierParent != nullptr)
            m_carrierParent->GetEventHandler()->AddPendingEvent(event);
        return;
    }
    // Motion without a pressed button does not move the gauge, even if the drag state is still
    // set; OnLeftUp() or a lost capture ends that state.
    if (!event.ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    if (isResizing())
        resizeToPointer();
    else
        followPointer();
}

void QuorWidgetBase::followPointer()
{
    wxWindow* frame = getFrameWindow();
    if (frame == nullptr)
        return;
    const wxPoint oldPosition = frame->GetPosition();
    // The offset was taken as screen pointer minus frame position, so the origin of the page
    // cancels out. A gauge at (100, 50) gripped with the pointer at (130, 70) has the offset (30,
    // 20); with the pointer at (160, 90) it goes to (130, 70).
    wxPoint wanted = wxGetMousePosition() - m_dragOffset;
    // On a page the gauge stays whole inside its visible part: one let go past its end would
    // be out of reach, and hidden once edit mode ends.
    if (wxWindow* page = frame->GetParent(); page != nullptr && !frame->IsTopLevel())
    {
        const wxSize room = page->GetClientSize();
        const wxSize size = frame->GetSize();
        // The outer maximum decides last: a gauge of 120 in a room of 500 stops at 380, while in a
        // room of 100 the limit would be -20 and the gauge rests at 0, with its top left corner in
        // reach.
        wanted.x = std::max(0, std::min(wanted.x, room.GetWidth() - size.GetWidth()));
        wanted.y = std::max(0, std::min(wanted.y, room.GetHeight() - size.GetHeight()));
    }
    frame->Move(wanted);
    // Read back instead of using the wanted place, so the group gets the distance really moved. At
    // the edge of the page the position does not change, and no command goes out.
    const wxPoint newPosition = frame->GetPosition();
    if (newPosition == oldPosition)
        return;
    if (m_toolTip != nullptr)
        m_toolTip->showTip(wxString::Format(wxS("xpos=%i\nypos=%i"), newPosition.x, newPosition.y), 1000, true);
    const wxPoint delta = newPosition - oldPosition;
    sendCommand(GaugeGroupManagerIF::kCommandMove, &delta);
}

// Works out the new rectangle from the state at the press and the pointer's whole way since then,
// then tells the group how much the size changed in this step. The steps are: move the held edges,
// fit the aspect ratio, pin the opposite corner, apply.
void QuorWidgetBase::resizeToPointer()
{
    wxWindow* frame = getFrameWindow();
    if (frame == nullptr || m_renderer == nullptr)
        return;
    const wxPoint moved = wxGetMousePosition() - m_resizeStartPointer;
    const int least = smallestResizedSide(m_renderer->m_handleSize);
    // The held corner follows the pointer; the opposite one stays where it was.
    int left = m_resizeStartRect.GetLeft();
    int top = m_resizeStartRect.GetTop();
    int right = m_resizeStartRect.GetLeft() + m_resizeStartRect.GetWidth();
    int bottom = m_resizeStartRect.GetTop() + m_resizeStartRect.GetHeight();
    // Handles 0 and 3 lie on the left side, 0 and 1 on the top, as numbered in handleAt().
    const bool leftEdge = m_resizeCorner == 0 || m_resizeCorner == 3;
    const bool topEdge = m_resizeCorner == 0 || m_resizeCorner == 1;
    // The moving edge stops at the least size before the fixed one. With the right edge at 180 and
    // a least side of 14, the left edge gets no further than 166, so the rectangle cannot turn
    // inside out.
    if (leftEdge)
        left = std::min(left + moved.x, right - least);
    else
        right = std::max(right + moved.x, left + least);
    if (topEdge)
        top = std::min(top + moved.y, bottom - least);
    else
        bottom = std::max(bottom + moved.y, top + least);
    if (m_aspectRatio > 0.0)
    {
        // The gauge keeps its shape: the axis the pointer went further along sets the size.
        int width = right - left;
        int height = bottom - top;
        // The vertical way is scaled by the ratio to make both comparable. At a ratio of 2, a move
        // of (30, 10) compares 30 with 20, so the width leads and the height becomes half of it; a
        // move of (10, 10) compares 10 with 20, so the height leads.
        if (std::abs(moved.x) >= std::abs(moved.y) * m_aspectRatio)
            height = std::max(least, static_cast<int>(std::lround(width / m_aspectRatio)));
        else
            width = std::max(least, static_cast<int>(std::lround(height * m_aspectRatio)));
        // The ratio may have changed a side after the edges were set, so the held edges are placed
        // again from the fixed ones; the opposite corner would otherwise drift.
        if (leftEdge)
            left = right - width;
        else
            right = left + width;
        if (topEdge)
            top = bottom - height;
        else
            bottom = top + height;
    }
    // Taken before the new size is applied, so the group receives the growth of this step alone.
    // The followers add each step to their size; the growth since the press would be added again
    // and again.
    const wxSize oldSize = frame->GetSize();
    const wxRect place(left, top, right - left, bottom - top);
    if (place == frame->GetRect())
        return;
    frame->SetSize(place);
    if (m_toolTip != nullptr)
        m_toolTip->showTip(wxString::Format(wxS("width=%i\nheight=%i"), place.width, place.height), 1000, true);
    const wxSize grown = place.GetSize() - oldSize;
    if (grown == wxSize(0, 0))
        return;
    // The other selected gauges of the group grow by as much, as with the sizing keys.
    wxVariantHash command;
    command[wxS("groupname")] = getGroupProperties().groupName;
    command[wxS("sender_id")] = static_cast<long>(GetId());
    // Text "0" names no single gauge; readId() turns it into the number 0, and the receivers
    // decide by group and selection.
    command[wxS("target_id")] = wxS("0");
    command[wxS("cmd")] = GaugeGroupManagerIF::kCommandSize;
    command[wxS("deltasize")] = wxSizeExToVariant(wxSizeEx(grown));
    if (m_groupManager != nullptr)
        m_groupManager->sendGroupCommand(command);
}

void QuorWidgetBase::endPointerDrag()
{
    // Releasing a capture that is not held is an error in wxWidgets, hence the test. OnLeftUp()
    // also comes here without a drag.
    if (HasCapture())
        ReleaseMouse();
    m_dragOffset = wxDefaultPosition;
    m_resizeCorner = kNoCorner;
}

void QuorWidgetBase::OnLeftUp(wxMouseEvent& event)
{
    // A drag ends wherever the button comes up: the pointer may be off the shape, even off
    // the widget, which then still holds the capture.
    if (isEditMode() && (isDragging() || isResizing()))
    {
        SetFocus();
        // One last step brings the gauge to where the button came up. It has to run before
        // endPointerDrag(), which wipes the offset and the corner it works with.
        if (isResizing())
            resizeToPointer();
        else
            followPointer();
        endPointerDrag();
        passToCarrier(event);
        Refresh(false);
        return;
    }
    if (!hitsShape(event.GetPosition()))
    {
        passToCarrier(event);
        return;
    }
    if (!focusForEditing(event))
        return;
    endPointerDrag();
    passToCarrier(event);
    Refresh(false);
}

// wxWidgets expects a window that captures the mouse to handle this event. The capture is already
// gone, so the state is reset without the ReleaseMouse() of endPointerDrag().
void QuorWidgetBase::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // Another window took the pointer: the drag is over.
    m_dragOffset = wxDefaultPosition;
    m_resizeCorner = kNoCorner;
}

void QuorWidgetBase::OnLeftDClick(wxMouseEvent& event)
{
    passToCarrier(event);
}

// Escape hands the focus to the window two levels up, F11 resets this gauge's peaks and F12 those
// of its whole group. Other keys do something here only in edit mode, where the helper moves or
// sizes the frame and passes the change to the group. The event is skipped in every case, since
// wxWidgets would otherwise not produce the character event that follows.
void QuorWidgetBase::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        if (GetParent() != nullptr && GetParent()->GetParent() != nullptr)
            GetParent()->GetParent()->SetFocus();
        break;
    case WXK_F11:
        resetPeaks();
        break;
    case WXK_F12:
        if (m_groupManager != nullptr)
            m_groupManager->resetGroupPeaks(getGroupProperties().groupName);
        break;
    default:
        if (isEditMode())
        {
            WindowHelper helper(getFrameWindow(), m_toolTip);
            helper.setAspectRatio(m_aspectRatio);
            // The widget is the sender even when its carrier moves for it, so that its own
            // command does not move it a second time.
            helper.setSenderId(GetId());
            const int result = helper.OnKeyDown(event);
            helper.sendGroupCommand(m_groupManager, result, getGroupProperties().groupName, true);
        }
        break;
    }
    event.Skip();
}

// Keeps the selection marks in step with the new size; an unselected gauge needs none. The event
// is skipped so that the panel's own size handling still runs.
void QuorWidgetBase::OnSize(wxSizeEvent& event)
{
    if (isSelected())
        updateSelectionShape(wxRect(wxPoint(0, 0), event.GetSize()));
    event.Skip();
}

namespace
{
// Ids travel as integers, or as the text "0" from a carrier's deselect-all.
long readId(const wxVariantHash& command, const wxString& key)
{
    // Searched with find(), since the index operator would add a missing key. Missing, null and
    // unreadable ids all come back as 0; the text "12" gives 12.
    const wxVariantHash::const_iterator found = command.find(key);
    if (found == command.end() || found->second.IsNull())
        return 0;
    long value = 0;
    if (found->second.GetType() == wxS("string"))
    {
        if (!found->second.GetString().ToLong(&value))
            value = 0;
        return value;
    }
    if (!found->second.Convert(&value))
        value = 0;
    return value;
}

wxString readText(const wxVariantHash& command, const wxString& key)
{
    const wxVariantHash::const_iterator found = command.find(key);
    return found == command.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}
} // namespace

// Reacts to a command that reaches the members of a group. When one of three selected gauges is
// dragged, the other two take its displacement, while the sender ignores its own command because
// it has moved already. Unselected gauges do not follow, and commands of other groups end at the
// first test.
void QuorWidgetBase::onGroupCommand(wxVariantHash& command)
{
    const wxVariantHash::const_iterator group = command.find(wxS("groupname"));
    if (group == command.end() || group->second.MakeString() != getGroupProperties().groupName)
        return;
    const long ownId = GetId();
    const long sender = readId(command, wxS("sender_id"));
    const long target = readId(command, wxS("target_id"));
    const wxString cmd = readText(command, wxS("cmd"));

    if (target == ownId && cmd == GaugeGroupManagerIF::kCommandSelect)
    {
        setSelected(true);
        updateSelectionShape(this);
        Refresh(false);
    }
    else if (sender != ownId && cmd == GaugeGroupManagerIF::kCommandMove && isSelected())
    {
        // Without a displacement there is nothing to follow (the reader's fallback is -1, -1).
        const wxVariantHash::const_iterator delta = command.find(wxS("deltapos"));
        if (delta != command.end())
            moveBy(wxPointExFromVariant(delta->second));
    }
    else if (sender != ownId && cmd == GaugeGroupManagerIF::kCommandSize && isSelected())
    {
        // A command without a size change counts as (0, 0), which leaves the frame at its present
        // size.
        const wxVariantHash::const_iterator found = command.find(wxS("deltasize"));
        const wxSizeEx delta = found != command.end() ? wxSizeExFromVariant(found->second) : wxSizeEx(0, 0);
        if (wxWindow* frame = getFrameWindow())
        {
            const wxSize size = frame->GetSize();
            frame->SetSize(-1, -1, size.GetWidth() + delta.GetWidth(), size.GetHeight() + delta.GetHeight(),
                           wxSIZE_USE_EXISTING);
        }
    }
    else if ((cmd == GaugeGroupManagerIF::kCommandDeselect && isSelected()) ||
             (sender != ownId && cmd == GaugeGroupManagerIF::kCommandClick))
    {
        // A deselect command also applies to the gauge that sent it; a click clears only the
        // others, so the gauge just clicked keeps its selection.
        setSelected(false);
        Refresh(false);
    }
}

// Follows another gauge's move. No command is sent from here: the group would answer it with
// further moves, and these would go round without end.
void QuorWidgetBase::moveBy(const wxPoint& delta)
{
    wxWindow* frame = getFrameWindow();
    if (frame == nullptr)
        return;
    const wxPoint position = frame->GetPosition() + delta;
    frame->Move(position);
    if (m_toolTip == nullptr)
        return;
    // The tip hands the focus to its own widget; a follower must not take it from the widget
    // the user is moving, whose keys would then reach the follower.
    wxWindow* focus = wxWindow::FindFocus();
    m_toolTip->showTip(wxString::Format(wxS("xpos=%i\nypos=%i"), position.x, position.y), 1000, true);
    // Gives the focus back only if another window had it and the tip took it away.
    if (focus != nullptr && focus != this && wxWindow::FindFocus() != focus)
        focus->SetFocus();
}

// Runs a load or a save, chosen by the member pointer, against the store. True means the matter is
// settled and result is valid, even on failure: id 7 without a store gives true and -1. False
// means the gauge has no positive id, and the caller turns to the settings file.
bool QuorWidgetBase::exchangeWithStore(StoreExchange exchange, wxVariantHash& properties, int& result)
{
    const int gaugeId = getGroupProperties().id;
    if (gaugeId <= 0)
        return false;
    if (m_descManager == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d no descriptor store for gauge %i", __PRETTY_FUNCTION__, __LINE__, gaugeId);
        result = -1;
        return true;
    }
    result = (m_descManager->*exchange)(m_gaugeTypeName, gaugeId, properties);
    return true;
}

// Expects the widget's defaults in the hash and overwrites those for which a stored value is
// found. Gauges with an id use the store and return its result; the others read the group of their
// type in the settings file, where a missing file or group simply leaves the defaults and returns
// 0.
int QuorWidgetBase::loadProperties(wxVariantHash& properties)
{
    int stored = 0;
    if (exchangeWithStore(&GaugeDescManager::GetGaugeSettings, properties, stored))
        return stored;
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    if (settings == nullptr)
        return 0;
    // Setting the path of a missing group would create it, and a later save would write it.
    if (settings->getGroupNames(wxS("/")).Index(m_gaugeTypeName) == wxNOT_FOUND)
        return 0;
    // The settings object is used elsewhere too and reads relative to its current path, so the
    // path is put back after the loop.
    const wxString remembered = settings->getPath();
    settings->setPath(wxS("/") + m_gaugeTypeName + wxS("/"));
    wxString name;
    long index = 0;
    for (bool more = settings->getFirstEntry(name, index); more; more = settings->getNextEntry(name, index))
    {
        ConfigEntryType type = settings->getEntryType(name);
        // The file keeps text only; the widget's default for the key tells what it holds.
        const wxVariantHash::const_iterator known = properties.find(name);
        if (type == EntryString && known != properties.end() && !known->second.IsNull())
        {
            // The type of the default decides how the text is read: "12" for a key whose default
            // is a long comes back as the number 12. Without this the entry would turn into a
            // string. Keys without a default stay text.
            const wxString held = known->second.GetType();
            if (held == wxS("bool"))
                type = EntryBoolean;
            else if (held == wxS("long"))
                type = EntryInteger;
            else if (held == wxS("double"))
                type = EntryFloat;
        }
        switch (type)
        {
        case EntryBoolean:
            readSetting<bool>(*settings, name, properties);
            break;
        case EntryInteger:
            readSetting<long>(*settings, name, properties);
            break;
        case EntryFloat:
            readSetting<double>(*settings, name, properties);
            break;
        case EntryString:
            readSetting<wxString>(*settings, name, properties);
            break;
        default:
            break;
        }
    }
    settings->setPath(remembered);
    return 0;
}

// Counterpart of loadProperties(): gauges with an id go to the store, the others write each
// property as text into the group of their type, where the types are found again through the
// defaults at loading. Returns -1 when the file cannot be written.
int QuorWidgetBase::saveProperties(wxVariantHash& properties)
{
    int stored = 0;
    if (exchangeWithStore(&GaugeDescManager::SaveGaugeSettings, properties, stored))
        return stored;
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    if (settings == nullptr)
        return 0;
    const wxString remembered = settings->getPath();
    settings->setPath(wxS("/") + m_gaugeTypeName + wxS("/"));
    for (const auto& entry : properties)
    {
        // A colour variant has no text form of its own: it would be written empty.
        if (entry.second.GetType() == wxS("wxColour"))
        {
            // Written in HTML notation, so an opaque colour of 255, 128, 0 becomes #FF8000. An
            // invalid colour is written as empty text.
            wxColour colour;
            colour << entry.second;
            settings->write(entry.first, colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString());
        }
        else
            settings->write(entry.first, entry.second.MakeString());
    }
    // Put back before saving, so the path is right again on the failure return as well.
    settings->setPath(remembered);
    if (!settings->save())
    {
        Logger::logMessage(0, "%s in line:%d the settings of %s could not be written", __PRETTY_FUNCTION__, __LINE__,
                           m_gaugeTypeName);
        return -1;
    }
    return 0;
}

// Chooses a descriptor by name, but only among those of the symbol's type. The name "defaultdesc"
// stands for the first of that type and takes the way through setSymbolName(). An unknown symbol
// leaves the present descriptor, and so does an unknown name on a quiet widget; otherwise the
// failure is reported.
void QuorWidgetBase::setDescriptorByName(const wxString& name)
{
    if (findSymbol() == nullptr)
        return;
    if (name == wxS("defaultdesc"))
    {
        setSymbolName(getSymbolName());
        return;
    }
    const wxString type = m_descManager != nullptr ? m_descManager->getSymbolType(getSymbolName()) : wxString();
    if (takeFirstDescriptor(type, &name))
        return;
    if (m_quiet)
        return;
    wxStringToStringHashMap parameters;
    parameters[wxS("descname")] = name;
    parameters[wxS("gauge_id")] = wxString::Format(wxS("%i"), getGroupProperties().id);
    UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg(wxS("gdesc_not_found_2"), &parameters), 1, 1);
    // Falls back to the first descriptor of the whole list, whatever its type.
    selectDescriptor(0);
}

void QuorWidgetBase::descriptorChanged()
{
    updateWidget();
    Refresh(false);
}

void QuorWidgetBase::storeDescriptorChoice(const wxString& descriptor)
{
    // Set before the attempt to store, so the widget keeps the choice for this session even when
    // storing fails or there is no group manager.
    getGroupProperties().descriptor = descriptor;
    if (m_groupManager == nullptr)
        return;
    // The gauge shows the choice either way; only keeping it for the next start failed.
    try
    {
        // Two unrelated exception types can come out of here, one from the group manager and one
        // from the database. Both are caught and reported to log and user, so that neither escapes
        // to the caller.
        m_groupManager->setGaugeDescriptor(getGroupProperties().id, descriptor);
    }
    catch (const GroupManagerException& e)
    {
        Logger::logMessage(0, "%s in line:%d descriptor %s not stored: %s", __PRETTY_FUNCTION__, __LINE__, descriptor,
                           e.getMessage());
        UserLog::log(UserLog::KIND_ERROR, "The choice of profile could not be stored: " + e.getMessage());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d descriptor %s not stored: %s", __PRETTY_FUNCTION__, __LINE__, descriptor,
                           e.GetMessage());
        UserLog::log(UserLog::KIND_ERROR, "The choice of profile could not be stored: " + e.GetMessage());
    }
}
